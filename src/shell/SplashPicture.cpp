#include "SplashPicture.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

QPainterPath starPath(QPointF centre, double outerRadius, int points)
{
    QPainterPath path;
    const double innerRadius = outerRadius * 0.45;
    for (int i = 0; i < points * 2; ++i) {
        const double radius = (i % 2 == 0) ? outerRadius : innerRadius;
        const double angle = -M_PI / 2 + i * M_PI / points;
        const QPointF corner(centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle));
        if (i == 0)
            path.moveTo(corner);
        else
            path.lineTo(corner);
    }
    path.closeSubpath();
    return path;
}

} // namespace

SplashPicture::SplashPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("imgLogo"));
    setAccessibleName(QStringLiteral("Southern Cross picture"));
    setMinimumSize(140, 180);
}

void SplashPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0.0, QColor(0x0b, 0x1f, 0x4d));
    sky.setColorAt(1.0, QColor(0x1d, 0x4e, 0x89));
    painter.fillRect(rect(), sky);

    // A band of wattle gold along the bottom.
    const double band = height() * 0.12;
    painter.fillRect(QRectF(0, height() - band, width(), band), QColor(0xf2, 0xb7, 0x05));
    painter.fillRect(QRectF(0, height() - band - 4, width(), 4), QColor(0x00, 0x84, 0x3d));

    // The Southern Cross, in the positions it takes on the flag (fractions of the picture).
    struct Star {
        double x, y, size;
        int points;
    };
    const Star stars[] = {{0.50, 0.72, 0.085, 7}, {0.25, 0.42, 0.085, 7}, {0.50, 0.16, 0.085, 7},
                          {0.73, 0.36, 0.085, 7}, {0.62, 0.50, 0.045, 5}};
    const double scale = std::min(width(), int(height() - band));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (const Star& star : stars)
        painter.drawPath(starPath(QPointF(star.x * width(), star.y * (height() - band)), star.size * scale,
                                  star.points));
}
