#pragma once

#include "session/AppContext.h"
#include "words/WordPopup.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QLabel;
class QPushButton;
class QWidget;

/// A window's word help: it marks the glossary's words in the window's labels, shows a
/// word's meaning when it is pointed at or clicked, and gives the window a "Words"
/// button that lists the marked words on screen. With an empty glossary it leaves every
/// text as it is and keeps its button hidden.
class WordHelp : public QObject {
    Q_OBJECT
public:
    WordHelp(const AppContext& context, QWidget* window);

    /// True when the home has a glossary.
    bool active() const { return !m_context.tables.glossary.isEmpty(); }

    /// Shows `plainText` in `label` with its glossary words marked, and gives a screen
    /// reader their meanings as the label's description. Call it after the window has
    /// set the label's text.
    void mark(QLabel* label, const QString& plainText);
    /// Gives an option's tool tip and description the meanings of its words, and marks
    /// them in an option that paints its own text (widgets::MarkableText); what a click
    /// does, the option's caption and its name stay as they are.
    void markOption(QAbstractButton* option);

    /// The "&Words" button, hidden when there is no glossary.
    QPushButton* makeWordsButton(QWidget* parent, const QString& toolTip);
    /// The words marked in what the window shows now, with their meanings.
    void showWords();
    /// The meaning pop-up of one entry, at `globalPos`.
    void showPopup(int entry, const QPoint& globalPos);
    /// The pop-up open now, if any.
    WordPopup* popup() const { return m_popup; }

    /// The texts of the marked labels and options the window shows now, in reading order.
    QStringList textsOnScreen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString meaningsOf(const QString& text) const;

    const AppContext& m_context;
    QWidget* m_window;
    QList<QPointer<QLabel>> m_labels;
    QList<QPointer<QAbstractButton>> m_options;
    QPointer<WordPopup> m_popup;
};
