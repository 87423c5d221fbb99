// The menu's Help and About buttons, through the program's own window directory.
#include "app/Application.h"
#include "core/ResultFileWriter.h"
#include "help/HelpFile.h"
#include "help/HelpText.h"
#include "help/frmHelp.h"
#include "practice/PracticeResult.h"
#include "sampletest/TestResult.h"
#include "shell/frmAbout.h"
#include "support/FakeServices.h"
#include "support/ModalWindows.h"
#include "support/TempHome.h"
#include "support/TestMain.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace testsupport;

class TestShowHelp : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    void helpOpensFromTheHomeFolderBesideTheMenu()
    {
        TempHome home;
        QVERIFY(QFile::copy(QStringLiteral(TARVELO_SAMPLE_HOME "/tarvelo2.chm"), home.filePath(QStringLiteral("tarvelo2.chm"))));
        WindowFixture fx;
        fx.settings.home_path = home.path();
        Application app(fx.fakes.services(), fx.tables, fx.settings, fx.state);
        app.showHelp();
        auto* help = qobject_cast<frmHelp*>(QApplication::activeWindow() ? QApplication::activeWindow() : nullptr);
        if (!help) {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* found = qobject_cast<frmHelp*>(window))
                    help = found;
        }
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QVERIFY(!help->isModal());
        QCOMPARE(help->filePath(), home.filePath(QStringLiteral("tarvelo2.chm")));
        QCOMPARE(help->currentPage(), QStringLiteral("welcome.html"));

        // A second press brings the same window forward, where the user left it.
        help->openPage({QStringLiteral("keyboard.html"), QString()});
        app.showHelp();
        QCOMPARE(help->currentPage(), QStringLiteral("keyboard.html"));
        QCOMPARE(fx.fakes.messageBoxes->answered().size(), 0);
        help->close();

        // Once the file is gone, the next press explains it and the program goes on.
        QVERIFY(QFile::remove(home.filePath(QStringLiteral("tarvelo2.chm"))));
        fx.fakes.messageBoxes->expect(QStringLiteral("Error - Help file not found"), MsgAnswer::Ok);
        app.showHelp();
        QCOMPARE(fx.fakes.messageBoxes->answered().size(), 1);
        QVERIFY(fx.fakes.messageBoxes->answered().at(0).request.text.contains(home.filePath(QStringLiteral("tarvelo2.chm"))));
        QVERIFY(!help->isVisible());
        QVERIFY(!fx.fakes.programEnd->exitCode);
    }

    void helpPagesDescribeTheProgramAsItIs()
    {
        const HelpFile::OpenResult opened = HelpFile::open(QStringLiteral(TARVELO_SAMPLE_HOME "/tarvelo2.chm"));
        QVERIFY(opened.file);
        const auto text = [&](const QString& page) {
            return extractHelpPageText(opened.file->read(page).value_or(QByteArray())).text;
        };

        // The result files: the example the page gives is the name the program writes.
        const QLocale before;
        QLocale::setDefault(QLocale(QStringLiteral("nl_BE"))); // writes 5 December 2026 as 5/12/2026
        const QDate day(2026, 12, 5);
        const QString shortDate = shortDateText(day);
        const QString practiceFile = practiceResultFileName(ResultFileWriter::datePart(day));
        const QString testFile = TestResult::FileStem + ResultFileWriter::datePart(day) + QStringLiteral(".txt");
        QLocale::setDefault(before);
        QCOMPARE(shortDate, QStringLiteral("5/12/2026"));
        const QString results = text(QStringLiteral("results.html"));
        QVERIFY(results.contains(QStringLiteral("5/12/2026")));
        QVERIFY2(results.contains(practiceFile), qPrintable(practiceFile));
        QVERIFY2(results.contains(QLatin1Char(' ') + testFile), qPrintable(testFile));

        // The keyboard page is made from the windows themselves: see tst_keyboardpage.


        // No page promises more than the program keeps.
        for (const HelpSearchHit& hit : opened.file->search(QStringLiteral("every")))
            QVERIFY2(!text(hit.page).contains(QStringLiteral("every button"), Qt::CaseInsensitive), qPrintable(hit.page));
    }

    void aboutIsModalOverItsParent()
    {
        WindowFixture fx;
        Application app(fx.fakes.services(), fx.tables, fx.settings, fx.state);
        QWidget* menu = app.mainMenu();
        menu->show();
        QVERIFY(QTest::qWaitForWindowExposed(menu));
        QString version;
        bool modal = false;
        QWidget* parent = nullptr;
        whenModalAppears<frmAbout>([&](frmAbout* about) {
            modal = about->isModal();
            parent = about->parentWidget();
            version = about->lblVersion()->text();
            userClick(about->cmdOK());
        });
        app.showAbout(menu);
        QCOMPARE(version, QStringLiteral("Version 2.0.3"));
        QVERIFY(modal);
        QCOMPARE(parent, menu);
        menu->hide();
    }
};

TARVELO_TEST_MAIN(TestShowHelp)
#include "tst_showhelp.moc"
