#include "app/Application.h"

#include "sampletest/FrmResult.h"
#include "sampletest/FrmSampletest.h"
#include "sampletest/SampleTestFlow.h"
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
    if (!m_sampleTest)
        m_sampleTest = std::make_unique<SampleTestFlow>(m_context);
    m_sampleTest->start();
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
    if (m_sampleTest) {
        if (QWidget* test = m_sampleTest->testWindow(); test && test->isVisible())
            return test;
        if (QWidget* result = m_sampleTest->resultWindow(); result && result->isVisible())
            return result;
    }
    return m_mainMenu && m_mainMenu->isVisible() ? m_mainMenu.get() : nullptr;
}

void Application::sayNotAvailableYet(const QString& what)
{
    m_context.services.messageBoxes->tell(what + QStringLiteral(" is not available in this version of Tarvelo2 yet."),
                                          QStringLiteral("Information - Not available yet"), MsgIcon::Information);
}
