// The whole road to "My Progress" and back in the program's own windows: the menu's
// button, the window the application makes, and Escape back to the menu.

#include "app/Application.h"
#include "progress/FrmProgress.h"
#include "shell/frmMain.h"
#include "support/FakeServices.h"
#include "support/TempHome.h"
#include "support/TestMain.h"
#include "support/UserInput.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace testsupport;

// Each run builds its own Application over fake services and settings pointed into a temporary
// home, then drives the windows as a user would.
class TestShowProgress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // QtTest calls cleanup after each test function; hiding the menu at the end of the test leaves
    // no window open for this check.
    void cleanup() { verifyNoWindowsLeft(); }

    void menuOpensMyProgressAndEscapeComesBack()
    {
        TempHome home;
        FakeServices fakes;
        ContentTables tables;
        Settings settings;
        settings.home_path = home.path();
        // The history file sits in a subfolder this test never creates, and the progress window is
        // then expected to show its no-history text.
        settings.history_path = home.filePath(QStringLiteral("none/history.sqlite"));
        SessionState state;
        Application app(fakes.services(), tables, settings, state);
        app.showMainMenu();
        auto* menu = static_cast<frmMain*>(app.mainMenu());
        QVERIFY(QTest::qWaitForWindowActive(menu));

        userClick(menu->cmdProgress());
        FrmProgress* progress = nullptr;
        // The application makes the progress window, not the test, so it is looked for among the
        // visible top-level widgets; if several match, the last one wins.
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* found = qobject_cast<FrmProgress*>(widget); found && found->isVisible())
                progress = found;
        }
        QVERIFY(progress);
        QVERIFY(!menu->isVisible());
        // Polls until reading ends before the label is checked, since reading may still run after
        // the window appears.
        QTRY_VERIFY(!progress->isReading());
        QCOMPARE(progress->lblNoHistory()->text(), FrmProgress::NoHistoryText);

        QVERIFY(QTest::qWaitForWindowActive(progress));
        QTest::keyClick(progress, Qt::Key_Escape);
        QVERIFY(!progress->isVisible());
        QVERIFY(menu->isVisible());
        menu->hide();
    }
};

TARVELO_TEST_MAIN(TestShowProgress)
#include "tst_showprogress.moc"
