#include "sampletest/SampleTestControls.h"

#include <QPainter>

namespace SampleTestControls {

QString withoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& toolTip)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAccessibleName(withoutAccessKey(caption));
    if (!toolTip.isEmpty()) {
        button->setToolTip(toolTip);
        button->setAccessibleDescription(toolTip);
    }
    button->setAutoDefault(true);
    return button;
}

} // namespace SampleTestControls

ProgressBox::ProgressBox(QWidget* parent) : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void ProgressBox::setColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

void ProgressBox::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_colour);
    painter.setPen(QColor(0x5a, 0x66, 0x78));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}
