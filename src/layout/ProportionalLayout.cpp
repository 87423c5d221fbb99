#include "layout/ProportionalLayout.h"

#include <cmath>
#include <limits>

int roundHalfEven(double value)
{
    if (!std::isfinite(value))
        return 0;
    // Worked out by hand: std::nearbyint would depend on the floating-point rounding mode.
    const double floored = std::floor(value);
    const double fraction = value - floored;
    double rounded = floored;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(floored, 2.0) != 0.0))
        rounded = floored + 1.0;
    constexpr double low = std::numeric_limits<int>::min();
    constexpr double high = std::numeric_limits<int>::max();
    if (rounded < low)
        return std::numeric_limits<int>::min();
    if (rounded > high)
        return std::numeric_limits<int>::max();
    return static_cast<int>(rounded);
}

WindowChange windowChange(int baseWidth, int baseHeight, double clientWidth, double clientHeight)
{
    WindowChange change;
    change.dW = roundHalfEven(clientWidth - baseWidth);
    change.dH = roundHalfEven(clientHeight - baseHeight);
    change.hW = roundHalfEven(change.dW / 2.0);
    change.hH = roundHalfEven(change.dH / 2.0);
    change.rW = baseWidth != 0 ? clientWidth / baseWidth : 0.0;
    change.rH = baseHeight != 0 ? clientHeight / baseHeight : 0.0;
    return change;
}

std::optional<double> followWindow(int mode, double saved, int change, double ratio, int halfChange)
{
    switch (mode) {
    case PosMode::FollowEdge: return saved + change;
    case PosMode::Scale: return saved * ratio;
    case PosMode::HalfChange: return saved + halfChange;
    default: return std::nullopt;
    }
}

int snapToPixel(double value)
{
    return roundHalfEven(value);
}

double snapToPointSize(double value)
{
    return roundHalfEven(value * 10.0) / 10.0;
}

void ProportionalLayout::start(double clientWidth, double clientHeight, int windowState)
{
    m_records.clear();
    m_started = true;
    m_baseWidth = roundHalfEven(clientWidth);
    m_baseHeight = roundHalfEven(clientHeight);
    m_windowState = windowState;
}

void ProportionalLayout::add(std::unique_ptr<LayoutRecord> record, int moveLeft, int moveTop, int moveWidth,
                             int moveHeight, bool moveFontSize)
{
    if (!m_started || !record)
        return;
    SavedValues& saved = record->saved;
    saved.left = record->value(LayoutProperty::Left);
    saved.top = record->value(LayoutProperty::Top);
    saved.width = record->value(LayoutProperty::Width);
    saved.height = record->value(LayoutProperty::Height);
    saved.fontSize = record->value(LayoutProperty::FontSize);
    saved.moveLeft = moveLeft;
    saved.moveTop = moveTop;
    saved.moveHeight = moveHeight;
    saved.moveWidth = moveWidth;
    saved.moveFontSize = moveFontSize;
    m_records.push_back(std::move(record));
}

int ProportionalLayout::resized(double clientWidth, double clientHeight, int windowState)
{
    if (!m_started)
        return 0;
    layOut(clientWidth, clientHeight);
    if (windowState == m_windowState)
        return 1;
    m_windowState = windowState;
    if (windowState != LayoutWindowState::Normal)
        return 1;
    layOut(clientWidth, clientHeight);
    return 2;
}

void ProportionalLayout::layOut(double clientWidth, double clientHeight)
{
    const WindowChange change = windowChange(m_baseWidth, m_baseHeight, clientWidth, clientHeight);

    // A value that is missing, or that the control refuses, is skipped and the rest goes on.
    const auto place = [](LayoutRecord& record, LayoutProperty property, const std::optional<double>& saved, int mode,
                          int delta, double ratio, int half) {
        if (!saved)
            return;
        if (const std::optional<double> next = followWindow(mode, *saved, delta, ratio, half))
            record.setValue(property, *next);
    };

    for (const std::unique_ptr<LayoutRecord>& record : m_records) {
        const SavedValues& saved = record->saved;
        place(*record, LayoutProperty::Left, saved.left, saved.moveLeft, change.dW, change.rW, change.hW);
        place(*record, LayoutProperty::Top, saved.top, saved.moveTop, change.dH, change.rH, change.hH);
        place(*record, LayoutProperty::Width, saved.width, saved.moveWidth, change.dW, change.rW, change.hW);
        place(*record, LayoutProperty::Height, saved.height, saved.moveHeight, change.dH, change.rH, change.hH);
        // Text grows with the height only: a control whose height stays put keeps its font.
        if (saved.moveFontSize && saved.moveHeight != PosMode::Unchanged && saved.fontSize)
            record->setValue(LayoutProperty::FontSize, *saved.fontSize * change.rH);
    }
}
