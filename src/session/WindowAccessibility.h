#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDialog>
#include <QMainWindow>
#include <QWidget>

/// Assistive tools learn what a widget is from its accessible role. A window built on a
/// plain QWidget would be announced as a "filler" panel, not as a window, so the program
/// gives such top-level windows the window role. Dialogs and main windows keep Qt's own.
namespace windowaccessibility {

inline QAccessibleInterface* windowRoleFactory(const QString& className, QObject* object)
{
    auto* widget = qobject_cast<QWidget*>(object);
    // Only for the object's own class: Qt asks again for each base class, and the base
    // classes' interfaces must stay Qt's.
    if (!widget || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    if (!widget->isWindow() || qobject_cast<QDialog*>(widget) || qobject_cast<QMainWindow*>(widget))
        return nullptr;
    if (object->metaObject()->superClass() != &QWidget::staticMetaObject)
        return nullptr;
    return new QAccessibleWidget(widget, QAccessible::Window);
}

/// Installs the window role once per program; every window's constructor may call it.
inline void exposeWindowsAsWindows()
{
    static const bool installed = [] {
        QAccessible::installFactory(&windowRoleFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace windowaccessibility
