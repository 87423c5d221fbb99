#pragma once

#include "session/AppContext.h"

#include <QDialog>

#include <cstdint>
#include <functional>

class QCheckBox;
class QLabel;
class QPushButton;
class QToolButton;
class WordHelp;

/// The right/wrong feedback: a tick or a cross, a line saying which, and a sound when the
/// window comes to the front. From here the user goes back or asks for the explanation.
/// When the answer is kept in the study history, a right one can be marked as a guess.
class frmAns : public QDialog {
    Q_OBJECT
public:
    frmAns(const AppContext& context, QWidget* parent);
    ~frmAns() override;

    /// Called once with whether the learner said they guessed, as soon as that can no
    /// longer change: on Explain, on Back or the close box, or when the window goes
    /// away otherwise. `offerGuess` shows "I guessed" (for a right answer).
    void setOnSettled(std::function<void(bool guessed)> onSettled, bool offerGuess);

    void setExplanation(const QString& explanation, std::int16_t rightFlag, std::int16_t page);
    void SetSound(const QString& path);
    /// The question whose booklet entry the explanation's hint button uses, and whose
    /// right answer the window shows in words.
    void setQuestionIndex(int index);
    /// Shows the picture file in Picture1. False when it cannot be read.
    bool loadPicture(const QString& path);
    void setVerdict(const QString& text);

    QString soundPath() const { return m_soundPath; }

    /// What the speaker button reads: "Correct" or "Incorrect", then the right answer.
    static QString spokenAnswer(bool right, const QString& rightAnswer);
    void done(int result) override;

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Command1_Click();
    void CmdSnd_Click();
    void settle();
    /// The right option's text of the question shown, empty when the index has none.
    QString rightAnswer() const;
    /// Grows the window to the height its wrapped texts need, so none is cut off.
    void fitToTexts();

    AppContext m_context;
    QString m_explanation;
    std::int16_t m_rightFlag = 0;
    std::int16_t m_page = 0;
    QString m_soundPath;
    int m_questionIndex = 0;
    bool m_soundDue = false; ///< the sound of this showing has not been played yet
    QLabel* m_picture1 = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_lblRightAnswer = nullptr;
    QPushButton* m_command1 = nullptr;
    WordHelp* m_wordHelp = nullptr;
    QPushButton* m_cmdBack = nullptr;
    QToolButton* m_cmdSnd = nullptr;
    QCheckBox* m_chkGuessed = nullptr;
    std::function<void(bool guessed)> m_onSettled;
};

/// Shows the feedback for the question at `questionIndex` modally over `parent` and
/// returns when it has closed, directly or through the explanation. A picture that
/// cannot be read gives a warning naming the file, and the feedback still shows.
/// `onSettled`, when given, hears once whether the learner said they guessed.
void LoadAns(const AppContext& context, QWidget* parent, bool isRight, const QString& soundPath,
             const QString& explanation, std::int16_t page, int questionIndex,
             const std::function<void(bool guessed)>& onSettled = {});
