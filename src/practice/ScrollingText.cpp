#include "practice/ScrollingText.h"

#include <QLabel>
#include <QResizeEvent>
#include <QScrollBar>

ScrollingText::ScrollingText(const QString& name, const QString& labelName, Focus focus, QWidget* parent)
    : QScrollArea(parent), m_focus(focus)
{
    setObjectName(name);
    m_label = new QLabel(this);
    m_label->setObjectName(labelName);
    // Texts come from content files: never markup (a picture reference in a question
    // would otherwise be loaded from wherever it points).
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(m_label);
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label, not the area, takes the focus: an assistive tool then reads the text,
    // and the keys the label does not use reach the area, which scrolls.
    setFocusPolicy(Qt::NoFocus);
    updateFocusPolicy();
}

void ScrollingText::setText(const QString& text)
{
    m_label->setText(text);
    m_label->setAccessibleName(text);
    verticalScrollBar()->setValue(0);
    updateFocusPolicy();
}

QString ScrollingText::text() const
{
    return m_label->text();
}

bool ScrollingText::needsScrolling() const
{
    const QSize room = maximumViewportSize();
    return m_label->heightForWidth(room.width()) > room.height();
}

void ScrollingText::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    updateFocusPolicy();
}

void ScrollingText::updateFocusPolicy()
{
    const bool focusable = m_focus == Focus::Always || needsScrolling();
    m_label->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
}
