#pragma once

#include "session/AppContext.h"

#include <QDialog>

#include <array>
#include <cstdint>

class QFrame;
class QLabel;
class QPushButton;
class QToolButton;
class WordHelp;

/// Reviews one question of a finished test: its options, which one is correct and
/// which one the user chose, with Prev and Next through the 20 questions and the
/// question's explanation. It only shows; it changes no test data.
class frmPrintResult : public QDialog {
    Q_OBJECT
public:
    /// What the window shows, set by SetDisplay.
    struct ReviewState {
        std::int16_t QIndex = 0;
        std::int16_t TestIndex = 0;
        std::int16_t ChosenOpt = 4;
        std::int16_t RightOpt = 0;
        std::int16_t IsRight = 0;
        QString ExplanationText;
        std::array<QString, 3> AnswerText;
        bool HasThirdOption = true;
    };

    frmPrintResult(const AppContext& context, QWidget* parent = nullptr);

    /// The question at `iIndex` of Questions, standing at `iAnsIndex` in the test;
    /// `b` is 1 when the user's answer was right.
    void SetDisplay(std::int16_t iIndex, std::int16_t iAnsIndex, std::int16_t b);
    /// Shows what SetDisplay set.
    void load();

    const ReviewState& state() const { return m_state; }

    QLabel* LblQuest() const { return m_lblQuest; }
    QLabel* LblSubHeader() const { return m_lblSubHeader; }
    QLabel* Label4() const { return m_label4; }
    QLabel* Label3(int k) const { return m_label3.at(k); }
    QFrame* Shape4(int k) const { return m_shape4.at(k); }
    QFrame* Shape5(int k) const { return m_shape5.at(k); }
    QLabel* LblCorrectAns(int k) const { return m_lblCorrectAns.at(k); }
    QLabel* LblUsrAns(int k) const { return m_lblUsrAns.at(k); }
    /// Says that the question was left unanswered; there is no option to mark then.
    QLabel* LblNoAnswer() const { return m_lblNoAnswer; }
    QPushButton* Command1() const { return m_command1; }
    QPushButton* Command2() const { return m_command2; }
    QPushButton* Command3() const { return m_command3; }
    QPushButton* CmdExit() const { return m_cmdExit; }

    /// What a speaker button reads.
    enum class Part { Question, RightAnswer, UserAnswer };
    /// Reads the part of the question shown: its wave where there is one, else the text.
    void readPart(Part part);

private:
    void ShowReview();
    void ClearReview();
    void Command1_Click();
    void step(int delta);

    AppContext m_context;
    ReviewState m_state;

    QLabel* m_lblQuest = nullptr;
    QLabel* m_lblSubHeader = nullptr;
    QLabel* m_label4 = nullptr;
    std::array<QLabel*, 3> m_label3{};
    std::array<QFrame*, 3> m_shape4{};
    std::array<QFrame*, 3> m_shape5{};
    std::array<QLabel*, 3> m_lblCorrectAns{};
    std::array<QLabel*, 3> m_lblUsrAns{};
    QLabel* m_lblNoAnswer = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_command2 = nullptr;
    QPushButton* m_command3 = nullptr;
    QPushButton* m_cmdExit = nullptr;
    WordHelp* m_wordHelp = nullptr;
    QToolButton* m_cmdSndQuestion = nullptr;
    QToolButton* m_cmdSndRight = nullptr;
    QToolButton* m_cmdSndUser = nullptr;
};
