#pragma once

#include "session/AppContext.h"

#include <QDateTime>
#include <QList>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

struct AnswerRecord;
class AnswerOption;
class ClickableLabel;
class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class ScrollingText;
class WordHelp;
namespace widgets {
class OptionGroupKeys;
}

/// The practice window: one question at a time with its two or three options, the
/// right/wrong check, read-aloud, booklet hints, the jump to a question and, at the end
/// of a range, the result. Mode 0 covers the testable section, any other mode the whole
/// bank. Every pick is kept in the shared practice answer table.
///
/// In a study mode ("My Mistakes", "Today's Review") the window works through a list of
/// questions instead: Next and Prev follow the list, the window shows the mode and the
/// place in the list, and the topic buttons, the jump and the result, which belong to
/// the ranges, are hidden. Picks in a study mode stay apart from the practice table.
/// Every answer checked with "Answer" is kept in the study history.
class FrmPracQuest : public QWidget {
    Q_OBJECT
public:
    explicit FrmPracQuest(const AppContext& context, QWidget* parent = nullptr);
    ~FrmPracQuest() override;

    /// The question number to show, counted from 1 (the index becomes number - 1).
    void set_index(std::int16_t number);
    void set_flag(std::int16_t flag);
    /// Works through `questionIndexes` in a study mode, from its first question. Call
    /// before showing; set_flag and set_index do not leave the mode, clearStudyList does.
    void setStudyList(StudyMode mode, const QList<int>& questionIndexes);
    void clearStudyList();
    std::optional<StudyMode> studyMode() const { return m_studyMode; }
    /// The place in the study list, counted from 0.
    int studyListPosition() const { return m_studyPos; }
    /// The index of the question on display, counted from 0.
    std::int16_t Get_index() const;
    std::int16_t get_mode() const;
    void ClickCmdNext();
    void ClickHints();

    /// The load steps, run once per loading before the window is first shown: the
    /// read-aloud buttons, the proportional layout, the answer table and the current entry.
    void load();
    bool isLoaded() const { return m_loaded; }

    /// Gives the window its size for the screen and centres it there.
    void applySizeRule();

    /// The last index of the current range.
    int lastIndex() const;

    /// Shows the question at the current index with its stored answer and hint.
    void refresh();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildControls();
    void registerLayout();
    void ShowQuestion();
    void RestoreAnswer();
    void LoadHintPos();
    void optionChosen(int option);
    void nextHandling();
    void showResult();
    /// The answer table picks go to: the shared one, or the study mode's own.
    QVector<PracticeAnswer>& answers();
    void showStudyMode();
    void keepAnswer(const AnswerRecord& answer);
    void finishStudyList();

    void CmdPrev_Click();
    void CmdTopic_Click(int firstIndex);
    void CmdValues_Click();
    void CmdNonTest_Click();
    void CmdResult_Click();
    void CmdCheckAns_Click();
    void CmdSnd_Click(int which);
    void LblQuest_Click();
    void CmdReturn_Click();
    void CmdExit_Click();

    bool audioButtonsHidden() const;
    /// Runs a handler's modal window. While it is open, this window coming to the front
    /// must not refresh: the handler sets the position itself when the modal has gone.
    template <typename Show>
    void runModal(Show&& show);
    MsgAnswer askModal(const MessageBoxRequest& request);

    AppContext m_context;
    int m_curIndex = 0;
    int m_mode = 0;
    HintPosition m_hint;
    bool m_loaded = false;
    bool m_applyingSize = false;
    int m_modalDepth = 0; ///< windows opened modally from a handler that is still running
    std::optional<StudyMode> m_studyMode;
    QList<int> m_studyList;
    int m_studyPos = 0;
    QVector<PracticeAnswer> m_studyAnswers;
    int m_shownIndex = -1; ///< the question whose showing m_shownAt marks
    QDateTime m_shownAt;
    bool m_showingKept = false; ///< an answer of this showing is already kept

    QFrame* m_shape1 = nullptr;
    QFrame* m_shape2 = nullptr;
    QFrame* m_shape3 = nullptr;
    QLabel* m_lblHeader = nullptr;
    QLabel* m_lblSubHeader = nullptr;
    QLabel* m_lblListPlace = nullptr; ///< "Question n of N" in a study mode
    QLabel* m_lblStudyNote = nullptr; ///< what the study mode's list holds
    ClickableLabel* m_lblQuest = nullptr;
    ScrollingText* m_questionArea = nullptr;
    QLabel* m_label4 = nullptr; ///< the question text, inside m_questionArea
    std::array<AnswerOption*, 3> m_option1{};
    QButtonGroup* m_optionGroup = nullptr;
    widgets::OptionGroupKeys* m_optionKeys = nullptr;
    QPushButton* m_cmdTopic1 = nullptr;
    QPushButton* m_cmdTopic2 = nullptr;
    QPushButton* m_cmdTopic3 = nullptr;
    QPushButton* m_cmdNonTest = nullptr;
    QPushButton* m_cmdValues = nullptr;
    QPushButton* m_cmdCheckAns = nullptr;
    QPushButton* m_cmdHints = nullptr;
    QPushButton* m_cmdPrev = nullptr;
    QPushButton* m_cmdNext = nullptr;
    QPushButton* m_cmdResult = nullptr;
    QPushButton* m_cmdReturn = nullptr;
    QPushButton* m_cmdExit = nullptr;
    WordHelp* m_wordHelp = nullptr;
    QPushButton* m_cmdWords = nullptr;
    std::array<QToolButton*, 4> m_cmdSnd{};

    class Layout;
    std::unique_ptr<Layout> m_layout;
};
