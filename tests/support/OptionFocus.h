#pragma once

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QList>
#include <QString>
#include <QTest>

#include <algorithm>

namespace testsupport {

/// Presses a key sequence written as words ("Shift+Tab Down Tab"), each on the control
/// that has the focus then, as a keyboard user does. After every key, `afterEachKey`
/// runs with the key's name.
template <typename Check>
void pressKeys(const QString& keys, Check&& afterEachKey)
{
    for (const QString& name : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QKeySequence sequence = QKeySequence::fromString(name);
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(focus && !sequence.isEmpty(), qPrintable(name));
        const QKeyCombination combination = sequence[0];
        QTest::keyClick(focus, combination.key(), combination.keyboardModifiers());
        afterEachKey(name);
    }
}

/// Where the focus and the choice among `options` disagree as an assistive tool sees them
/// (empty when they agree): once an option is chosen, the option with the focus must be the
/// chosen one, and the accessible states of the options must say which that is.
inline QString focusAndChoiceDisagree(QWidget* window, const QList<QAbstractButton*>& options)
{
    QAccessibleInterface* focused = QAccessible::queryAccessibleInterface(window)->focusChild();
    const bool anyChosen = std::any_of(options.cbegin(), options.cend(),
                                       [](const QAbstractButton* option) { return option->isChecked(); });
    QStringList problems;
    for (QAbstractButton* option : options) {
        const QAccessible::State state = QAccessible::queryAccessibleInterface(option)->state();
        const bool hasFocus = focused && focused->object() == option;
        if (state.checked != option->isChecked())
            problems << option->objectName() + QStringLiteral(": accessible checked state differs");
        if (hasFocus && !state.focused)
            problems << option->objectName() + QStringLiteral(": the focus child is not focused");
        if (hasFocus && anyChosen && !option->isChecked())
            problems << option->objectName() + QStringLiteral(": has the focus but is not chosen");
    }
    return problems.join(QStringLiteral("; "));
}

} // namespace testsupport
