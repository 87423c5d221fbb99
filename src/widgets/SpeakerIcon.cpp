#include "widgets/SpeakerIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

QPixmap drawSpeaker(int size, const QColor& colour)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    QPainterPath body;
    body.moveTo(4, 12);
    body.lineTo(10, 12);
    body.lineTo(17, 6);
    body.lineTo(17, 26);
    body.lineTo(10, 20);
    body.lineTo(4, 20);
    body.closeSubpath();
    painter.fillPath(body, colour);
    QPen waves(colour, 2.2, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(waves);
    painter.drawArc(QRectF(15, 11, 8, 10), -50 * 16, 100 * 16);
    painter.drawArc(QRectF(15, 7, 14, 18), -50 * 16, 100 * 16);
    return pixmap;
}

} // namespace

QIcon speakerIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(drawSpeaker(size, QColor(0x1d, 0x4e, 0x89)));
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(drawSpeaker(size, QColor(0x8a, 0x96, 0xa6)), QIcon::Disabled);
    return icon;
}
