#include "practice/AnswerOption.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QToolTip>

namespace {
constexpr int Padding = 8;
constexpr int Gap = 10;
} // namespace

AnswerOption::AnswerOption(QWidget* parent) : QRadioButton(parent)
{
    setAttribute(Qt::WA_Hover);
}

QString AnswerOption::shownText() const
{
    // Options carry no access keys: a doubled "&" stands for the character.
    return QString(text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

void AnswerOption::setMarks(const QList<Mark>& marks)
{
    m_marks = marks;
    m_markedText = shownText();
    update();
}

QList<AnswerOption::Mark> AnswerOption::marks() const
{
    // Marks made for another text would underline the wrong letters.
    return m_markedText == shownText() ? m_marks : QList<Mark>();
}

QList<QTextLayout::FormatRange> AnswerOption::markFormats() const
{
    QList<QTextLayout::FormatRange> formats;
    for (const Mark& mark : marks()) {
        QTextLayout::FormatRange range;
        range.start = int(mark.start);
        range.length = int(mark.length);
        range.format.setUnderlineStyle(QTextCharFormat::DotLine);
        formats << range;
    }
    return formats;
}

bool AnswerOption::isCutOff() const
{
    const QRect room = textRect();
    const QRect needed = fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                    Qt::AlignLeft | Qt::TextWordWrap, shownText());
    return needed.height() > room.height();
}

bool AnswerOption::event(QEvent* event)
{
    // An answer too long for its row is ended with an ellipsis; the tool tip then gives
    // the whole answer.
    if (event->type() == QEvent::ToolTip && isCutOff()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                           toolTip() + QStringLiteral("\n\n") + shownText(), this);
        return true;
    }
    return QRadioButton::event(event);
}

QSize AnswerOption::sizeHint() const
{
    return {240, fontMetrics().height() * 2 + 2 * Padding};
}

QSize AnswerOption::minimumSizeHint() const
{
    return {80, fontMetrics().height() + 2 * Padding};
}

QRect AnswerOption::textRect() const
{
    const int indicator = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this);
    return rect().adjusted(Padding + indicator + Gap, Padding / 2, -Padding, -Padding / 2);
}

bool AnswerOption::hitButton(const QPoint& pos) const
{
    // The whole row answers a click, not just the circle and the first line.
    return rect().contains(pos);
}

void AnswerOption::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    // The button's own state (checked, hover), so the stylesheet's :checked rule applies.
    QStyleOptionButton indicator;
    initStyleOption(&indicator);
    QStyleOption frame = indicator;
    frame.rect = rect();
    painter.drawPrimitive(QStyle::PE_Widget, frame);

    const int size = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, this);
    const int height = style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, this);
    indicator.rect = QRect(Padding, (this->height() - height) / 2, size, height);
    painter.drawPrimitive(QStyle::PE_IndicatorRadioButton, indicator);

    painter.setPen(palette().color(QPalette::WindowText));
    if (isCutOff())
        drawCutOffText(painter);
    else if (!marks().isEmpty())
        drawMarkedText(painter);
    else
        painter.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textRect().adjusted(-3, 0, 3, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

// The same wrapping and place as drawText gives, through a text layout that can draw
// the marked words' dotted line.
void AnswerOption::drawMarkedText(QPainter& painter) const
{
    const QRect room = textRect();
    QTextLayout layout(shownText(), font());
    QTextOption wrap(Qt::AlignLeft);
    wrap.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(wrap);
    layout.setFormats(markFormats());
    layout.beginLayout();
    qreal height = 0;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(room.width());
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();
    layout.draw(&painter, QPointF(room.left(), room.top() + (room.height() - height) / 2));
}

void AnswerOption::drawCutOffText(QPainter& painter) const
{
    const QRect room = textRect();
    const QString shown = shownText();
    const QFontMetrics metrics = fontMetrics();
    // A cut-off answer is drawn without its marks; its tool tip and description still
    // give the meanings.
    QTextLayout layout(shown, font());
    layout.beginLayout();
    int y = room.top();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(room.width());
        const bool lastThatFits = y + 2 * metrics.lineSpacing() > room.bottom() + 1;
        if (lastThatFits) {
            const QString rest = shown.mid(line.textStart()).simplified();
            painter.drawText(QPoint(room.left(), y + metrics.ascent()),
                             metrics.elidedText(rest, Qt::ElideRight, room.width()));
            break;
        }
        painter.drawText(QPoint(room.left(), y + metrics.ascent()), shown.mid(line.textStart(), line.textLength()));
        y += metrics.lineSpacing();
    }
    layout.endLayout();
}
