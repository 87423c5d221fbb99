#include "practice/AnswerOption.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {
constexpr int Padding = 8;
constexpr int Gap = 10;
} // namespace

AnswerOption::AnswerOption(QWidget* parent) : QRadioButton(parent)
{
    setAttribute(Qt::WA_Hover);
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
    painter.drawText(textRect(), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap | Qt::TextShowMnemonic, text());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = textRect().adjusted(-3, 0, 3, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}
