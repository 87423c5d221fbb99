#pragma once

#include "core/ResultFileWriter.h"
#include "sampletest/TestResult.h"
#include "sampletest/TestRules.h"
#include "session/AppContext.h"

#include <QWidget>

#include <array>
#include <cstdint>

class QLabel;
class QPushButton;

/// Marks a finished sample test question by question, gives the verdict, writes the
/// result file, and offers a new test, the menu or the end of the program. A click on
/// a row label reviews that question.
class FrmResult : public QWidget {
    Q_OBJECT
public:
    explicit FrmResult(const AppContext& context, QWidget* parent = nullptr);

    /// The rule set the test was sat under; the rules of 2009 unless set before load().
    void setRules(const TestRules& rules) { m_rules = rules; }

    /// Marks the test, fills the rows and writes the result file.
    void load();

    /// The index in Questions of the question numbered `s1`; 0 when there is none.
    std::int16_t GetQIndex(const QString& s1) const;

    /// The full path of the result file, named for the day the test was marked.
    QString resultFilePath() const;
    /// The row label last under the mouse.
    int HoverIndex() const { return m_hoverIndex; }
    /// Whether a row label shows in the highlight colour.
    bool isRowHighlighted(int index) const;

    /// The rule set's name; hidden under the rules of 2009.
    QLabel* LblRules() const { return m_lblRules; }
    /// Under the rules of 2009: the pass mark, and that today's real test has more rules.
    QLabel* LblRulesNote() const { return m_lblRulesNote; }
    QLabel* LblSummary() const { return m_lblSummary; }
    QLabel* Lblscore() const { return m_lblscore; }
    QLabel* Lblsave() const { return m_lblsave; }
    QLabel* Label1(int index) const { return m_rowLabels.at(index); }
    QLabel* lblanswer(int index) const { return m_lblanswer.at(index); }
    QLabel* lblresult(int index) const { return m_lblresult.at(index); }
    /// The visible mark beside a question that had to be right; hidden on other rows.
    QLabel* lblmustright(int index) const { return m_lblmustright.at(index); }
    QPushButton* Command1() const { return m_command1; }
    QPushButton* Exit() const { return m_exit; }
    QPushButton* Repeat() const { return m_repeat; }

    /// Opens the review of row `index` modally; returns when it has closed.
    void Label1_Click(int index);

Q_SIGNALS:
    /// Repeat or the close box: the learner wants a new test.
    void repeatRequested();
    /// Main Menu: the learner is done with the sample test.
    void backToMenuRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TestRules m_rules = TestRules::rules2009();
    /// Marks a test under a rule set the home adds: its own verdict and result file.
    void loadUnderRules();
    void showSaveOutcome(const FileSaveOutcome& saved);
    void Label1_MouseMove(int index);
    void setRowHighlighted(int index, bool highlighted);
    void Command1_Click();
    void Exit_Click();
    void Repeat_Click();

    AppContext m_context;
    int m_hoverIndex = 0;
    bool m_leaving = false;
    QString m_path;

    QLabel* m_lblRules = nullptr;
    QLabel* m_lblRulesNote = nullptr;
    QLabel* m_lblSummary = nullptr;
    QLabel* m_lblscore = nullptr;
    QLabel* m_lblsave = nullptr;
    std::array<QLabel*, 20> m_rowLabels{};
    std::array<QLabel*, 40> m_lblanswer{};
    std::array<QLabel*, 20> m_lblresult{};
    std::array<QLabel*, 20> m_lblmustright{};
    QPushButton* m_command1 = nullptr;
    QPushButton* m_exit = nullptr;
    QPushButton* m_repeat = nullptr;
};
