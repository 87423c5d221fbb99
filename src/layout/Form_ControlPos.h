#pragma once

#include "layout/ProportionalLayout.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

/// Keeps the controls of one window in proportion when the window is resized.
///
/// The window calls Init with itself, then adds each control with Add (choosing per value
/// how it follows the window, see PosMode) or AddProportional. From then on every resize
/// and every change of the window state recomputes the added controls' left, top, width,
/// height and, where asked, font size from the values they had when they were added.
/// The controls must be placed by hand (not by a QLayout), since a layout would place
/// them again.
class Form_ControlPos : public QObject {
    Q_OBJECT

public:
    explicit Form_ControlPos(QObject* parent = nullptr);

    /// Starts with the window `frm`: an empty list of controls, the window's client size
    /// (in logical pixels) and state as the base. Calling it again starts afresh.
    /// Always returns 0.
    int Init(QWidget* frm);

    /// Adds a control with a mode for its left, top, width and height, and whether its
    /// font size follows the window's height (only when its height follows too).
    /// Ignored before Init. Always returns 0.
    int Add(QWidget* ctl, int Left = 0, int Top = 0, int Width = 0, int Height = 0, bool FontSize = false);

    /// The same as Add with every value scaled (mode 2) and the font size following.
    /// Always returns 0.
    int AddProportional(QWidget* ctl);

    /// The layout arithmetic behind the window, for checks.
    const ProportionalLayout& layout() const { return m_layout; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    static int stateOf(const QWidget* window);

    QPointer<QWidget> m_Form;
    ProportionalLayout m_layout;
    bool m_layingOut = false;
};
