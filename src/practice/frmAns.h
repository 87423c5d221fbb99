#pragma once

#include "session/AppContext.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QToolButton;

/// The right/wrong feedback: a tick or a cross, a line saying which, and a sound when the
/// window comes to the front. From here the user goes back or asks for the explanation.
class frmAns : public QDialog {
    Q_OBJECT
public:
    frmAns(const AppContext& context, QWidget* parent);

    void setExplanation(const QString& explanation, std::int16_t rightFlag, std::int16_t page);
    void SetSound(const QString& path);
    /// The question whose booklet entry the explanation's hint button uses.
    void setQuestionIndex(int index) { m_questionIndex = index; }
    /// Shows the picture file in Picture1. False when it cannot be read.
    bool loadPicture(const QString& path);
    void setVerdict(const QString& text);

    QString soundPath() const { return m_soundPath; }

    /// What the speaker button reads: "Correct" or "Incorrect", then the right answer.
    static QString spokenAnswer(bool right, const QString& rightAnswer);

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Command1_Click();
    void CmdSnd_Click();

    AppContext m_context;
    QString m_explanation;
    std::int16_t m_rightFlag = 0;
    std::int16_t m_page = 0;
    QString m_soundPath;
    int m_questionIndex = 0;
    bool m_soundDue = false; ///< the sound of this showing has not been played yet
    QLabel* m_picture1 = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_command1 = nullptr;
    QPushButton* m_cmdBack = nullptr;
    QToolButton* m_cmdSnd = nullptr;
};

/// Shows the feedback for the question at `questionIndex` modally over `parent` and
/// returns when it has closed, directly or through the explanation. A picture that
/// cannot be read gives a warning naming the file, and the feedback still shows.
void LoadAns(const AppContext& context, QWidget* parent, bool isRight, const QString& soundPath,
             const QString& explanation, std::int16_t page, int questionIndex);
