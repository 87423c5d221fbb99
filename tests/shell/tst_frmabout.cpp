/*
 * Checks the About box against fakes: init builds a fresh WindowFixture and an frmAbout over its
 * context for every test function, and cleanup deletes the box before the fixture, requires that
 * no expected message box is still pending and that no window is left open. The tests cover the
 * shown texts and buttons, closing by click or key, starting a system-information tool listed in
 * the fake desktop's PATH table, the message shown when no tool starts, and GetKeyValue answering
 * a known key from that same table. The fake desktop only records each start request in started,
 * and message boxes are answered from what expect() queued.
 */
#include "shell/frmAbout.h"
#include "shell/SystemInfoLookup.h"
#include "support/FakeServices.h"
#include "support/WindowFixture.h"
#include "support/TestMain.h"
#include "support/UserInput.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace testsupport;

namespace {
// Compared whole against the box text, so any change of wording breaks
// systemInfoExplainsWhenItCannot.
const QString Unavailable = QStringLiteral("System Information Is Unavailable At This Time");
}

class TestFrmAbout : public QObject {
    Q_OBJECT

private:
    // Both pointers are made in init and deleted in cleanup, so each test function starts from
    // fresh fakes and a fresh box.
    WindowFixture* m_fx = nullptr;
    frmAbout* m_about = nullptr;

private Q_SLOTS:
    void init()
    {
        m_fx = new WindowFixture;
        m_about = new frmAbout(m_fx->context());
    }

    void cleanup()
    {
        // The box is deleted before the fixture whose context it was built on; the pending count
        // then catches a message box that was expected but never shown.
        delete m_about;
        QCOMPARE(m_fx->fakes.messageBoxes->pendingCount(), 0);
        delete m_fx;
        verifyNoWindowsLeft();
    }

    void showsTitleVersionNoticesAndContacts()
    {
        m_about->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_about));
        QCOMPARE(m_about->windowTitle(), QStringLiteral("TarVELO(TM) - About"));
        QCOMPARE(m_about->lblTitle()->text(), QStringLiteral("Tarvelo2"));
        QCOMPARE(m_about->lblVersion()->text(), QStringLiteral("Version 2.0.3"));
        // These labels are checked only to exist, be visible and hold more than 40 characters, so
        // their wording may change freely.
        for (const char* name : {"lblDescription", "Label1", "lblDisclaimer"}) {
            auto* label = m_about->findChild<QLabel*>(QLatin1String(name));
            QVERIFY2(label && label->isVisible() && label->text().size() > 40, name);
        }
        QVERIFY(m_about->findChild<QLabel*>(QStringLiteral("lblDisclaimer"))->text().contains(QStringLiteral("copy"),
                                                                                             Qt::CaseInsensitive));
        QVERIFY(!m_about->findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());

        QPlainTextEdit* text1 = m_about->Text1();
        QVERIFY(text1->isReadOnly());
        const QStringList lines = text1->toPlainText().split(QLatin1Char('\n'));
        // Exactly three lines: a web address, an e-mail address (it holds an @) and a phone line.
        QCOMPARE(lines.size(), 3);
        QVERIFY(lines.at(0).contains(QStringLiteral("www.tarvelo2.com.au")));
        QVERIFY(lines.at(1).contains(QLatin1Char('@')));
        QVERIFY(lines.at(2).startsWith(QStringLiteral("Phone: ")));

        QCOMPARE(m_about->cmdOK()->text(), QStringLiteral("&OK"));
        QCOMPARE(m_about->cmdOK()->accessibleName(), QStringLiteral("OK"));
        // Being the default button is what lets Enter close the box in
        // okEnterAndEscapeCloseTheBox.
        QVERIFY(m_about->cmdOK()->isDefault());
        QCOMPARE(m_about->cmdSysInfo()->text(), QStringLiteral("&System Info..."));
        QCOMPARE(m_about->cmdSysInfo()->accessibleName(), QStringLiteral("System Info..."));
    }

    void okEnterAndEscapeCloseTheBox_data()
    {
        // Key 0 is not a real key here; it selects a mouse click on OK instead.
        QTest::addColumn<int>("key"); // 0: a click on OK
        QTest::newRow("click") << 0;
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("escape") << int(Qt::Key_Escape);
        QTest::newRow("alt+o") << int(Qt::Key_O);
    }

    void okEnterAndEscapeCloseTheBox()
    {
        QFETCH(int, key);
        m_about->show();
        // Active, not only exposed, so that the key clicks are delivered to this window.
        QVERIFY(QTest::qWaitForWindowActive(m_about));
        if (key == 0)
            userClick(m_about->cmdOK());
        else if (key == Qt::Key_O)
            QTest::keyClick(m_about, Qt::Key_O, Qt::AltModifier); // the access key
        else
            QTest::keyClick(m_about, Qt::Key(key));
        // Polled, so a close that arrives through the event loop after the key or click still
        // counts.
        QTRY_VERIFY(!m_about->isVisible());
        // Closing asks nothing: no message box may have been answered.
        QVERIFY(m_fx->fakes.messageBoxes->answered().isEmpty());
    }

    // By its access key, or by Enter once the focus is on it: Enter presses the focused
    // button, not the box's default OK.
    void systemInfoStartsTheToolFoundOnPath_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("alt+s") << int(Qt::Key_S);
        QTest::newRow("enter on the focused button") << int(Qt::Key_Return);
        QTest::newRow("keypad enter on the focused button") << int(Qt::Key_Enter);
    }

    void systemInfoStartsTheToolFoundOnPath()
    {
        QFETCH(int, key);
        // Only this entry is in the fake PATH table, so the started command has to be this full
        // path.
        m_fx->fakes.desktop->programsOnPath.insert(QStringLiteral("kinfocenter"), QStringLiteral("/usr/bin/kinfocenter"));
        m_about->show();
        QVERIFY(QTest::qWaitForWindowActive(m_about));
        if (key == Qt::Key_S) {
            QTest::keyClick(m_about, Qt::Key_S, Qt::AltModifier);
        } else {
            m_about->cmdSysInfo()->setFocus(Qt::TabFocusReason);
            QTest::keyClick(m_about->cmdSysInfo(), Qt::Key(key));
        }
        // The recorded command is the whole argument list: the path alone, with no arguments.
        QTRY_COMPARE(m_fx->fakes.desktop->started.size(), 1);
        QCOMPARE(m_fx->fakes.desktop->started.first(), QStringList{QStringLiteral("/usr/bin/kinfocenter")});
        QVERIFY(m_fx->fakes.messageBoxes->answered().isEmpty());
        QVERIFY(m_about->isVisible()); // the box stays open beside the tool
        m_about->hide();
    }

    void systemInfoExplainsWhenItCannot_data()
    {
        QTest::addColumn<bool>("onPath");
        QTest::newRow("no tool on PATH") << false;
        QTest::newRow("found but does not start") << true;
    }

    void systemInfoExplainsWhenItCannot()
    {
        QFETCH(bool, onPath);
        // With onPath the tool is found and one start is tried, which startSucceeds false makes
        // fail; without it nothing is tried; both cases must end in the same message.
        if (onPath)
            m_fx->fakes.desktop->programsOnPath.insert(QStringLiteral("hardinfo"), QStringLiteral("/usr/bin/hardinfo"));
        m_fx->fakes.desktop->startSucceeds = false;
        // An empty expected title matches the box's empty title, which stands for the
        // application's title.
        m_fx->fakes.messageBoxes->expect(QString(), MsgAnswer::Ok);
        m_about->StartSysInfo();
        // Worked: onPath true gives 1 recorded start attempt, false gives 0.
        QCOMPARE(m_fx->fakes.desktop->started.size(), onPath ? 1 : 0);
        const MessageBoxRequest& box = m_fx->fakes.messageBoxes->answered().at(0).request;
        QCOMPARE(box.text, Unavailable);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QVERIFY(box.title.isEmpty()); // the application's title
    }

    void getKeyValueReadsOnlyKnownKeys()
    {
        // The known key and value are answered from the fake PATH table: with hardinfo2 at
        // /opt/bin/hardinfo2, value must become that path.
        m_fx->fakes.desktop->programsOnPath.insert(QStringLiteral("hardinfo2"), QStringLiteral("/opt/bin/hardinfo2"));
        QString value = QStringLiteral("stale");
        QVERIFY(m_about->GetKeyValue(SystemInfoKeys::HKEY_LOCAL_MACHINE, SystemInfoKeys::MsInfoKey,
                                     SystemInfoKeys::MsInfoPathValue, value));
        QCOMPARE(value, QStringLiteral("/opt/bin/hardinfo2"));
        // An unknown key returns false and also empties value, even though it held "stale"
        // beforehand.
        value = QStringLiteral("stale");
        QVERIFY(!m_about->GetKeyValue(SystemInfoKeys::HKEY_LOCAL_MACHINE, QStringLiteral("SOFTWARE\\Nothing"),
                                      QStringLiteral("PATH"), value));
        QVERIFY(value.isEmpty());
    }
};

TARVELO_TEST_MAIN(TestFrmAbout)
#include "tst_frmabout.moc"
