#pragma once

#include <QString>
#include <QWidget>

namespace testsupport {

/// Clicks a control with the left mouse button at its centre (the centre of the box and
/// caption for a check box or radio button), as a user would. Fails the test, naming the
/// control, when it is missing, hidden or disabled: a user could not click it, so a test
/// must not.
void userClick(QWidget* control);
/// The same for the control named `objectName` in `window`.
void userClick(QWidget* window, const QString& objectName);

/// Presses a key on a control a user could reach: fails, naming it, when it is hidden or
/// disabled.
void userKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);

/// Presses Alt + `key` in `window` as a user would: once the window is the active one,
/// on the control that has the focus there.
void userAccessKey(QWidget* window, Qt::Key key);

/// What a screen reader or voice control does: runs `action` (the press by default) of
/// the control's accessible interface. Fails, naming the control, when it cannot be
/// reached or does not offer that action.
void userAccessibleAction(QWidget* control, const QString& action = QString());

/// How a failure names a control: its objectName, or its class where it has none.
QString controlName(const QWidget* widget);

} // namespace testsupport
