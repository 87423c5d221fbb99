/*
 * Sets up the shared test application and checks that no top-level window is left visible, both
 * after each test and after the whole run.
 */
#include "TestMain.h"

#include "ModalWindows.h"

#include <QLocale>
#include <QWidget>

namespace testsupport {

void prepareTestApplication(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Tarvelo2"));
    // Keeps the application from quitting when a test closes its last open window.
    app.setQuitOnLastWindowClosed(false);
    // Pins the locale so that number and date text in tests does not depend on the machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
}

namespace {
QStringList visibleWindowNames()
{
    QStringList open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            open << (window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                    : window->objectName());
    }
    return open;
}
} // namespace

int reportWindowsLeftAfterRun()
{
    const QStringList open = visibleWindowNames();
    if (!open.isEmpty())
        qCritical("FAIL: windows left open after the run: %s", qPrintable(open.join(QStringLiteral(", "))));
    return int(open.size());
}

void verifyNoWindowsLeft()
{
    verifyModalWindowsHandled();
    const QStringList open = visibleWindowNames();
    // Names are collected before hiding, because hidden windows would no longer be listed. Every
    // top-level window is hidden, including ones that were already invisible.
    for (QWidget* window : QApplication::topLevelWidgets())
        window->hide();
    if (!open.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("Windows left open: ") + open.join(QStringLiteral(", "))),
                     __FILE__, __LINE__);
}

} // namespace testsupport
