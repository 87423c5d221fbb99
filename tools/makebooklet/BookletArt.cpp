/*
 * Paints the booklet's pictures: three flags, a map of Australia as an outline with labels or as a
 * coloured relief, and four landscape scenes. Each picture fills whatever rectangle or pixel size
 * it is given, and positions are fractions of that size. The outline, borders, relief and labels
 * all come from mapOfAustralia, which fits the coastline tables into the rectangle through
 * Map::project. Labels drawn over a relief of the same size therefore line up with it. Texture
 * comes from the seeded Noise grid and seeded engines, so a given seed repeats its picture.
 */
#include "BookletArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <vector>

namespace BookletArt {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Coastline of the mainland, clockwise from Cape York, in degrees of longitude and latitude.
constexpr std::array<std::array<double, 2>, 97> Mainland{{
    {142.5, -10.7}, {143.5, -12.5}, {143.8, -14.0}, {144.6, -14.3}, {145.3, -15.0}, {145.5, -16.5}, {146.0, -17.5},
    {146.3, -19.0}, {147.5, -19.5}, {148.8, -20.4}, {149.5, -21.5}, {150.5, -22.5}, {151.0, -23.8}, {152.4, -24.6},
    {152.8, -25.3}, {153.1, -26.5}, {153.6, -28.2}, {153.4, -29.2}, {153.1, -30.0}, {152.9, -31.5}, {152.3, -32.6},
    {151.3, -33.8}, {150.8, -34.7}, {150.1, -36.0}, {149.9, -37.5}, {148.0, -37.8}, {147.0, -38.4}, {146.4, -39.1},
    {145.9, -38.6}, {145.0, -38.4}, {144.4, -38.2}, {143.5, -38.8}, {142.3, -38.4}, {141.6, -38.4}, {140.6, -38.0},
    {139.8, -37.2}, {139.6, -36.2}, {138.9, -35.6}, {138.1, -35.6}, {138.5, -35.0}, {138.5, -34.7}, {138.1, -34.2},
    {137.8, -35.1}, {137.0, -35.2}, {137.5, -34.3}, {137.9, -33.5}, {137.8, -32.6}, {137.2, -33.6}, {136.3, -34.6},
    {135.6, -34.8}, {135.2, -33.9}, {134.2, -32.8}, {133.0, -32.1}, {131.2, -31.5}, {129.0, -31.7}, {127.0, -32.3},
    {125.0, -32.7}, {123.5, -33.9}, {121.9, -33.8}, {119.9, -34.0}, {118.0, -35.0}, {116.5, -35.0}, {115.0, -34.3},
    {115.7, -33.3}, {115.7, -32.0}, {115.0, -30.0}, {114.9, -29.0}, {114.1, -27.5}, {113.3, -26.0}, {113.6, -24.5},
    {113.5, -23.0}, {114.1, -21.8}, {115.5, -21.0}, {116.8, -20.6}, {118.8, -20.3}, {121.0, -19.5}, {122.3, -18.0},
    {122.2, -17.0}, {123.6, -16.3}, {124.5, -15.5}, {125.5, -14.5}, {126.8, -13.8}, {128.0, -14.9}, {129.5, -14.9},
    {129.7, -13.5}, {130.3, -12.7}, {130.9, -12.4}, {132.0, -11.5}, {132.6, -12.1}, {133.5, -11.8}, {135.0, -12.2},
    {136.0, -12.0}, {136.7, -12.3}, {136.0, -13.2}, {135.5, -14.7}, {136.8, -15.9}, {138.0, -16.7},
}};
// The mainland path runs on from Mainland's last point through these points, and its last point
// repeats Mainland's first.
constexpr std::array<std::array<double, 2>, 8> GulfToCape{{
    {139.3, -17.4}, {140.5, -17.6}, {141.4, -16.5}, {141.6, -15.0}, {141.5, -13.5}, {141.8, -12.0}, {142.1, -11.0},
    {142.5, -10.7},
}};
constexpr std::array<std::array<double, 2>, 9> Tasmania{{
    {144.6, -40.7}, {146.0, -41.1}, {148.3, -40.9}, {148.3, -42.2}, {147.9, -43.2}, {146.9, -43.6}, {146.0, -43.5},
    {145.2, -42.2}, {144.7, -41.2},
}};

struct City {
    const char* name;
    const char* state;
    double longitude;
    double latitude;
    bool capitalOfNation;
};
// The nation's capital has no state and comes last; the state-name loop pairs the first seven
// entries with StateLabels by index.
constexpr std::array<City, 8> Capitals{{
    {"Sydney", "NEW SOUTH WALES", 151.2, -33.87, false},
    {"Melbourne", "VICTORIA", 144.96, -37.81, false},
    {"Brisbane", "QUEENSLAND", 153.03, -27.47, false},
    {"Perth", "WESTERN AUSTRALIA", 115.86, -31.95, false},
    {"Adelaide", "SOUTH AUSTRALIA", 138.6, -34.93, false},
    {"Hobart", "TASMANIA", 147.33, -42.88, false},
    {"Darwin", "NORTHERN TERRITORY", 130.84, -12.46, false},
    {"Canberra", "", 149.13, -35.28, true},
}};

// Where each state's name goes, in degrees.
constexpr std::array<std::array<double, 2>, 7> StateLabels{{
    {146.5, -32.2}, {144.0, -36.7}, {144.5, -23.0}, {121.5, -25.5}, {134.5, -29.0}, {146.6, -42.0}, {133.5, -19.5},
}};

/// Smooth random values on a grid, summed over a few scales: clouds, sand, water.
class Noise {
public:
    // Fills a 256 by 256 grid with values in [0, 1) from a seeded Mersenne Twister. Grid indices
    // wrap every 256 cells, so the noise repeats with that period in both directions.
    explicit Noise(unsigned seed) : m_values(256 * 256)
    {
        std::mt19937 engine(seed);
        std::uniform_real_distribution<float> unit(0.f, 1.f);
        for (float& value : m_values)
            value = unit(engine);
    }
    // Value noise: the four grid values around (x, y) are blended with the smoothstep weight 3t² −
    // 2t³, whose slope is zero at each grid point, so neighbouring cells join without creases. For
    // example fx = 0.5 gives sx = 0.5, and fx = 0.25 gives sx = 0.15625. The & 255 also wraps
    // negative indices, because -1 & 255 is 255.
    float at(double x, double y) const
    {
        const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
        const double fx = x - x0, fy = y - y0;
        const double sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
        const auto v = [this](int i, int j) { return m_values[size_t((j & 255) * 256 + (i & 255))]; };
        const double top = v(x0, y0) + (v(x0 + 1, y0) - v(x0, y0)) * sx;
        const double bottom = v(x0, y0 + 1) + (v(x0 + 1, y0 + 1) - v(x0, y0 + 1)) * sx;
        return float(top + (bottom - top) * sy);
    }
    // Adds octaves at halving amplitude and 2.03 times the frequency each time. Each value is
    // below 1, so the sum stays below 1 − 0.5^octaves, which is under 0.984 for 6 octaves, and its
    // mean is about half that bound.
    float fractal(double x, double y, int octaves) const
    {
        float sum = 0, amplitude = 0.5f;
        for (int i = 0; i < octaves; ++i) {
            sum += amplitude * at(x, y);
            x *= 2.03;
            y *= 2.03;
            amplitude *= 0.5f;
        }
        return sum;
    }

private:
    std::vector<float> m_values;
};

// Blends linearly from a at t = 0 to b at t = 1. t is clamped, so callers may pass values outside
// that range. Alpha is dropped and the result is opaque.
QColor mix(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t));
}

/// Adds texture to every pixel: the grain of paper and paint that makes a picture look
/// painted rather than flat.
void addGrain(QImage& image, unsigned seed, int strength)
{
    // The image must hold 32-bit pixels, as the Format_RGB32 images of both callers do. A second
    // noise field, sampled at x/9 and y/3, varies three times more slowly across than down, which
    // gives streaks. Subtracting 0.45 roughly centres its sum, so a fractal value of 0.6 at
    // strength 10 adds about 3. Each channel gets the same shift d, a random value in ±strength
    // plus that streak term, clamped to 0..255.
    const Noise noise(seed ^ 0x5bd1e995u);
    std::mt19937 engine(seed);
    std::uniform_int_distribution<int> grain(-strength, strength);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int brush = int((noise.fractal(x / 9.0, y / 3.0, 3) - 0.45f) * strength * 2);
            const int d = grain(engine) + brush;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + d, 0, 255), std::clamp(qGreen(p) + d, 0, 255),
                           std::clamp(qBlue(p) + d, 0, 255));
        }
    }
}

// Alternates the outer and inner radii over 2 × points vertices spaced π/points apart, starting at
// rotation. The default −π/2 puts the first tip straight up, since y grows downwards. A 7-point
// star has 14 vertices about 25.7 degrees apart.
QPainterPath star(const QPointF& centre, double outer, double inner, int points, double rotation = -Pi / 2)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        const double a = rotation + i * Pi / points;
        const QPointF p(centre.x() + r * std::cos(a), centre.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(p);
        else
            path.lineTo(p);
    }
    path.closeSubpath();
    return path;
}

void drawUnionJack(QPainter& painter, const QRectF& r)
{
    // The clip keeps the wide diagonal pens, whose ends overhang the corners, inside r. The layers
    // go in order: white diagonals, red diagonals, then the white cross and the red cross over
    // them.
    painter.save();
    painter.setClipRect(r);
    painter.fillRect(r, QColor(0x01, 0x21, 0x69));
    const double w = r.height() / 30.0; // the flag is 60 by 30 units here
    QPen white(Qt::white, 6 * w);
    QPen red(QColor(0xc8, 0x10, 0x2e), 2 * w);
    painter.setPen(white);
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.bottomLeft(), r.topRight());
    // The red diagonals sit off the middle of the white ones, turning round the centre.
    const QPointF c = r.center();
    // along is half a diagonal, and across is its unit normal scaled to 1.2 units. The two halves
    // of each red diagonal are shifted by across to opposite sides, so the red bands sit off the
    // middle of the white ones, with symmetry about the centre.
    const QPointF along = (r.bottomRight() - r.topLeft()) / 2;
    const QPointF across = QPointF(-along.y(), along.x()) / std::hypot(along.x(), along.y()) * (1.2 * w);
    const QPointF along2 = (r.topRight() - r.bottomLeft()) / 2;
    const QPointF across2 = QPointF(-along2.y(), along2.x()) / std::hypot(along2.x(), along2.y()) * (1.2 * w);
    painter.setPen(red);
    painter.drawLine(c - along - across, c - across);
    painter.drawLine(c + along + across, c + across);
    painter.drawLine(c - along2 + across2, c + across2);
    painter.drawLine(c + along2 - across2, c - across2);
    // The 10-unit white cross goes down before the 6-unit red one, which covers the diagonals'
    // middles and leaves a white edge of 2 units on each side of the red.
    painter.fillRect(QRectF(c.x() - 5 * w, r.top(), 10 * w, r.height()), Qt::white);
    painter.fillRect(QRectF(r.left(), c.y() - 5 * w, r.width(), 10 * w), Qt::white);
    const QColor flagRed(0xc8, 0x10, 0x2e);
    painter.fillRect(QRectF(c.x() - 3 * w, r.top(), 6 * w, r.height()), flagRed);
    painter.fillRect(QRectF(r.left(), c.y() - 3 * w, r.width(), 6 * w), flagRed);
    painter.restore();
}

} // namespace

// Saves and restores the painter, so the caller's pen, brush and hints survive. The order is the
// blue field, the Union Jack in the top-left quarter, then closed white star paths. Star positions
// are fractions of the width across and of the height down, and radii are fractions of the height:
// the seven-point star under the canton sits at a quarter of the width and three quarters of the
// height, with an outer radius of 0.15 h.
void drawNationalFlag(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, QColor(0x01, 0x21, 0x69));
    const QRectF canton(rect.topLeft(), QSizeF(rect.width() / 2, rect.height() / 2));
    drawUnionJack(painter, canton);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const double h = rect.height();
    // The Commonwealth Star under the Union Jack, and the Southern Cross on the fly.
    painter.drawPath(star(QPointF(rect.left() + rect.width() / 4, rect.top() + h * 0.75), h * 0.15, h * 0.065, 7));
    const auto fly = [&](double fx, double fy) { return QPointF(rect.left() + rect.width() * fx, rect.top() + h * fy); };
    painter.drawPath(star(fly(0.75, 0.8333), h * 0.0714, h * 0.0306, 7));
    painter.drawPath(star(fly(0.6, 0.4167), h * 0.0714, h * 0.0306, 7));
    painter.drawPath(star(fly(0.75, 0.1667), h * 0.0714, h * 0.0306, 7));
    painter.drawPath(star(fly(0.8833, 0.3611), h * 0.0714, h * 0.0306, 7));
    painter.drawPath(star(fly(0.8167, 0.5556), h * 0.0417, h * 0.0167, 5));
    painter.restore();
}

// Black top half, red bottom half, and a yellow disc at the centre whose radius is a quarter of
// the height, so its diameter is half the height.
void drawAboriginalFlag(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRectF(rect.topLeft(), QSizeF(rect.width(), rect.height() / 2)), Qt::black);
    painter.fillRect(QRectF(QPointF(rect.left(), rect.center().y()), QSizeF(rect.width(), rect.height() / 2)),
                     QColor(0xcc, 0x00, 0x00));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xff, 0xcc, 0x00));
    painter.drawEllipse(rect.center(), rect.height() * 0.25, rect.height() * 0.25);
    painter.restore();
}

// A black strip from 0.18 h to 0.82 h under a blue one from 0.2 h to 0.8 h leaves thin black
// lines, 0.02 h each, above and below the blue band.
void drawTorresStraitFlag(QPainter& painter, const QRectF& rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = rect.height();
    painter.fillRect(rect, QColor(0x00, 0x99, 0x33));
    painter.fillRect(QRectF(rect.left(), rect.top() + h * 0.18, rect.width(), h * 0.64), Qt::black);
    painter.fillRect(QRectF(rect.left(), rect.top() + h * 0.2, rect.width(), h * 0.6), QColor(0x00, 0x33, 0x99));
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPointF c = rect.center();
    // The dhari (headdress): a fan of feathers over a band, and the star below it.
    QPainterPath dhari;
    // Two curves run from 0.2 h left of centre over a top 0.28 h above the centre to 0.2 h right
    // of it, and the path closes along a band 0.06 h above the centre.
    dhari.moveTo(c.x() - h * 0.2, c.y() - h * 0.02);
    dhari.cubicTo(c.x() - h * 0.22, c.y() - h * 0.22, c.x() - h * 0.08, c.y() - h * 0.28, c.x(), c.y() - h * 0.28);
    dhari.cubicTo(c.x() + h * 0.08, c.y() - h * 0.28, c.x() + h * 0.22, c.y() - h * 0.22, c.x() + h * 0.2, c.y() - h * 0.02);
    dhari.lineTo(c.x() + h * 0.12, c.y() - h * 0.06);
    dhari.lineTo(c.x() - h * 0.12, c.y() - h * 0.06);
    dhari.closeSubpath();
    painter.drawPath(dhari);
    painter.setPen(QPen(QColor(0x00, 0x33, 0x99), h * 0.012));
    // Seven strokes in the band's blue, for i from −3 to 3, fan outwards because their top ends
    // are spaced 0.05 h apart and their bottom ends 0.04 h.
    for (int i = -3; i <= 3; ++i)
        painter.drawLine(QPointF(c.x() + i * h * 0.04, c.y() - h * 0.07), QPointF(c.x() + i * h * 0.05, c.y() - h * 0.24));
    painter.setPen(Qt::NoPen);
    painter.drawPath(star(QPointF(c.x(), c.y() + h * 0.12), h * 0.09, h * 0.038, 5));
    painter.restore();
}

// Maps longitude 112 to 154.5 onto the frame's width and latitude −9.5 to −44.5 onto its height,
// with north at the top. Sydney, at 151.2 and −33.87, lands at 39.2/42.5 ≈ 0.922 of the width and
// 24.37/35 ≈ 0.696 of the height. Points outside those ranges fall outside the frame.
QPointF Map::project(double longitude, double latitude) const
{
    // A plain equirectangular view, wide enough to look right at these latitudes.
    const double x = (longitude - 112.0) / (154.5 - 112.0);
    const double y = (-9.5 - latitude) / (44.5 - 9.5);
    return QPointF(frame.left() + x * frame.width(), frame.top() + y * frame.height());
}

Map mapOfAustralia(const QRectF& rect)
{
    Map map;
    // Keep the shape: 42.5 degrees across and 35 down at about 0.83 to 1.
    const double aspect = (42.5 * 0.83) / 35.0;
    // The frame takes the full width unless that makes it too tall, and then the full height. For
    // a 400 by 400 rect the aspect is about 1.008, so the frame is 400 by about 396.9, centred 1.6
    // pixels from the top.
    QSizeF size(rect.width(), rect.width() / aspect);
    if (size.height() > rect.height())
        size = QSizeF(rect.height() * aspect, rect.height());
    map.frame = QRectF(rect.center() - QPointF(size.width() / 2, size.height() / 2), size);
    // moveTo the first point, and the loop's first lineTo repeats it; the gulf points then bring
    // the path back to that same point before it closes.
    map.mainland.moveTo(map.project(Mainland[0][0], Mainland[0][1]));
    for (const auto& p : Mainland)
        map.mainland.lineTo(map.project(p[0], p[1]));
    for (const auto& p : GulfToCape)
        map.mainland.lineTo(map.project(p[0], p[1]));
    map.mainland.closeSubpath();
    map.tasmania.moveTo(map.project(Tasmania[0][0], Tasmania[0][1]));
    for (const auto& p : Tasmania)
        map.tasmania.lineTo(map.project(p[0], p[1]));
    map.tasmania.closeSubpath();
    // Borders are separate straight segments given in degrees and projected like the coast. Only
    // drawMapLabels draws them; the relief uses the coast paths alone.
    const auto line = [&map](double a, double b, double c, double d) {
        map.borders.append(QLineF(map.project(a, b), map.project(c, d)));
    };
    line(129.0, -14.9, 129.0, -31.7); // Western Australia
    line(129.0, -26.0, 141.0, -26.0); // Northern Territory and Queensland to the south
    line(138.0, -16.7, 138.0, -26.0); // Northern Territory and Queensland
    line(141.0, -26.0, 141.0, -38.05); // South Australia
    line(141.0, -29.0, 149.0, -29.0); // Queensland and New South Wales
    line(149.0, -29.0, 153.6, -28.2);
    line(141.0, -34.1, 144.0, -35.8); // the Murray
    line(144.0, -35.8, 148.2, -36.8);
    line(148.2, -36.8, 149.9, -37.5);
    return map;
}

QImage reliefMap(const QSize& pixels, unsigned seed)
{
    // All three images have the size of pixels and the same map frame, so the land, inland and
    // colour pixels line up one to one.
    QImage image(pixels, QImage::Format_RGB32);
    const Map map = mapOfAustralia(QRectF(QPointF(0, 0), QSizeF(pixels)));
    // Distance from the coast decides the colour; the noise gives the ranges and basins.
    QImage land(pixels, QImage::Format_Grayscale8);
    // Grey level 0 is sea and 255 is land, with antialiased coast pixels in between. The painter's
    // block ends before the mask is scaled.
    land.fill(0);
    {
        QPainter p(&land);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawPath(map.mainland);
        p.drawPath(map.tasmania);
    }
    // A copy 96 pixels wide keeps the 14 blur passes cheap. Its height keeps the proportions of
    // pixels, so 800 by 600 gives 96 by 72, and max(1, ...) guards against a zero width.
    QImage inland = land.scaled(QSize(96, 96 * pixels.height() / std::max(1, pixels.width())), Qt::IgnoreAspectRatio,
                                Qt::SmoothTransformation);
    // A rough distance to the sea: blur the small land mask a few times, never past the coast.
    for (int pass = 0; pass < 14; ++pass) {
        QImage next = inland;
        for (int y = 1; y < inland.height() - 1; ++y)
            for (int x = 1; x < inland.width() - 1; ++x) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += inland.constScanLine(y + dy)[x + dx];
                // Reading from inland while writing to next means each pass uses only the previous
                // pass's values. A cell becomes its 3 by 3 mean but is never raised, so sea stays
                // 0 and land darkens inwards from the coast. Cells more than 14 cells from any
                // cell below 255 stay at 255. The border rows and columns are never changed.
                next.scanLine(y)[x] = uchar(std::min(sum / 9, int(inland.constScanLine(y)[x])));
            }
        inland = next;
    }
    // Scaled back to full size, so depth can be read per pixel beside the mask.
    inland = inland.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const Noise noise(seed);
    const QColor deepSea(0x1d, 0x5f, 0x9e), shallowSea(0x6f, 0xb6, 0xd9);
    const QColor coast(0x3f, 0x8a, 0x3c), scrub(0xa9, 0xa4, 0x52), desert(0xd9, 0x8a, 0x44), red(0xb4, 0x4a, 0x26);
    for (int y = 0; y < pixels.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const uchar* mask = land.constScanLine(y);
        const uchar* depth = inland.constScanLine(y);
        for (int x = 0; x < pixels.width(); ++x) {
            // Mask values under 128, half-covered coast pixels included, count as sea. On land, d
            // goes from green to scrub below 0.35, to desert up to 0.7, then to red. The noise
            // shifts d by up to about ±0.25. A depth of 128 (0.502) with n = 0.5 falls in the
            // scrub-to-desert band at t ≈ 0.434.
            const double n = noise.fractal(x / 90.0, y / 90.0, 6);
            QColor c;
            if (mask[x] < 128) {
                c = mix(shallowSea, deepSea, 0.5 + (n - 0.5) * 1.2);
            } else {
                const double d = depth[x] / 255.0 + (n - 0.5) * 0.5;
                c = d < 0.35 ? mix(coast, scrub, d / 0.35) : d < 0.7 ? mix(scrub, desert, (d - 0.35) / 0.35)
                                                                   : mix(desert, red, (d - 0.7) / 0.3);
                // Wherever a second noise field comes within 0.02 of 0.5, the pixel is darkened by
                // a factor of 1.25, which draws thin wandering lines.
                const double ridge = std::abs(noise.fractal(x / 40.0 + 17, y / 40.0 + 5, 4) - 0.5);
                if (ridge < 0.02)
                    c = c.darker(125);
            }
            out[x] = c.rgb();
        }
    }
    // The grain seed differs from the relief's noise seed, so the two patterns do not coincide.
    addGrain(image, seed + 1, 10);
    return image;
}

// Draws over whatever the painter already holds: the outline, dashed borders, a dot and name for
// each city, and the state names unless capitalsOnly is set. Pass the same rect as the relief
// image's size so the two match.
void drawMapLabels(QPainter& painter, const QRectF& rect, bool capitalsOnly)
{
    const Map map = mapOfAustralia(rect);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(40, 40, 40), 1.2));
    painter.drawPath(map.mainland);
    painter.drawPath(map.tasmania);
    QPen border(QColor(60, 60, 60), 0.9, Qt::DashLine);
    painter.setPen(border);
    painter.drawLines(map.borders);

    QFont cityFont(QStringLiteral("DejaVu Sans"));
    // The font grows with the width, so a 600-pixel map gets 10 points, with a floor of 5. State
    // names are bold at 90 percent of that size.
    cityFont.setPointSizeF(std::max(5.0, rect.width() / 60));
    QFont stateFont = cityFont;
    stateFont.setBold(true);
    stateFont.setPointSizeF(cityFont.pointSizeF() * 0.9);
    for (const City& city : Capitals) {
        const QPointF at = map.project(city.longitude, city.latitude);
        painter.setPen(QPen(Qt::black, 0.8));
        painter.setBrush(city.capitalOfNation ? QColor(0xc8, 0x10, 0x2e) : QColor(Qt::white));
        const double r = city.capitalOfNation ? 3.2 : 2.4;
        painter.drawEllipse(at, r, r);
        painter.setFont(cityFont);
        // Cities east of longitude 148, which are Sydney, Brisbane and Canberra, get their name
        // right-aligned in a 90-pixel box left of the dot; the others are left-aligned to the
        // right of it.
        const bool leftSide = city.longitude > 148;
        const QRectF text(leftSide ? at.x() - 90 - 5 : at.x() + 5, at.y() - 8, 90, 16);
        painter.setPen(Qt::black);
        painter.drawText(text, (leftSide ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                         QString::fromLatin1(city.name));
    }
    if (!capitalsOnly) {
        painter.setFont(stateFont);
        painter.setPen(QColor(30, 30, 30));
        // StateLabels[i] is paired with Capitals[i].state. The bound of seven stops before
        // Canberra's empty state.
        for (size_t i = 0; i < StateLabels.size(); ++i) {
            const QPointF at = map.project(StateLabels[i][0], StateLabels[i][1]);
            painter.drawText(QRectF(at.x() - 70, at.y() - 10, 140, 20), Qt::AlignCenter,
                             QString::fromLatin1(Capitals[i].state));
        }
    }
    painter.restore();
}

namespace {

// Fills the rows above horizonAt of the height with a vertical blend from top to horizon, and
// leaves the rows below unchanged. Where the noise, stretched 260 across by 70 down, rises past
// 0.55, the colour is pushed towards near-white by at most about 0.95 (because fractal < 0.984),
// so the clouds are wide and flat.
void paintSky(QImage& image, const Noise& noise, const QColor& top, const QColor& horizon, double horizonAt)
{
    const int h = int(image.height() * horizonAt);
    for (int y = 0; y < h; ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double t = double(y) / std::max(1, h);
        for (int x = 0; x < image.width(); ++x) {
            const double cloud = std::max(0.0, noise.fractal(x / 260.0, y / 70.0, 6) - 0.55) * 2.2;
            out[x] = mix(mix(top, horizon, t), QColor(255, 250, 245), cloud).rgb();
        }
    }
}

// Fills the rows from `from` of the height down to the bottom, blending from far at the top to
// near at the bottom. Noise then scales brightness from 85 to about 114 percent; lighter with a
// factor under 100 darkens. The vertical scale is 0.35 of the horizontal, so the texture lies in
// horizontal streaks.
void paintGround(QImage& image, const Noise& noise, const QColor& near, const QColor& far, double from, double scale)
{
    const int start = int(image.height() * from);
    for (int y = start; y < image.height(); ++y) {
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        const double t = double(y - start) / std::max(1, image.height() - start);
        for (int x = 0; x < image.width(); ++x) {
            const double n = noise.fractal(x / scale, y / (scale * 0.35), 6);
            out[x] = mix(far, near, t).lighter(int(85 + n * 30)).rgb();
        }
    }
}

} // namespace

// Every scene starts white and ends with grain. Each case paints a background pixel by pixel, then
// draws shapes with a painter local to its block, which ends before addGrain reads the pixels.
// Positions, sizes and shades are all drawn from one engine in sequence, so changing any count or
// draw shifts every later random value in that scene.
QImage paintScene(Scene scene, const QSize& pixels, unsigned seed)
{
    QImage image(pixels, QImage::Format_RGB32);
    image.fill(Qt::white);
    const Noise noise(seed);
    const double w = pixels.width(), h = pixels.height();
    std::mt19937 engine(seed + 7);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    switch (scene) {
    case Scene::Outback: {
        paintSky(image, noise, QColor(0x3a, 0x5f, 0xa8), QColor(0xf4, 0xa4, 0x60), 0.62);
        paintGround(image, noise, QColor(0xb5, 0x4a, 0x1f), QColor(0xd8, 0x7a, 0x3c), 0.62, 140);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The sun low in the west, and a great rock on the plain.
        QRadialGradient sun(QPointF(w * 0.8, h * 0.5), h * 0.25);
        sun.setColorAt(0, QColor(255, 240, 190, 230));
        sun.setColorAt(1, QColor(255, 200, 120, 0));
        // Filling the whole image with the radial gradient adds a glow; past 0.25 h the gradient
        // is fully transparent, so the rest is left as it was.
        p.fillRect(image.rect(), sun);
        QPainterPath rock;
        rock.moveTo(w * 0.12, h * 0.63);
        rock.cubicTo(w * 0.16, h * 0.44, w * 0.22, h * 0.41, w * 0.4, h * 0.42);
        rock.cubicTo(w * 0.56, h * 0.42, w * 0.6, h * 0.47, w * 0.66, h * 0.63);
        rock.closeSubpath();
        QLinearGradient rockShade(0, h * 0.41, 0, h * 0.63);
        rockShade.setColorAt(0, QColor(0xe0, 0x6a, 0x2c));
        rockShade.setColorAt(1, QColor(0x8a, 0x30, 0x14));
        p.fillPath(rock, rockShade);
        p.setPen(QPen(QColor(0x70, 0x28, 0x10, 120), w / 500));
        // Fourteen faint streaks, 0.033 w apart, run down the rock from 0.45 h to 0.62 h.
        for (int i = 0; i < 14; ++i) {
            const double x = w * (0.18 + i * 0.033);
            p.drawLine(QPointF(x, h * 0.45), QPointF(x + w * 0.01, h * 0.62));
        }
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 260; ++i) {
            const QPointF at(unit(engine) * w, h * (0.66 + unit(engine) * 0.34));
            // Bushes grow lower down the picture: r = w(0.004 + 0.01(y/h − 0.6)). One at the
            // bottom edge is 0.008 w tall and 1.8 times that wide, and one at 0.66 h is about
            // 0.0046 w tall.
            const double r = w * (0.004 + 0.01 * (at.y() / h - 0.6));
            p.setBrush(QColor(0x8f, 0x9a, 0x3c).darker(int(90 + unit(engine) * 40)));
            p.drawEllipse(at, r * 1.8, r);
        }
        break;
    }
    case Scene::Reef: {
        for (int y = 0; y < pixels.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                // The water shades from light at the top to dark at the bottom. Where the noise
                // passes near 0.5 it is lightened, which draws a net of thin bright lines.
                const double caustic = std::abs(noise.fractal(x / 45.0, y / 45.0, 5) - 0.5);
                QColor c = mix(QColor(0x5c, 0xd6, 0xd0), QColor(0x0b, 0x3d, 0x7a), y / h);
                if (caustic < 0.03)
                    c = c.lighter(125);
                out[x] = c.rgb();
            }
        }
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        const std::array<QColor, 5> coral{QColor(0xf2, 0x6b, 0x5b), QColor(0xf7, 0xb3, 0x2b), QColor(0xa3, 0x5d, 0xc9),
                                          QColor(0xe8, 0x4a, 0x8a), QColor(0x6b, 0xc2, 0x5a)};
        // 180 coral blobs in the lower 40 percent, their colours cycling through the five by
        // index.
        for (int i = 0; i < 180; ++i) {
            const QPointF at(unit(engine) * w, h * (0.6 + unit(engine) * 0.4));
            p.setBrush(coral[size_t(i % 5)].darker(int(90 + unit(engine) * 50)));
            const double r = w * (0.01 + unit(engine) * 0.03);
            p.drawEllipse(at, r, r * (0.5 + unit(engine)));
        }
        for (int i = 0; i < 24; ++i) {
            const QPointF at(unit(engine) * w, h * (0.15 + unit(engine) * 0.45));
            const double s = w * (0.015 + unit(engine) * 0.02);
            QPainterPath fish;
            // Each fish is a closed body of two curves from the tail point to the nose and back,
            // plus a separate triangular tail subpath that starts at the same point.
            fish.moveTo(at + QPointF(-s, 0));
            fish.cubicTo(at + QPointF(-s * 0.3, -s * 0.6), at + QPointF(s * 0.6, -s * 0.5), at + QPointF(s, 0));
            fish.cubicTo(at + QPointF(s * 0.6, s * 0.5), at + QPointF(-s * 0.3, s * 0.6), at + QPointF(-s, 0));
            fish.moveTo(at + QPointF(-s, 0));
            fish.lineTo(at + QPointF(-s * 1.6, -s * 0.5));
            fish.lineTo(at + QPointF(-s * 1.6, s * 0.5));
            fish.closeSubpath();
            p.setBrush(i % 2 ? QColor(0xff, 0x8c, 0x00) : QColor(0xff, 0xe0, 0x40));
            p.drawPath(fish);
        }
        break;
    }
    case Scene::Harbour: {
        paintSky(image, noise, QColor(0x4a, 0x8f, 0xd8), QColor(0xcf, 0xe6, 0xf7), 0.6);
        // Water below the horizon at 0.6 h: waves stretched 160 across by 12 down, lightened 85 to
        // about 119 percent, and darkening with depth.
        for (int y = int(h * 0.6); y < pixels.height(); ++y) {
            auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < pixels.width(); ++x) {
                const double wave = noise.fractal(x / 160.0, y / 12.0, 5);
                out[x] = mix(QColor(0x2a, 0x6f, 0xb0), QColor(0x0e, 0x3a, 0x6a), (y - h * 0.6) / (h * 0.4))
                             .lighter(int(85 + wave * 35))
                             .rgb();
            }
        }
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The bridge's arch and deck, and the sails of the opera house on the point.
        p.setPen(QPen(QColor(0x55, 0x5b, 0x66), w / 160));
        p.setBrush(Qt::NoBrush);
        QPainterPath arch;
        arch.moveTo(w * 0.45, h * 0.6);
        arch.cubicTo(w * 0.55, h * 0.28, w * 0.85, h * 0.28, w * 0.95, h * 0.6);
        p.drawPath(arch);
        p.drawLine(QPointF(w * 0.38, h * 0.5), QPointF(w * 1.0, h * 0.5));
        p.setPen(QPen(QColor(0x55, 0x5b, 0x66), w / 600));
        for (int i = 1; i < 20; ++i) {
            const double x = w * (0.45 + i * 0.025);
            // Hangers drop from the deck at 0.5 h to a parabola that is highest, at 0.36 h, at x =
            // 0.7 w and reaches 0.56 h at 0.45 w and 0.95 w. Near the ends the parabola lies below
            // the deck, so those lines run downwards.
            p.drawLine(QPointF(x, h * 0.5), QPointF(x, h * 0.36 + std::pow((x / w - 0.7) / 0.25, 2) * h * 0.2));
        }
        p.fillRect(QRectF(w * 0.42, h * 0.42, w * 0.03, h * 0.18), QColor(0xc9, 0xb8, 0x96));
        p.fillRect(QRectF(w * 0.93, h * 0.42, w * 0.03, h * 0.18), QColor(0xc9, 0xb8, 0x96));
        p.setPen(QPen(QColor(0xb0, 0xb0, 0xa8), w / 700));
        p.setBrush(QColor(0xf5, 0xf2, 0xea));
        // Four sails 0.07 w apart, each tip 0.025 h lower than the one before, drawn over a pale
        // base strip.
        for (int i = 0; i < 4; ++i) {
            const double x = w * (0.08 + i * 0.07);
            QPainterPath sail;
            sail.moveTo(x, h * 0.62);
            sail.quadTo(x + w * 0.005, h * (0.42 + i * 0.02), x + w * 0.09, h * (0.4 + i * 0.025));
            sail.quadTo(x + w * 0.06, h * 0.5, x + w * 0.08, h * 0.62);
            sail.closeSubpath();
            p.drawPath(sail);
        }
        p.fillRect(QRectF(0, h * 0.62, w * 0.4, h * 0.03), QColor(0xd9, 0xc9, 0xa8));
        break;
    }
    case Scene::Bush: {
        paintSky(image, noise, QColor(0x6d, 0xa7, 0xde), QColor(0xe9, 0xf1, 0xd8), 0.55);
        paintGround(image, noise, QColor(0x6b, 0x7a, 0x2e), QColor(0xa8, 0xa8, 0x5c), 0.55, 110);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // Nine trees, roughly 0.115 w apart with some jitter. Each is a pale trunk with 40 leaf
        // ellipses scattered round its top.
        for (int t = 0; t < 9; ++t) {
            const double x = w * (0.05 + t * 0.115 + unit(engine) * 0.03);
            const double base = h * (0.62 + unit(engine) * 0.2);
            const double height = h * (0.35 + unit(engine) * 0.2);
            p.setPen(QPen(QColor(0xe8, 0xe0, 0xd0), w / 120, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(QPointF(x, base), QPointF(x + w * 0.01, base - height));
            p.setPen(Qt::NoPen);
            for (int leaf = 0; leaf < 40; ++leaf) {
                const QPointF at(x + (unit(engine) - 0.5) * w * 0.12, base - height + (unit(engine) - 0.3) * h * 0.15);
                p.setBrush(QColor(0x5d, 0x7f, 0x55).darker(int(80 + unit(engine) * 50)));
                p.drawEllipse(at, w * 0.02, h * 0.012);
            }
        }
        // Golden wattle in flower along the front.
        p.setPen(Qt::NoPen);
        // 900 wattle dots in the bottom 18 percent, drawn after the trees so they lie in front of
        // them.
        for (int i = 0; i < 900; ++i) {
            const QPointF at(unit(engine) * w, h * (0.82 + unit(engine) * 0.18));
            p.setBrush(QColor(0xff, 0xcc, 0x00).darker(int(90 + unit(engine) * 40)));
            p.drawEllipse(at, w * 0.004, w * 0.004);
        }
        break;
    }
    }
    // Grain also goes over the painted shapes. seed + 3 keeps it apart from the background's
    // noise.
    addGrain(image, seed + 3, 9);
    return image;
}

} // namespace BookletArt
