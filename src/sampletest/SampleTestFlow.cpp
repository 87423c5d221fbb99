#include "sampletest/SampleTestFlow.h"

#include "sampletest/FrmResult.h"
#include "sampletest/FrmSampletest.h"
#include "history/HistoryRecorder.h"
#include "sampletest/RulesDraw.h"
#include "sampletest/TestDraw.h"
#include "sampletest/TestHistory.h"
#include "widgets/CentreOnScreen.h"

namespace {

// Mode windows open in the middle of the screen, as the menu does.
void showCentred(QWidget* window, const Services& services)
{
    widgets::centreOnScreen(*window, services.screen.get());
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

SampleTestFlow::SampleTestFlow(const AppContext& context) : m_context(context) {}

SampleTestFlow::~SampleTestFlow()
{
    QObject::disconnect(m_testGone);
    delete m_test.data();
    delete m_result.data();
}

FrmSampletest* SampleTestFlow::testWindow() const
{
    return m_test;
}

FrmResult* SampleTestFlow::resultWindow() const
{
    return m_result;
}

bool SampleTestFlow::start(const TestRules& rules)
{
    if (m_starting)
        return false;
    m_rules = rules;
    return startUnderRules();
}

bool SampleTestFlow::startUnderRules()
{
    // The draw lets events run; a second click on the menu's button meanwhile must not
    // start a second test.
    if (m_starting)
        return false;
    const QString shortage = m_rules.isBuiltIn() ? TestDraw::shortageText(m_context.tables)
                                                 : RulesDraw::shortageText(m_rules, m_context.tables);
    if (!shortage.isEmpty()) {
        m_context.services.messageBoxes->tell(
            joinLines({shortage, QStringLiteral("Please check the question files in the home folder.")}),
            QStringLiteral("Warning - Sample test not available"), MsgIcon::Exclamation);
        return false;
    }
    m_starting = true;
    auto* test = new FrmSampletest(m_context);
    test->setRules(m_rules);
    QObject::connect(test, &FrmSampletest::testEnded, test, [this] { finishTest(); });
    const bool drawn = test->load();
    m_starting = false;
    if (!drawn) {
        discard(test);
        return false;
    }
    if (m_test)
        discard(m_test);
    QObject::disconnect(m_testGone);
    m_test = test;
    // A test window that goes without ending its test (closed down from outside) must
    // not leave the program with nothing on screen.
    m_testGone = QObject::connect(test, &QObject::destroyed, [this] {
        TestDraw::clearTestAnswers(m_context.state);
        if (!m_result)
            m_context.windows.showMainMenu();
    });
    m_context.windows.hideMainMenu();
    showCentred(test, m_context.services);
    return true;
}

void SampleTestFlow::finishTest()
{
    if (!m_test)
        return;
    FrmSampletest* test = m_test;
    m_test = nullptr;
    QObject::disconnect(m_testGone);
    keepInHistory(*test);
    auto* result = new FrmResult(m_context);
    result->setRules(m_rules);
    QObject::connect(result, &FrmResult::repeatRequested, result, [this] { repeat(); });
    QObject::connect(result, &FrmResult::backToMenuRequested, result, [this] { backToMenu(); });
    if (m_result)
        discard(m_result);
    m_result = result;
    result->load();
    discard(test);
    showCentred(result, m_context.services);
}

void SampleTestFlow::keepInHistory(const FrmSampletest& test)
{
    HistoryRecorder* recorder = m_context.historyRecorder();
    if (!recorder)
        return;
    QList<double> seconds;
    for (int i = 0; i < test.questionCount(); ++i)
        seconds.append(test.answerSeconds(i));
    recorder->record(TestHistory::record(m_rules, m_context.state, m_context.tables, m_context.services.clock->now(),
                                         test.secondsTaken(), seconds));
}

void SampleTestFlow::repeat()
{
    if (m_result) {
        discard(m_result);
        m_result = nullptr;
    }
    TestDraw::clearTestAnswers(m_context.state);
    if (!startUnderRules())
        m_context.windows.showMainMenu();
}

void SampleTestFlow::backToMenu()
{
    if (m_result) {
        discard(m_result);
        m_result = nullptr;
    }
    TestDraw::clearTestAnswers(m_context.state);
    m_context.windows.showMainMenu();
    if (m_test) {
        QObject::disconnect(m_testGone);
        discard(m_test);
        m_test = nullptr;
    }
}

void SampleTestFlow::discard(QWidget* window)
{
    window->hide();
    window->deleteLater();
}
