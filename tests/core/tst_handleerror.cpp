#include "core/HandleError.h"
#include "core/Services.h"
#include "support/FakeServices.h"
#include "support/CoreTestMain.h"

using namespace testsupport;

namespace {
const QString FileLines = QStringLiteral(
    "File error - either file/path not exist/not found!\r\n1) User can re-install software\r\n"
    "2) Contact Adminstrator and set priviledge\r\n3) Contact Tarvelo support");
const QString RunTimeLines = QStringLiteral("Run-time Error!\r\n1) Please contact support!");
const QString PermissionLines =
    QStringLiteral("Require Admin Priviledge to run the program!\r\n1) Contact administrator!\r\n2) Please contact support!");
const QString OtherLines = QStringLiteral("Other Unknown/not recognised error!\r\n1) Please contact support! ");
} // namespace

class TestHandleError : public QObject {
    Q_OBJECT

private Q_SLOTS:

    void explainsEachErrorClass_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");

        QTest::newRow("5 run-time") << 5 << "Loadfile" << "Error 5 in Loadfile" << RunTimeLines;
        QTest::newRow("9 run-time") << 9 << "LoadPDF" << "Error 9 in LoadPDF" << RunTimeLines;
        QTest::newRow("52 file") << 52 << "Main" << "Error 52 in Main" << FileLines;
        QTest::newRow("53 file") << 53 << "Loadfile" << "Error 53 in Loadfile" << FileLines;
        QTest::newRow("54 file") << 54 << "Main" << "Error 54 in Main" << FileLines;
        QTest::newRow("75 file") << 75 << "INIinit" << "Error 75 in INIinit" << FileLines;
        QTest::newRow("76 file") << 76 << "INIinit" << "Error 76 in INIinit" << FileLines;
        QTest::newRow("70 permission") << 70 << "INIinit" << "Error 70 in INIinit" << PermissionLines;
        QTest::newRow("13 other") << 13 << "LoadWav" << "Error 13 in LoadWav" << OtherLines;
        QTest::newRow("6 other") << 6 << "Loadfile" << "Error 6 in Loadfile" << OtherLines;
        QTest::newRow("0 other") << 0 << "Main" << "Error 0 in Main" << OtherLines;
        QTest::newRow("negative 16-bit") << -1 << "Main" << "Error -1 in Main" << OtherLines;
        // Beyond 16 bits the number cannot be classified like a small one, even when its
        // low bits would spell a known number (65589 = 65536 + 53).
        QTest::newRow("above 16 bits") << 65589 << "Main" << "Error 65589 in Main" << OtherLines;
        QTest::newRow("below 16 bits") << -70000 << "Main" << "Error -70000 in Main" << OtherLines;
    }

    void explainsEachErrorClass()
    {
        QFETCH(int, number);
        QFETCH(QString, label);
        QFETCH(QString, title);
        QFETCH(QString, text);

        FakeServices fakes;
        fakes.messageBoxes->expect(title, MsgAnswer::Ignore);
        fakes.messageBoxes->expect(QStringLiteral("Warning!"), MsgAnswer::Ok);
        HandleError(*fakes.messageBoxes, *fakes.programEnd, number, label);

        const MessageBoxRequest& box = fakes.messageBoxes->answered().at(0).request;
        QCOMPARE(box.text, text);
        QCOMPARE(box.buttons, MsgButtons::AbortRetryIgnore);
        QCOMPARE(box.icon, MsgIcon::Critical);
        QCOMPARE(fakes.messageBoxes->pendingCount(), 0);
    }

    void aFileFailureNamesTheFileBelowTheExplanation()
    {
        FakeServices fakes;
        fakes.messageBoxes->expect(QStringLiteral("Error 53 in Loadfile"), MsgAnswer::Ignore);
        fakes.messageBoxes->expect(QStringLiteral("Warning!"), MsgAnswer::Ok);
        HandleError(*fakes.messageBoxes, *fakes.programEnd, 53, QStringLiteral("Loadfile"),
                    QStringLiteral("/srv/home/testQ2.etf"));
        QCOMPARE(fakes.messageBoxes->answered().at(0).request.text,
                 FileLines + QStringLiteral("\r\nFile: /srv/home/testQ2.etf"));
    }

    void followsUpTheUsersChoice_data()
    {
        QTest::addColumn<MsgAnswer>("choice");
        QTest::addColumn<QString>("followUp");
        QTest::addColumn<bool>("ends");

        const QString web = makerWebAddress();
        QTest::newRow("retry") << MsgAnswer::Retry
                               << QStringLiteral("Retry fail! Some of the functions in this program will not operate "
                                                 "correctly!\r\n1) We suggest you to exit this program and "
                                                 "restart/reinstall the program\r\n2) Contact Manufacturer (")
                                      + web + QStringLiteral(")")
                               << false;
        QTest::newRow("ignore") << MsgAnswer::Ignore
                                << QStringLiteral("Some of the functions in this program will not operate correctly!\r\n"
                                                  "1) We suggest you to exit this program and restart/reinstall the "
                                                  "program\r\n2) Contact Manufacturer (")
                                       + web + QStringLiteral(")")
                                << false;
        QTest::newRow("abort") << MsgAnswer::Abort
                               << QStringLiteral("Program Abort! Please READ the below action!\r\n1) We suggest you to "
                                                 "exit this program and restart/reinstall the program\r\n2) Contact "
                                                 "Manufacturer for assistance (")
                                      + web + QStringLiteral(")")
                               << true;
    }

    void followsUpTheUsersChoice()
    {
        QFETCH(MsgAnswer, choice);
        QFETCH(QString, followUp);
        QFETCH(bool, ends);

        FakeServices fakes;
        fakes.messageBoxes->expect(QStringLiteral("Error 53 in Loadfile"), choice);
        fakes.messageBoxes->expect(QStringLiteral("Warning!"), MsgAnswer::Ok);
        HandleError(*fakes.messageBoxes, *fakes.programEnd, 53, QStringLiteral("Loadfile"));

        QCOMPARE(fakes.messageBoxes->answered().size(), 2);
        const MessageBoxRequest& box = fakes.messageBoxes->answered().at(1).request;
        QCOMPARE(box.text, followUp);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(box.icon, MsgIcon::None);
        QCOMPARE(fakes.programEnd->calls, ends ? 1 : 0);
        if (ends)
            QVERIFY(fakes.programEnd->exitCode.value() != 0);
    }

    void everyFailureIsReportedOnItsOwn()
    {
        FakeServices fakes;
        for (int i = 0; i < 2; ++i) {
            fakes.messageBoxes->expect(QStringLiteral("Error 9 in LoadPDF"), MsgAnswer::Retry);
            fakes.messageBoxes->expect(QStringLiteral("Warning!"), MsgAnswer::Ok);
            HandleError(*fakes.messageBoxes, *fakes.programEnd, 9, QStringLiteral("LoadPDF"));
        }
        QCOMPARE(fakes.messageBoxes->answered().size(), 4);
        QCOMPARE(fakes.programEnd->calls, 0);
    }
};

TARVELO_CORE_TEST_MAIN(TestHandleError)
#include "tst_handleerror.moc"
