#include "StartUp.h"

#include "HandleError.h"
#include "ReadWrite.h"
#include "RunTimeError.h"
#include "SingleInstance.h"
#include "content/ContentFile.h"
#include "content/ContentTables.h"
#include "frmMain.h"
#include "frmSplash.h"

#include <new>

StartUp::StartUp(Services services, ContentTables& tables, Settings& settings, SingleInstance* instance)
    : m_services(std::move(services)), m_tables(tables), m_settings(settings), m_instance(instance)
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
    try {
        m_mainMenu = std::make_unique<frmMain>(m_services, m_tables, m_settings);

        if (m_instance) {
            if (FocusPrevInstance())
                return false;
            m_instance->listen();
            QObject::connect(m_instance, &SingleInstance::comeForwardRequested, m_instance,
                             [] { bringVisibleWindowForward(); });
        }

        if (!INIinit(m_settings, m_services)) {
            m_services.programEnd->endNow(1);
            return false;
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

        m_mainMenu->load();
        return true;
    } catch (const RunTimeError& error) {
        HandleError(*m_services.messageBoxes, *m_services.programEnd, error.number(), QStringLiteral("Main"));
    } catch (const std::bad_alloc&) {
        HandleError(*m_services.messageBoxes, *m_services.programEnd, ErrorNumber::OutOfMemory, QStringLiteral("Main"));
    }
    return m_mainMenu && m_mainMenu->isVisible();
}
