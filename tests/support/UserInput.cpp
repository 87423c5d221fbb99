/*
 * Drives widgets only in ways a user could. Each entry point first checks that the control exists,
 * that its window is shown, and that it is visible and enabled. If not, it calls QTest::qFail with
 * the control's name and returns without acting. userClick aims at the part of a check box or
 * radio button that accepts clicks. userAccessKey makes the window active before sending Alt+key.
 * userAccessibleAction goes through the accessible action interface. controlName builds the names
 * used in every failure message.
 */
#include "UserInput.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>

namespace testsupport {

QString controlName(const QWidget* widget)
{
    if (!widget)
        return QStringLiteral("<none>");
    // Adds the window's name when the control is not the window itself and its window has a name,
    // for example "Option1_0 in MarkedWindow".
    const QString name = widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                                        : widget->objectName();
    const QWidget* window = widget->window();
    if (window == widget || window->objectName().isEmpty())
        return name;
    return name + QStringLiteral(" in ") + window->objectName();
}

namespace {

// A user can only act on a control that is on screen and enabled.
bool reachable(const QWidget* control, const char* action)
{
    if (!control) {
        QTest::qFail(qPrintable(QStringLiteral("Cannot %1: no such control").arg(QLatin1String(action))), __FILE__,
                     __LINE__);
        return false;
    }
    QString why;
    // The window is checked first, so a control inside a hidden window is reported as "its window
    // is not shown", not as hidden itself.
    if (!control->window()->isVisible())
        why = QStringLiteral("its window is not shown");
    else if (!control->isVisible())
        why = QStringLiteral("it is hidden");
    else if (!control->isEnabled())
        why = QStringLiteral("it is disabled");
    if (why.isEmpty())
        return true;
    QTest::qFail(qPrintable(QStringLiteral("Cannot %1 %2: %3, so a user could not")
                                .arg(QLatin1String(action), controlName(control), why)),
                 __FILE__, __LINE__);
    return false;
}

// Check boxes and radio buttons take clicks on their box and caption only.
QPoint clickPoint(QWidget* control)
{
    // Widgets that are not buttons, and buttons other than check boxes and radio buttons, are
    // clicked at the centre of their rectangle.
    auto* button = qobject_cast<QAbstractButton*>(control);
    if (!button)
        return control->rect().center();
    QStyle::SubElement element;
    if (qobject_cast<QRadioButton*>(button))
        element = QStyle::SE_RadioButtonClickRect;
    else if (qobject_cast<QCheckBox*>(button))
        element = QStyle::SE_CheckBoxClickRect;
    else
        return button->rect().center();
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    option.icon = button->icon();
    option.iconSize = button->iconSize();
    // The option carries the text and icon so the style can size the box and caption. The style's
    // rectangle is clipped to the button, and an empty result falls back to the centre.
    const QRect area = button->style()->subElementRect(element, &option, button) & button->rect();
    return area.isEmpty() ? button->rect().center() : area.center();
}

} // namespace

void userClick(QWidget* control)
{
    if (!reachable(control, "click"))
        return;
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, clickPoint(control));
}

void userClick(QWidget* window, const QString& objectName)
{
    auto* control = window ? window->findChild<QWidget*>(objectName) : nullptr;
    if (!control) {
        QTest::qFail(qPrintable(QStringLiteral("Cannot click %1: %2 has no such control")
                                    .arg(objectName, controlName(window))),
                     __FILE__, __LINE__);
        return;
    }
    userClick(control);
}

void userKey(QWidget* target, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    if (!reachable(target, "press a key on"))
        return;
    QTest::keyClick(target, key, modifiers);
}

void userAccessKey(QWidget* window, Qt::Key key)
{
    if (!reachable(window, "press an access key in"))
        return;
    // The key needs a window that is exposed and active. Each wait fails the test instead of
    // sending a key the window could not take.
    if (!QTest::qWaitForWindowExposed(window)) {
        QTest::qFail(qPrintable(controlName(window) + QStringLiteral(" never came on screen")), __FILE__, __LINE__);
        return;
    }
    // The offscreen platform gives the front back to no one when a dialog closes; a
    // window manager would.
    if (QApplication::activeWindow() != window)
        window->activateWindow();
    if (!QTest::qWaitForWindowActive(window)) {
        QTest::qFail(qPrintable(controlName(window) + QStringLiteral(" never became the active window")), __FILE__,
                     __LINE__);
        return;
    }
    QWidget* focused = QApplication::focusWidget();
    // Alt+key goes to the focused widget when it lies in this window, otherwise to the window
    // itself. After option->setFocus(), for example, the option receives it.
    QTest::keyClick(focused && focused->window() == window ? focused : window, key, Qt::AltModifier);
}

void userAccessibleAction(QWidget* control, const QString& action)
{
    // An empty action means the press action, so userAccessibleAction(button) presses the button.
    const QString wanted = action.isEmpty() ? QAccessibleActionInterface::pressAction() : action;
    if (!reachable(control, "use an accessibility action on"))
        return;
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(control);
    QAccessibleActionInterface* actions = iface ? iface->actionInterface() : nullptr;
    // The message lists the actions the control does offer, or nothing when it has no action
    // interface.
    if (!actions || !actions->actionNames().contains(wanted)) {
        QTest::qFail(qPrintable(QStringLiteral("%1 offers no \"%2\" action (it offers: %3)")
                                    .arg(controlName(control), wanted,
                                         actions ? actions->actionNames().join(QStringLiteral(", ")) : QString())),
                     __FILE__, __LINE__);
        return;
    }
    actions->doAction(wanted);
}

} // namespace testsupport
