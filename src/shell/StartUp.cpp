#include "StartUp.h"

#include "content/ContentFile.h"
#include "core/ErrorTrap.h"
#include "core/ReadWrite.h"
#include "shell/SingleInstance.h"
#include "shell/frmSplash.h"

#include <QWidget>

StartUp::StartUp(const AppContext& context, ContentTables& tables, Settings& settings, SingleInstance* instance)
    : m_context(context), m_services(context.services), m_tables(tables), m_settings(settings), m_instance(instance)
{
}

StartUp::~StartUp() = default;

QString StartUp::contentPassword(const Settings& settings)
{
    return settings.content_password.isEmpty() ? ContentPassword : settings.content_password;
}

bool StartUp::FocusPrevInstance()
{
    if (!m_instance->askRunningCopyToComeForward())
        return false;
    m_services.programEnd->endNow(0);
    return true;
}

bool StartUp::Main()
{
    runTrapped(m_services, QStringLiteral("Main"), [this] {
        m_mainMenu = m_context.windows.mainMenu();

        if (m_instance) {
            if (FocusPrevInstance())
                return;
            m_instance->listen();
            QObject::connect(m_instance, &SingleInstance::comeForwardRequested, m_instance,
                             [] { bringVisibleWindowForward(); });
        }

        if (!INIinit(m_settings, m_services)) {
            m_services.programEnd->endNow(1);
            return;
        }

        {
            frmSplash splash(m_services, m_tables, m_settings, contentPassword(m_settings));
            splash.show();
            // Let the window appear before the loading takes the thread.
            splash.repaint();
            splash.GetFile();
            splash.repaint();
            m_services.timers->pause(1000);
            splash.repaint();
            splash.close();
        }

        m_context.windows.showMainMenu();
    });
    return m_mainMenu && m_mainMenu->isVisible();
}
