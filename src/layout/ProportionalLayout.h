#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

/// How one value of a control follows the window when it is resized. These are the
/// numbers callers pass to Form_ControlPos::Add; any other number leaves the value alone.
namespace PosMode {
/// The value stays as it is.
inline constexpr int Unchanged = 0;
/// Saved value plus the full change of the client size: keeps a control at a fixed
/// distance from the right or bottom edge, or stretches it with the window.
inline constexpr int FollowEdge = 1;
/// Saved value times the ratio of the client sizes: scales the control.
inline constexpr int Scale = 2;
/// Saved value plus half the change of the client size: keeps a centred control centred.
inline constexpr int HalfChange = 3;
} // namespace PosMode

/// The window states the layout tells apart.
namespace LayoutWindowState {
inline constexpr int Normal = 0;
inline constexpr int Minimised = 1;
inline constexpr int Maximised = 2;
} // namespace LayoutWindowState

/// The values of a control the layout saves and writes back.
enum class LayoutProperty { Left, Top, Width, Height, FontSize };

/// Rounds to the nearest whole number, a half going to the even neighbour (2.5 -> 2,
/// 3.5 -> 4, -1.5 -> -2), so that growing and shrinking by the same amount move a
/// control by the same amount.
int roundHalfEven(double value);

/// What a resize changed, worked out once for all controls.
struct WindowChange {
    int dW = 0; ///< client width minus base width, rounded
    int dH = 0; ///< client height minus base height, rounded
    int hW = 0; ///< half of the rounded dW, rounded again
    int hH = 0; ///< half of the rounded dH, rounded again
    double rW = 0; ///< client width / base width; 0 when the base width is 0
    double rH = 0; ///< client height / base height; 0 when the base height is 0
};

/// The change from the base client size to the current one.
WindowChange windowChange(int baseWidth, int baseHeight, double clientWidth, double clientHeight);

/// The new value of one saved value under `mode`, given the change along its axis
/// (`change`, `ratio`, `halfChange`); no value when the mode leaves it unchanged.
std::optional<double> followWindow(int mode, double saved, int change, double ratio, int halfChange);

/// A position in pixels: fractional results of the scaling snap to whole pixels, halves
/// to even as everywhere else in the layout.
int snapToPixel(double value);

/// A font size in points, kept to a tenth of a point so tiny differences between two
/// resizes do not make the text lay itself out again.
double snapToPointSize(double value);

/// What Add saved about a control: its values when it was added (absent when the control
/// has no such value) and how each follows the window.
struct SavedValues {
    std::optional<double> left;
    std::optional<double> top;
    std::optional<double> width;
    std::optional<double> height;
    std::optional<double> fontSize;
    int moveLeft = PosMode::Unchanged;
    int moveTop = PosMode::Unchanged;
    int moveHeight = PosMode::Unchanged;
    int moveWidth = PosMode::Unchanged;
    bool moveFontSize = false;
};

/// One laid-out control: reads and writes the control's values and keeps what Add saved.
/// The window side reaches a real widget; tests use a plain record.
class LayoutRecord {
public:
    virtual ~LayoutRecord() = default;
    /// The control's current value, or none when it has no such value.
    virtual std::optional<double> value(LayoutProperty property) const = 0;
    /// Writes a value; false when the control refuses it (and keeps its old value).
    virtual bool setValue(LayoutProperty property, double value) = 0;

    SavedValues saved;
};

/// The arithmetic of the proportional layout, free of any window: the base client size,
/// the window state last seen and the added records. Every result is computed from the
/// values saved when a control was added, never from its current ones, so repeated
/// resizes do not pile up rounding.
class ProportionalLayout {
public:
    /// Starts again with no records, remembering the client size (rounded) and state.
    void start(double clientWidth, double clientHeight, int windowState);

    /// Saves the record's current values and modes and appends it. Before start() there
    /// is nothing to add to, and the record is dropped.
    void add(std::unique_ptr<LayoutRecord> record, int moveLeft, int moveTop, int moveWidth, int moveHeight,
             bool moveFontSize);

    /// Lays every record out for the new client size. When the window state differs from
    /// the one last seen it is remembered, and a return to the normal state lays out once
    /// more. Returns how many passes ran (1 or 2); 0 before start().
    int resized(double clientWidth, double clientHeight, int windowState);

    bool started() const { return m_started; }
    int baseWidth() const { return m_baseWidth; }
    int baseHeight() const { return m_baseHeight; }
    int windowState() const { return m_windowState; }
    std::size_t count() const { return m_records.size(); }
    LayoutRecord& record(std::size_t index) const { return *m_records.at(index); }

private:
    void layOut(double clientWidth, double clientHeight);

    bool m_started = false;
    int m_baseWidth = 0;
    int m_baseHeight = 0;
    int m_windowState = LayoutWindowState::Normal;
    std::vector<std::unique_ptr<LayoutRecord>> m_records;
};
