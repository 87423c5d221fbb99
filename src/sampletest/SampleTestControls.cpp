#include "sampletest/SampleTestControls.h"

#include "sampletest/ResultRowLabel.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QPen>

namespace SampleTestControls {

namespace {

QAccessibleInterface* sampleTestAccessible(const QString& className, QObject* object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    if ((className == QLatin1String("FrmSampletest") || className == QLatin1String("FrmResult")) && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    if (className == QLatin1String("ResultRowLabel"))
        return ResultRowLabel::accessibleInterface(widget);
    return nullptr;
}

} // namespace

void installSampleTestAccessibility()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    QAccessible::installFactory(sampleTestAccessible);
}

} // namespace SampleTestControls

ProgressBox::ProgressBox(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
    updateName();
}

void ProgressBox::setColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

void ProgressBox::setNumber(int number)
{
    m_number = number;
    updateName();
}

void ProgressBox::setState(bool current, bool answered)
{
    if (current == m_current && answered == m_answered)
        return;
    m_current = current;
    m_answered = answered;
    updateName();
    update();
}

void ProgressBox::updateName()
{
    setAccessibleName(QStringLiteral("Question %1: %2%3")
                          .arg(m_number)
                          .arg(m_current ? QStringLiteral("current question, ") : QString())
                          .arg(m_answered ? QStringLiteral("answered") : QStringLiteral("not answered")));
}

void ProgressBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    if (m_current) {
        painter.fillRect(rect(), CurrentFrame);
        painter.fillRect(rect().adjusted(3, 3, -3, -3), m_colour);
    } else {
        painter.setPen(QColor(0x5a, 0x66, 0x78));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
    if (m_answered) {
        // A tick in white on a dark box, in dark blue on a light one.
        const bool dark = m_colour.lightnessF() < 0.5;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(dark ? QColor(Qt::white) : CurrentFrame, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        const QRectF area = QRectF(rect()).adjusted(6, 6, -6, -6);
        const QPointF points[] = {{area.left(), area.center().y()},
                                  {area.left() + area.width() * 0.4, area.bottom()},
                                  {area.right(), area.top()}};
        painter.drawPolyline(points, 3);
    }
}
