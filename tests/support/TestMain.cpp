#include "TestMain.h"

#include <QLocale>
#include <QWidget>

namespace testsupport {

void prepareTestApplication(QApplication& app)
{
    app.setApplicationName(QStringLiteral("Tarvelo2"));
    app.setQuitOnLastWindowClosed(false);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia));
}

void verifyNoWindowsLeft()
{
    QStringList open;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible()) {
            open << (window->objectName().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                    : window->objectName());
            window->close();
        }
    }
    if (!open.isEmpty())
        QTest::qFail(qPrintable(QStringLiteral("Windows left open: ") + open.join(QStringLiteral(", "))),
                     __FILE__, __LINE__);
}

} // namespace testsupport
