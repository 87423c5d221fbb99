#pragma once

#include <QScrollArea>

class QLabel;

/// A text from the question banks that may be longer than its place: shown as plain text,
/// wrapped, and scrolled when it does not fit. The label inside takes the keyboard focus
/// when the text needs scrolling (or always, when asked), so Tab reaches it and the arrow
/// and page keys scroll it; a text that fits adds no stop to the Tab order.
class ScrollingText : public QScrollArea {
    Q_OBJECT
public:
    enum class Focus { WhenScrolling, Always };

    /// The names come first: the stylesheet matches the label by them as soon as it is
    /// measured, which happens here already.
    ScrollingText(const QString& name, const QString& labelName, Focus focus, QWidget* parent);

    QLabel* label() const { return m_label; }
    /// Shows the text as it is written: no markup, no access keys.
    void setText(const QString& text);
    QString text() const;
    /// True when the text is taller than the room it has.
    bool needsScrolling() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void updateFocusPolicy();

    QLabel* m_label = nullptr;
    Focus m_focus;
};
