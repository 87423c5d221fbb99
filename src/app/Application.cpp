#include "app/Application.h"

#include "shell/frmMain.h"

#include <QApplication>

Application::Application(Services services, const ContentTables& tables, const Settings& settings,
                         SessionState& state)
    : m_context{std::move(services), tables, settings, state, *this}
{
    // Remember the window the user worked in last, so a second start can bring exactly
    // that one forward even while the program is in the background.
    m_focusWatch = QObject::connect(qApp, &QApplication::focusChanged, [this](QWidget*, QWidget* now) {
        if (now)
            m_lastActiveWindow = now->window();
    });
}

Application::~Application()
{
    QObject::disconnect(m_focusWatch);
}

QWidget* Application::mainMenu()
{
    if (!m_mainMenu)
        m_mainMenu = std::make_unique<frmMain>(m_context);
    return m_mainMenu.get();
}

void Application::showMainMenu()
{
    mainMenu();
    m_mainMenu->load();
}

void Application::hideMainMenu()
{
    if (m_mainMenu)
        m_mainMenu->hide();
}

void Application::openPractice(int /*flag*/, int /*firstNumber*/)
{
    sayNotAvailableYet(QStringLiteral("The practice questions window"));
}

void Application::showExplanation(QWidget* /*parent*/, int /*questionIndex*/, const QString& /*explanation*/,
                                  int /*rightFlag*/, int /*page*/)
{
    sayNotAvailableYet(QStringLiteral("The explanation window"));
}

void Application::openSampleTest()
{
    sayNotAvailableYet(QStringLiteral("The sample test window"));
}

void Application::showBookletHint(QWidget* /*caller*/, const HintPosition& /*hint*/)
{
    sayNotAvailableYet(QStringLiteral("The booklet viewer"));
}

void Application::releaseBookletViewer(QWidget* /*caller*/) {}

void Application::showBookletViewer()
{
    sayNotAvailableYet(QStringLiteral("The booklet viewer"));
}

void Application::showAbout(QWidget* /*parent*/)
{
    sayNotAvailableYet(QStringLiteral("The about box"));
}

void Application::showHelp()
{
    sayNotAvailableYet(QStringLiteral("The help viewer"));
}

QWidget* Application::currentWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (m_lastActiveWindow && m_lastActiveWindow->isVisible())
        return m_lastActiveWindow;
    return m_mainMenu && m_mainMenu->isVisible() ? m_mainMenu.get() : nullptr;
}

void Application::sayNotAvailableYet(const QString& what)
{
    m_context.services.messageBoxes->tell(what + QStringLiteral(" is not available in this version of Tarvelo2 yet."),
                                          QStringLiteral("Information - Not available yet"), MsgIcon::Information);
}
