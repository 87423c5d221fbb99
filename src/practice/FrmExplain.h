#pragma once

#include "session/AppContext.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QPushButton;
class QToolButton;
class ScrollingText;
class WordHelp;

/// The explanation of an answer, with the booklet page where more is found and a hint
/// button that opens the booklet there. One window, given its question and text before
/// each showing.
class FrmExplain : public QDialog {
    Q_OBJECT
public:
    explicit FrmExplain(const AppContext& context, QWidget* parent = nullptr);

    /// The question index, counted from 0, whose booklet entry the hint button uses.
    void set_index(std::int16_t index);
    /// Composes the text: the verdict (right only when the flag is exactly 1), the
    /// explanation and the sentence naming the booklet page.
    void setExplanation(const QString& explanation, std::int16_t rightFlag, std::int16_t page);

    QString text() const { return m_text; }
    std::int16_t index() const { return m_index; }

    /// The composed text, as setExplanation builds it.
    static QString composeExplanation(const QString& explanation, std::int16_t rightFlag, std::int16_t page);

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Command1_Click();

    AppContext m_context;
    QString m_text;
    std::int16_t m_index = 0;
    ScrollingText* m_explanationArea = nullptr;
    QLabel* m_label1 = nullptr; ///< the text, inside m_explanationArea
    QPushButton* m_command1 = nullptr;
    QPushButton* m_cmdExit = nullptr;
    WordHelp* m_wordHelp = nullptr;
    QToolButton* m_cmdSnd = nullptr;
};
