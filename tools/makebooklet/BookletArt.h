#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

/// The pictures of the sample booklet, drawn from scratch: the flags, a map of Australia
/// and a few painted landscapes. Every picture comes out the same on every run.
namespace BookletArt {

/// The Australian National Flag in `rect` (2:1).
void drawNationalFlag(QPainter& painter, const QRectF& rect);
/// The Aboriginal flag in `rect` (2:1 works best).
void drawAboriginalFlag(QPainter& painter, const QRectF& rect);
/// The Torres Strait Islander flag in `rect`.
void drawTorresStraitFlag(QPainter& painter, const QRectF& rect);

/// The mainland and Tasmania as paths, fitted into `rect`.
struct Map {
    QPainterPath mainland;
    QPainterPath tasmania;
    QVector<QLineF> borders; ///< the state and territory borders
    QPointF project(double longitude, double latitude) const;
    QRectF frame;
};
Map mapOfAustralia(const QRectF& rect);
/// A coloured relief map: the land shaded from green coast to red centre, sea around.
QImage reliefMap(const QSize& pixels, unsigned seed);
/// The map's borders, capital cities and names, drawn over a relief map placed in `rect`.
void drawMapLabels(QPainter& painter, const QRectF& rect, bool capitalsOnly);

enum class Scene { Outback, Reef, Harbour, Bush };
/// A painted scene of `pixels` size.
QImage paintScene(Scene scene, const QSize& pixels, unsigned seed);

} // namespace BookletArt
