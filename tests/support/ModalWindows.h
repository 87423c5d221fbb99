#pragma once

#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>

namespace testsupport {

/// Acts on the next modal window that opens, from inside its own event loop, the way a
/// user would answer it. "Next" means a modal window other than the one on top when this
/// is called, so an action may wait for a window that its own window opens. Actions run
/// in the order they were asked for.
///
/// The test fails, naming `what`, when no modal window appears within `timeoutMs` of the
/// event loop running, or when none has appeared by the end of the test function (see
/// verifyModalWindowsHandled). When the action fails the test and leaves the window
/// open, the window is hidden so the failure does not hang the test.
///
/// This is for the program's real modal windows (the explanation, the about box, a
/// review, a real message box in the message-box adapter's own tests). The program's own
/// questions go through FakeMessageBoxes instead: script them with expect().
void whenModalAppears(std::function<void(QWidget*)> act, const QString& what = QString(), int timeoutMs = 20000);

/// The same for a window of class T: any other modal window appearing first fails the
/// test, naming both, and is hidden.
template <typename T>
void whenModalAppears(std::function<void(T*)> act, int timeoutMs = 20000)
{
    const QString what = QString::fromLatin1(T::staticMetaObject.className());
    whenModalAppears(
        [act, what](QWidget* modal) {
            if (auto* window = qobject_cast<T*>(modal)) {
                act(window);
                return;
            }
            modal->hide();
            QTest::qFail(qPrintable(QStringLiteral("Expected a modal %1, but %2 \"%3\" appeared")
                                        .arg(what, QString::fromLatin1(modal->metaObject()->className()),
                                             modal->objectName())),
                         __FILE__, __LINE__);
        },
        what, timeoutMs);
}

/// Fails the current test for every action still waiting for its window, and drops them
/// so they cannot run in a later test. verifyNoWindowsLeft() calls it.
void verifyModalWindowsHandled();

} // namespace testsupport
