#pragma once

#include "session/AppContext.h"

#include <QFrame>

class QLabel;
class QToolButton;

/// The small window that gives one glossary word's meaning and example, with a speaker
/// button that reads them aloud. It closes on Escape or a click elsewhere.
class WordPopup : public QFrame {
    Q_OBJECT
public:
    WordPopup(const AppContext& context, int entry, QWidget* parent);

    /// What the speaker button reads: the word, its meaning and its example.
    QString spokenText() const { return m_spoken; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    const AppContext& m_context;
    QString m_spoken;
};
