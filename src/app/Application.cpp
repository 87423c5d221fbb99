#include "app/Application.h"

#include "app/HistoryKeepingProgramEnd.h"
#include "booklet/BookletViewers.h"
#include "content/HomeFolder.h"
#include "help/frmHelp.h"
#include "history/HistoryPath.h"
#include "history/HistoryRecorder.h"
#include "practice/FrmExplain.h"
#include "practice/FrmPracQuest.h"
#include "progress/FrmProgress.h"
#include "sampletest/FrmResult.h"
#include "sampletest/FrmSampletest.h"
#include "sampletest/SampleTestFlow.h"
#include "shell/FrmSettings.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"

#include <QApplication>
#include <QDir>

Application::Application(Services services, const ContentTables& tables, const Settings& settings,
                         SessionState& state)
    : m_context{std::move(services), tables, settings, state, *this, this}
{
    m_context.services.programEnd = std::make_shared<HistoryKeepingProgramEnd>(m_context.services.programEnd, [this] {
        if (m_recorder)
            m_recorder->waitUntilWritten();
    });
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
    delete m_practice.data();
}

void Application::startHistory()
{
    if (m_recorder)
        return;
    m_recorder = std::make_unique<HistoryRecorder>(HistoryPath::resolve(m_context.settings));
    QObject::connect(m_recorder.get(), &HistoryRecorder::problemArose, m_recorder.get(), [this](const QString& message) {
        m_context.services.messageBoxes->tell(message, QStringLiteral("Information - Study History"),
                                              MsgIcon::Information);
    });
}

HistoryRecorder* Application::recorder()
{
    return m_recorder.get();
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

void Application::openPractice(int flag, int firstNumber)
{
    if (!m_practice)
        m_practice = new FrmPracQuest(m_context);
    m_practice->clearStudyList();
    m_practice->set_flag(std::int16_t(flag));
    m_practice->set_index(std::int16_t(firstNumber));
    showPractice();
}

void Application::openStudyList(StudyMode mode, const QList<int>& questionIndexes)
{
    if (questionIndexes.isEmpty())
        return;
    if (!m_practice)
        m_practice = new FrmPracQuest(m_context);
    m_practice->setStudyList(mode, questionIndexes);
    showPractice();
}

void Application::showPractice()
{
    m_practice->load();
    m_practice->applySizeRule();
    m_practice->show();
    m_practice->raise();
    m_practice->activateWindow();
    m_practice->refresh();
    hideMainMenu();
}

void Application::showExplanation(QWidget* parent, int questionIndex, const QString& explanation, int rightFlag,
                                  int page)
{
    if (!m_explain)
        m_explain = std::make_unique<FrmExplain>(m_context);
    m_explain->set_index(std::int16_t(questionIndex));
    m_explain->setExplanation(explanation, std::int16_t(rightFlag), std::int16_t(page));
    // Parented only while it is open, so it stays over its caller, which may unload later.
    const Qt::WindowFlags flags = m_explain->windowFlags();
    m_explain->setParent(parent, flags);
    m_explain->exec();
    m_explain->setParent(nullptr, flags);
}

void Application::openSampleTest()
{
    if (!m_sampleTest)
        m_sampleTest = std::make_unique<SampleTestFlow>(m_context);
    m_sampleTest->start();
}

void Application::openRulesTest(const TestRules& rules)
{
    if (!m_sampleTest)
        m_sampleTest = std::make_unique<SampleTestFlow>(m_context);
    m_sampleTest->start(rules);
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

void Application::showAbout(QWidget* parent)
{
    frmAbout about(m_context, parent);
    about.exec();
}

void Application::showSettings(QWidget* parent)
{
    if (!m_preferences)
        return;
    FrmSettings settings(m_context, *m_preferences, parent);
    settings.exec();
}

void Application::showHelp()
{
    const QString path = HomeFolder(m_context.settings.home_path).helpFile();
    if (m_help && m_help->isVisible() && m_help->filePath() == path) {
        m_help->raise();
        m_help->activateWindow();
        return;
    }
    if (!m_help)
        m_help = std::make_unique<frmHelp>(m_context);
    m_help->openFile(path); // a file that cannot be shown is explained there, and the program goes on
}

void Application::showProgress()
{
    // A new window each time, so it shows the answers kept since it was last open.
    m_progress = std::make_unique<FrmProgress>(m_context);
    m_progress->load();
    hideMainMenu();
}

QWidget* Application::currentWindow()
{
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    if (m_lastActiveWindow && m_lastActiveWindow->isVisible())
        return m_lastActiveWindow;
    if (m_practice && m_practice->isVisible())
        return m_practice.data();
    if (m_sampleTest) {
        if (QWidget* test = m_sampleTest->testWindow(); test && test->isVisible())
            return test;
        if (QWidget* result = m_sampleTest->resultWindow(); result && result->isVisible())
            return result;
    }
    return m_mainMenu && m_mainMenu->isVisible() ? m_mainMenu.get() : nullptr;
}
