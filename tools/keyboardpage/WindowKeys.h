#pragma once

#include <QList>
#include <QString>

class QWidget;

/// One key of a window and what it does, as the keyboard help page lists it.
struct WindowKey {
    QString keys; ///< as a learner reads it: "Alt+P", "Page Down", "Ctrl+F"
    QString does; ///< the control's caption without its '&', or the shortcut's description

    friend bool operator==(const WindowKey&, const WindowKey&) = default;
};

/// The keys of one window, under the heading the page gives it.
struct WindowKeys {
    QString heading;
    QList<WindowKey> keys;

    friend bool operator==(const WindowKeys&, const WindowKeys&) = default;
};

/// Every key `window` answers to, read from its own controls: the access keys of its
/// buttons, check boxes and radio buttons (their '&' letter or their own shortcut), of
/// labels that lead to another control, and of tabs, and its shortcuts (a shortcut says
/// what it does in its "what's this" text). Hidden controls count: they are shown when
/// they apply. In the order the controls were made; a key listed twice for the same
/// thing is listed once.
QList<WindowKey> collectWindowKeys(const QWidget& window);

/// A key sequence as the page writes it.
QString keyText(const class QKeySequence& keys);
