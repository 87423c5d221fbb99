#include "app/Application.h"

#include "booklet/BookletHint.h"
#include "shell/frmMain.h"

#include <QApplication>

Application::Application(Services services, const ContentTables& tables, const Settings& settings,
                         SessionState& state)
    : m_context{std::move(services), tables, settings, state, *this}
{
}

Application::~Application() = default;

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

void Application::showBookletHint(QWidget* caller, const HintPosition& hint)
{
    if (!m_bookletViewers)
        m_bookletViewers = std::make_unique<BookletViewers>(m_context);
    m_bookletViewers->showHint(caller, hint);
}

void Application::releaseBookletViewer(QWidget* caller)
{
    if (m_bookletViewers)
        m_bookletViewers->release(caller);
}

void Application::showBookletViewer()
{
    if (!m_bookletViewers)
        m_bookletViewers = std::make_unique<BookletViewers>(m_context);
    m_bookletViewers->showTestViewer();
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
    return m_mainMenu && m_mainMenu->isVisible() ? m_mainMenu.get() : nullptr;
}

void Application::sayNotAvailableYet(const QString& what)
{
    m_context.services.messageBoxes->tell(what + QStringLiteral(" is not available in this version of Tarvelo2 yet."),
                                          QStringLiteral("Information - Not available yet"), MsgIcon::Information);
}
