#include "app/Application.h"

#include "shell/frmMain.h"
#include "shell/frmAbout.h"
#include "help/frmHelp.h"

#include <QApplication>
#include <QDir>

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

void Application::showBookletHint(QWidget* /*caller*/, const HintPosition& /*hint*/)
{
    sayNotAvailableYet(QStringLiteral("The booklet viewer"));
}

void Application::releaseBookletViewer(QWidget* /*caller*/) {}

void Application::showBookletViewer()
{
    sayNotAvailableYet(QStringLiteral("The booklet viewer"));
}

void Application::showAbout(QWidget* parent)
{
    frmAbout about(m_context, parent);
    about.exec();
}

void Application::showHelp()
{
    const QString path = QDir(m_context.settings.home_path).filePath(QStringLiteral("tarvelo2.chm"));
    if (m_help && m_help->isVisible() && m_help->filePath() == path) {
        m_help->raise();
        m_help->activateWindow();
        return;
    }
    if (!m_help)
        m_help = std::make_unique<frmHelp>(m_context);
    m_help->openFile(path); // a file that cannot be shown is explained there, and the program goes on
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
