#include "app/Application.h"
#include "content/ContentTables.h"
#include "shell/SampleHomeOffer.h"
#include "shell/StartUp.h"
#include "support/ContentFixture.h"
#include "support/FakeServices.h"
#include "support/ScopedEnv.h"
#include "support/TempHome.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace testsupport;

namespace {

const QString CriticalTitle = QStringLiteral("Warning - Critical File NOT Found");

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// A first start from the package: no settings folder set, empty configuration and data
/// folders, and a sample home installed beside the program.
struct FirstStart {
    TempHome config;
    TempHome data;
    TempHome installed;
    ScopedEnv noSettingsFolder{"TARVELO_SYSTEM_DIR", QByteArray()};
    ScopedEnv configHome{"XDG_CONFIG_HOME", config.path().toUtf8()};
    ScopedEnv dataHome{"XDG_DATA_HOME", data.path().toUtf8()};
    FakeServices fakes;
    ContentTables tables;
    Settings settings;
    SessionState state;
    Application windows{fakes.services(), tables, settings, state};

    FirstStart() { writeSmallHome(installed); }

    QString settingsFile() const { return config.filePath(QStringLiteral("tarvelo2/ctinit.ini")); }
    QString copy() const { return data.filePath(QStringLiteral("tarvelo2/sample-home")); }

    bool start(const QString& installedHome)
    {
        StartUp startUp(windows.context(), tables, settings, nullptr);
        startUp.setInstalledSampleHome(installedHome);
        const bool running = startUp.Main();
        if (startUp.MainMenu())
            startUp.MainMenu()->hide();
        return running;
    }
};

} // namespace

class TestSampleHomeOffer : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    void yesCopiesTheSampleHomeWritesTheSettingsAndStarts()
    {
        FirstStart first;
        first.fakes.messageBoxes->expect(SampleHomeOffer::QuestionTitle, MsgAnswer::Yes);
        QVERIFY(first.start(first.installed.path()));

        const MessageBoxRequest& question = first.fakes.messageBoxes->answered().at(0).request;
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        QCOMPARE(question.icon, MsgIcon::Question);
        QCOMPARE(question.defaultButton, std::optional<MsgAnswer>(MsgAnswer::Yes));
        QVERIFY2(question.text.endsWith(QStringLiteral("\r\n") + first.copy()), qPrintable(question.text));
        QCOMPARE(first.fakes.messageBoxes->answered().size(), 1);

        // The program runs on the user's own copy, where result files can be written.
        QCOMPARE(first.settings.home_path, first.copy());
        QCOMPARE(first.settings.audio, QStringLiteral("true"));
        QCOMPARE(bytesOf(first.settingsFile()),
                 QByteArray("[CTINIT]\r\nhome_path=") + first.copy().toUtf8() + "\r\naudio=true\r\n");
        QVERIFY(!QFileInfo::exists(first.settingsFile() + QStringLiteral(".new")));
        QCOMPARE(first.tables.Questions.size(), 9);
        QCOMPARE(first.tables.AudioIndex.size(), 9);
        QVERIFY(!first.fakes.programEnd->exitCode);
        for (const QString& name : {QStringLiteral("testQ1.etf"), QStringLiteral("wavindx.etf"),
                                    QStringLiteral("Audio/q001a2.wav")}) {
            const QString copied = QDir(first.copy()).filePath(name);
            QCOMPARE(bytesOf(copied), bytesOf(first.installed.filePath(name)));
            QVERIFY2(QFileInfo(copied).permissions() & QFile::WriteOwner, qPrintable(copied));
        }
        QFile result(QDir(first.copy()).filePath(QStringLiteral("result13122026.txt")));
        QVERIFY(result.open(QIODevice::WriteOnly));
    }

    void installedFilesThatAreReadOnlyBecomeTheUsersOwn()
    {
        FirstStart first;
        const QString installedFile = first.installed.filePath(QStringLiteral("testQ2.etf"));
        QVERIFY(QFile::setPermissions(installedFile, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        first.fakes.messageBoxes->expect(SampleHomeOffer::QuestionTitle, MsgAnswer::Yes);
        QVERIFY(first.start(first.installed.path()));
        QVERIFY(QFileInfo(QDir(first.copy()).filePath(QStringLiteral("testQ2.etf"))).permissions() & QFile::WriteOwner);
    }

    // No is the user's choice: the program says calmly that it closes and how to come
    // back, and calls nothing missing.
    void noClosesCalmly()
    {
        FirstStart first;
        first.fakes.messageBoxes->expect(SampleHomeOffer::QuestionTitle, MsgAnswer::No);
        first.fakes.messageBoxes->expect(SampleHomeOffer::DeclinedTitle, MsgAnswer::Ok);
        QVERIFY(!first.start(first.installed.path()));

        QCOMPARE(first.fakes.messageBoxes->answered().size(), 2);
        const QString text = first.fakes.messageBoxes->answered().at(1).request.text;
        QVERIFY2(text.contains(QStringLiteral("Start Tarvelo2 again")), qPrintable(text));
        QCOMPARE(first.fakes.programEnd->exitCode, std::optional<int>(0));
        QVERIFY(!QFileInfo::exists(first.settingsFile()));
        QVERIFY(!QFileInfo::exists(first.copy()));
        QVERIFY(first.fakes.timers->pauses.isEmpty()); // no splash was shown
    }

    void noOfferWhereItDoesNotApply_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::newRow("settings folder set by TARVELO_SYSTEM_DIR") << "settings folder set";
        QTest::newRow("no sample home installed") << "not installed";
        QTest::newRow("no installed folder known") << "unknown";
        QTest::newRow("a broken link where the settings file belongs") << "broken link";
    }

    void noOfferWhereItDoesNotApply()
    {
        QFETCH(QString, situation);
        FirstStart first;
        TempHome settingsFolder;
        std::optional<ScopedEnv> systemDir;
        QString installed = first.installed.path();
        if (situation == QLatin1String("settings folder set"))
            systemDir.emplace("TARVELO_SYSTEM_DIR", settingsFolder.path().toUtf8());
        else if (situation == QLatin1String("not installed"))
            installed = first.installed.filePath(QStringLiteral("no-such-folder"));
        else if (situation == QLatin1String("unknown"))
            installed.clear();
        else {
            QVERIFY(QDir().mkpath(first.config.filePath(QStringLiteral("tarvelo2"))));
            QVERIFY(QFile::link(first.config.filePath(QStringLiteral("gone.ini")), first.settingsFile()));
        }
        first.fakes.messageBoxes->expect(CriticalTitle, MsgAnswer::Ok);
        QVERIFY(!first.start(installed));

        QCOMPARE(first.fakes.messageBoxes->answered().size(), 1);
        QCOMPARE(first.fakes.programEnd->exitCode, std::optional<int>(1));
        QVERIFY(!QFileInfo::exists(first.copy()));
        QVERIFY(!QFileInfo::exists(settingsFolder.filePath(QStringLiteral("ctinit.ini"))));
    }

    void anEarlierCopyKeepsTheUsersFiles()
    {
        FirstStart first;
        const QString results = first.data.write(QStringLiteral("tarvelo2/sample-home/prac_result13122026.txt"),
                                                 "Total Correct =  5 \r\n");
        first.installed.write(QStringLiteral("Australian_Citizenship_2009.pdf"), "the sample booklet");
        const QString booklet = first.data.write(QStringLiteral("tarvelo2/sample-home/Australian_Citizenship_2009.pdf"),
                                                 "a booklet the user fetched");
        first.fakes.messageBoxes->expect(SampleHomeOffer::QuestionTitle, MsgAnswer::Yes);
        QVERIFY(first.start(first.installed.path()));

        QCOMPARE(bytesOf(results), QByteArray("Total Correct =  5 \r\n"));
        QCOMPARE(bytesOf(booklet), QByteArray("a booklet the user fetched"));
        // What was missing from the copy is filled in.
        QCOMPARE(bytesOf(QDir(first.copy()).filePath(QStringLiteral("testQ1.etf"))),
                 bytesOf(first.installed.filePath(QStringLiteral("testQ1.etf"))));
        QCOMPARE(first.settings.home_path, first.copy());
    }

    // A home under a long home folder still gets its settings: the path is longer than a
    // single settings value may be written with, and is read back whole.
    void aHomePathOfMoreThan255CharactersIsKept()
    {
        FirstStart first;
        QString deep = first.data.path();
        while (deep.size() < 300)
            deep += QStringLiteral("/a-rather-long-folder-name");
        QVERIFY(QDir().mkpath(deep));
        ScopedEnv longDataHome{"XDG_DATA_HOME", deep.toUtf8()};
        first.fakes.messageBoxes->expect(SampleHomeOffer::QuestionTitle, MsgAnswer::Yes);
        QVERIFY(first.start(first.installed.path()));

        const QString copy = deep + QStringLiteral("/tarvelo2/sample-home");
        QVERIFY(copy.size() > 255);
        QCOMPARE(first.settings.home_path, copy);
        QCOMPARE(first.tables.Questions.size(), 9);
        QCOMPARE(first.fakes.messageBoxes->answered().size(), 1);
    }

    // An earlier copy that holds a damaged question file or recording (a copy cut off,
    // a disk fault) is put right; the user's own files stay as they are.
    void anEarlierCopyWithADamagedBankIsRepaired()
    {
        FirstStart first;
        const QString bank = first.data.write(QStringLiteral("tarvelo2/sample-home/testQ1.etf"), "cut off");
        const QString wave = first.data.write(QStringLiteral("tarvelo2/sample-home/Audio/q001a2.wav"), "RIFF");
        const QString rules = first.data.write(QStringLiteral("tarvelo2/sample-home/testrules.ini"), "; mine\r\n");
        first.fakes.messageBoxes->expect(SampleHomeOffer::QuestionTitle, MsgAnswer::Yes);
        QVERIFY(first.start(first.installed.path()));

        QCOMPARE(bytesOf(bank), bytesOf(first.installed.filePath(QStringLiteral("testQ1.etf"))));
        QCOMPARE(bytesOf(wave), bytesOf(first.installed.filePath(QStringLiteral("Audio/q001a2.wav"))));
        QCOMPARE(bytesOf(rules), QByteArray("; mine\r\n"));
        QCOMPARE(first.tables.Questions.size(), 9);
    }

    void aFailedSetUpIsExplainedThenTheMissingFileIsReported_data()
    {
        QTest::addColumn<QString>("blocked");
        QTest::addColumn<QString>("reason");
        QTest::newRow("data folder is a file") << "data" << "The folder cannot be made: ";
        QTest::newRow("configuration folder is a file") << "config" << "The settings file cannot be written: ";
    }

    void aFailedSetUpIsExplainedThenTheMissingFileIsReported()
    {
        QFETCH(QString, blocked);
        QFETCH(QString, reason);
        FirstStart first;
        // A file where a folder must be made: no user can write into it.
        const TempHome& parent = blocked == QLatin1String("data") ? first.data : first.config;
        parent.write(QStringLiteral("tarvelo2"), "not a folder");
        first.fakes.messageBoxes->expect(SampleHomeOffer::QuestionTitle, MsgAnswer::Yes);
        first.fakes.messageBoxes->expect(SampleHomeOffer::ProblemTitle, MsgAnswer::Ok);
        first.fakes.messageBoxes->expect(CriticalTitle, MsgAnswer::Ok);
        QVERIFY(!first.start(first.installed.path()));

        const MessageBoxRequest& problem = first.fakes.messageBoxes->answered().at(1).request;
        QVERIFY2(problem.text.contains(QStringLiteral("\r\n") + reason), qPrintable(problem.text));
        QCOMPARE(problem.icon, MsgIcon::Exclamation);
        QCOMPARE(first.fakes.messageBoxes->answered().size(), 3);
        QCOMPARE(first.fakes.programEnd->exitCode, std::optional<int>(1));
        QVERIFY(!QFileInfo(first.settingsFile()).isFile());
    }
};

TARVELO_TEST_MAIN(TestSampleHomeOffer)
#include "tst_samplehomeoffer.moc"
