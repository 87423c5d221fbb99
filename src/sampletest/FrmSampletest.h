#pragma once

#include "sampletest/RulesClock.h"
#include "sampletest/TestClock.h"
#include "sampletest/TestRules.h"
#include "session/AppContext.h"

#include <QDateTime>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;
class ProgressBox;
class Ticker;
namespace widgets {
class OptionGroupKeys;
}

/// The timed sample test: 20 drawn questions, one at a time, a 45-minute clock, a
/// warning at ten minutes and an end when the time is up. While the test runs the
/// window cannot be closed; it ends by Finish on the last question or by the clock.
class FrmSampletest : public QWidget {
    Q_OBJECT
public:
    static inline const QColor OpenColour{255, 255, 255};
    static inline const QColor CurrentColour{255, 255, 0};
    static inline const QColor PassedColour{0, 0, 64};

    explicit FrmSampletest(const AppContext& context, QWidget* parent = nullptr);
    ~FrmSampletest() override;

    /// The rule set to sit the test under; the rules of 2009 unless set before load().
    void setRules(const TestRules& rules) { m_rules = rules; }

    /// Draws the test, puts the first question up and starts the clock. False when no
    /// test could be drawn (the generator has said why); the window then stays hidden.
    bool load();

    /// Whether the test is over (finished or timed out); it never runs again.
    bool hasEnded() const { return m_ended; }

    int CurIndex() const { return m_curIndex; }
    const TestClock& clock() const { return m_clock; }
    /// The number of questions in this test: 20 under the rules of 2009.
    int questionCount() const { return m_questionCount; }
    /// The seconds the test has run, by its clock.
    int secondsTaken() const;
    /// The seconds from the last showing of test question `testIndex` to the choice
    /// that stands; 0 while it has none.
    double answerSeconds(int testIndex) const;
    QColor progressColour(int index) const;

    QLabel* label_question() const { return m_labelQuestion; }
    QLabel* Label4() const { return m_label4; }
    QRadioButton* Option1(int index) const { return m_options.at(index); }
    QPushButton* CmdPrev() const { return m_cmdPrev; }
    QPushButton* CmdNext() const { return m_cmdNext; }
    QLabel* Lbltmr() const { return m_lbltmr; }
    QToolButton* Command1() const { return m_readAloud.at(0); }
    QToolButton* Command2() const { return m_readAloud.at(1); }
    QToolButton* Command3() const { return m_readAloud.at(2); }
    QToolButton* Command4() const { return m_readAloud.at(3); }

Q_SIGNALS:
    /// A choice was stored for the question at `testIndex`: once for every change of
    /// the selected option, however it was made.
    void choiceRecorded(int testIndex, int option);
    /// The test is over, by Finish or by the clock; sent once.
    void testEnded();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void Option1_Click(int index);
    void CmdNext_Click();
    void CmdPrev_Click();
    void Timer1_Timer();
    void readAloud(int button);

    bool StartTest();
    void ClearOptions();
    void ShowQuestion();
    void RestoreAnswer();
    void showQuestionNumber();
    void setCloseCommand(bool enable);
    bool audioHidden() const;
    void endTest();
    /// Closes every box still open over the test, when the clock has ended it.
    void closeOpenBoxes();
    void showTenMinuteWarning();
    void showClock();
    void showProgress();
    void focusOptions();
    void showOptionText(int index, const QString& text);

    bool drawUnderRules();
    void showRulesWarning();

    AppContext m_context;
    TestClock m_clock;
    /// The test's rule set; for any but the rules of 2009 the clock is m_rulesClock.
    TestRules m_rules = TestRules::rules2009();
    std::optional<RulesClock> m_rulesClock;
    int m_questionCount = SessionState::TestLength;
    std::unique_ptr<Ticker> m_timer1;
    int m_curIndex = 0;
    int m_pendingChoice = 0;
    QDateTime m_shownAt; ///< when the question on display was put up
    std::array<double, SessionState::TestLength> m_answerSeconds{};
    bool m_ended = false;
    bool m_restoring = false;
    /// The test's own boxes open now (Finish, the warnings).
    int m_boxesOpen = 0;

    QLabel* m_label2 = nullptr;
    QLabel* m_labelQuestion = nullptr;
    QLabel* m_label4 = nullptr;
    std::array<QRadioButton*, 3> m_options{};
    QButtonGroup* m_optionGroup = nullptr;
    widgets::OptionGroupKeys* m_optionKeys = nullptr;
    QPushButton* m_cmdPrev = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QLabel* m_lbltmr = nullptr;
    std::array<QToolButton*, 4> m_readAloud{};
    std::array<ProgressBox*, 20> m_progress{};
    std::array<QLabel*, 20> m_progressNumbers{};
};
