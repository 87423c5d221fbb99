#pragma once

#include "history/HistoryStore.h"
#include "history/QuestionKey.h"
#include "sampletest/TestRules.h"
#include "session/AppContext.h"

#include <QVector>
#include <QWidget>

class QPushButton;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;

/// The selection menu: practice, sample test, the two study modes from the study history,
/// help, about and exit. It hides itself while a mode window is open; closing it asks
/// before the program ends.
class frmMain : public QWidget {
    Q_OBJECT
public:
    explicit frmMain(const AppContext& context, QWidget* parent = nullptr);

    /// The load step: brings the menu to the front and shows it.
    void load();

    QPushButton* CmdPractice() const { return m_cmdPractice; }
    QPushButton* CmdNonPrac() const { return m_cmdNonPrac; }
    QPushButton* CmdSample() const { return m_cmdSample; }
    QPushButton* CmdMistakes() const { return m_cmdMistakes; }
    QPushButton* CmdReview() const { return m_cmdReview; }
    QPushButton* cmdHelp() const { return m_cmdHelp; }
    QPushButton* CmdAbout() const { return m_cmdAbout; }
    QPushButton* CmdExit() const { return m_cmdExit; }
    QPushButton* Command2() const { return m_command2; }
    QPushButton* cmdProgress() const { return m_cmdProgress; }
    QPushButton* cmdSettings() const { return m_cmdSettings; }
    /// One button for each rule set the home's rules file adds, in the file's order.
    const QVector<QPushButton*>& rulesTestButtons() const { return m_rulesTestButtons; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    /// True when the question range from `first` to `last` holds a question; otherwise
    /// says plainly that none are loaded and where they were looked for.
    bool questionsLoaded(int first, int last);
    void CmdPractice_Click();
    void CmdNonPrac_Click();
    void CmdSample_Click();
    void rulesTest_Click(const TestRules& rules);
    /// Opens the practice window over the study mode's list, or says calmly that the
    /// list is empty and stays.
    void studyMode_Click(StudyMode mode);
    /// The history as it stands once the answers on their way are written. The wait and
    /// the reading run on a worker thread while the menu keeps drawing itself (and
    /// ignores clicks), so a long history or a busy writer never freezes it.
    HistorySnapshot readStudyHistory(HistoryStore::Content content);
    /// Today's Review is empty: says when the next question is due and offers My
    /// Mistakes or new questions instead.
    void offerInsteadOfReview();
    /// Gives each button that follows another in the menu its place after it for Tab.
    void chainTabOrder();
    /// The menu's buttons for the home's rule sets, each with an access key no other
    /// button of the menu uses.
    void addRulesTestButtons();
    void cmdHelp_Click();
    void CmdAbout_Click();
    void Command2_Click();
    void cmdProgress_Click();

    AppContext m_context;
    QPushButton* m_cmdPractice = nullptr;
    QPushButton* m_cmdNonPrac = nullptr;
    QPushButton* m_cmdSample = nullptr;
    QPushButton* m_cmdMistakes = nullptr;
    QPushButton* m_cmdReview = nullptr;
    QPushButton* m_cmdHelp = nullptr;
    QPushButton* m_cmdAbout = nullptr;
    QPushButton* m_cmdExit = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_cmdProgress = nullptr;
    QPushButton* m_cmdSettings = nullptr;
    QPushButton* m_cmdWordList = nullptr; ///< in the menu only when the home has a glossary
    QVector<TestRules> m_ruleSets;
    QVector<QPushButton*> m_rulesTestButtons;
    bool m_rulesTestButtonsMade = false;
    QVBoxLayout* m_menuButtons = nullptr;
    /// The scrolling list the rule-set buttons stand in when there are more than a few.
    QScrollArea* m_rulesList = nullptr;
    static constexpr int MaxRulesButtonsInPanel = 1;
    static constexpr int MaxRulesCaptionChars = 48;
    QSpacerItem* m_topSpace = nullptr;   ///< above the heading; smaller when the menu is long
    QSpacerItem* m_introSpace = nullptr; ///< above the buttons; smaller when the menu is long
    QList<QuestionKey> m_questionKeys; ///< the keys of the loaded questions, made on first need
};
