#pragma once

#include <QByteArray>
#include <QLabel>
#include <QString>
#include <QWidget>

namespace testsupport {

/// The child of `window` named `name`, or null with a warning that names it.
template <typename T>
T* child(QWidget* window, const QString& name)
{
    T* found = window ? window->findChild<T*>(name) : nullptr;
    if (!found)
        qWarning("no child %s", qPrintable(name));
    return found;
}

/// The text of the label named `name`, or "<missing>" when there is none.
inline QString labelText(QWidget* window, const QString& name)
{
    QLabel* label = child<QLabel>(window, name);
    return label ? label->text() : QStringLiteral("<missing>");
}

/// A 1 x 1 GIF picture, enough for the feedback window to load its tick and cross.
inline const QByteArray TinyGif = QByteArray::fromHex(
    "47494638396101000100800000000000ffffff21f90401000000002c00000000010001000002024401003b");

} // namespace testsupport
