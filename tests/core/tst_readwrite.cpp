/*
 * Tests for the settings-file reader and writer, the lookup of the system settings folder, the two
 * file-existence checks and the loader that fills a Settings from ctinit.ini. Each test builds its
 * files in a fresh TempHome and, for loader tests, points the loader at that folder through
 * TARVELO_SYSTEM_DIR with a ScopedEnv. Fake message boxes take their answers in advance through
 * expect, and the requests they answered are checked afterwards. Writer tests compare raw bytes
 * rather than going through the reader. The named-pipe tests check that neither reading nor
 * writing waits on, or writes into, something that is not a regular file.
 */
#include "core/FileAccess.h"
#include "core/ReadWrite.h"
#include "core/RunTimeError.h"
#include "support/FakeServices.h"
#include "support/ScopedEnv.h"
#include "support/ScopedFilePermissions.h"
#include "support/TempHome.h"
#include "support/CoreTestMain.h"
#include "support/Fifo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>


using namespace testsupport;

namespace {

// Gives the raw bytes of a file, or an empty array when it cannot be opened, so writer output is
// checked byte for byte without going through the reader under test.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString read(const QString& path, const QString& key)
{
    // ReadIniValue rewrites its section and key arguments in place (see
    // readerRewritesSectionAndKeyInPlace), so they are copied into modifiable locals and the
    // caller's key is left unchanged.
    QString section = QStringLiteral("CTINIT");
    QString name = key;
    return ReadIniValue(path, section, name);
}

} // namespace

// Each slot is one Qt Test case; a slot ending in _data supplies the rows for the slot of the same
// name, which runs once per row.
class TestReadWrite : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // The rows fix the line rules. The section header and key match without regard to case. A line
    // counts only when it begins with the key followed directly by '=', so " home_path=" and
    // "home_path = " both read empty, and "audio_old=" is not "audio". Any line holding a bracket
    // ends the section, including "note=[x]". The first match wins. The value is everything after
    // the first '=', blanks and case included. A missing key and a line that does not count both
    // read as an empty string.
    void readsValuesByTheFileRules_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        QTest::newRow("section and key ignore case, value keeps its case")
            << QByteArray("[CtInit]\r\nHOME_PATH=C:\\Study\r\n") << "home_path" << "C:\\Study";
        QTest::newRow("key asked in another case")
            << QByteArray("[CTINIT]\r\nhome_path=/srv/Study\r\n") << "Home_Path" << "/srv/Study";
        QTest::newRow("blanks around the equals sign are not a value line")
            << QByteArray("[CTINIT]\r\nhome_path = C:\\Study\r\n") << "home_path" << "";
        QTest::newRow("blank before the key is not a value line")
            << QByteArray("[CTINIT]\r\n home_path=C:\\Study\r\n") << "home_path" << "";
        QTest::newRow("first of two lines wins")
            << QByteArray("[CTINIT]\r\naudio=true\r\naudio=false\r\n") << "audio" << "true";
        QTest::newRow("value before any section is not read")
            << QByteArray("audio=true\r\n[CTINIT]\r\n") << "audio" << "";
        QTest::newRow("value in another section is not read")
            << QByteArray("[OTHER]\r\naudio=true\r\n[CTINIT]\r\npdfURL=x\r\n") << "audio" << "";
        QTest::newRow("a later section ends ours")
            << QByteArray("[CTINIT]\r\npdfURL=x\r\n[OTHER]\r\naudio=true\r\n") << "audio" << "";
        QTest::newRow("a line with a bracket ends the section")
            << QByteArray("[CTINIT]\r\nnote=[x]\r\naudio=true\r\n") << "audio" << "";
        QTest::newRow("section line with trailing blank is not the section")
            << QByteArray("[CTINIT] \r\naudio=true\r\n") << "audio" << "";
        QTest::newRow("linux line ends") << QByteArray("[CTINIT]\naudio=true\n") << "audio" << "true";
        QTest::newRow("value keeps blanks and case exactly")
            << QByteArray("[CTINIT]\r\naudio= True \r\n") << "audio" << " True ";
        QTest::newRow("value may hold an equals sign")
            << QByteArray("[CTINIT]\r\npdfURL=http://h/x?a=b\r\n") << "pdfURL" << "http://h/x?a=b";
        QTest::newRow("longer key with the same start is another key")
            << QByteArray("[CTINIT]\r\naudio_old=false\r\naudio=true\r\n") << "audio" << "true";
        QTest::newRow("missing key reads empty") << QByteArray("[CTINIT]\r\naudio=true\r\n") << "home_path" << "";
        QTest::newRow("no line end after the last line")
            << QByteArray("[CTINIT]\r\naudio=true") << "audio" << "true";
        QTest::newRow("utf-8 path") << QByteArray("[CTINIT]\nhome_path=/home/zoë/Tarvelo\n") << "home_path"
                                     << QString::fromUtf8("/home/zoë/Tarvelo");
    }

    void readsValuesByTheFileRules()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        // A new TempHome for every row, so no row sees another row's file.
        TempHome home;
        QCOMPARE(read(home.write(QStringLiteral("ctinit.ini"), content), key), expected);
    }

    // After the call the section "CtInit" has become "[ctinit]" and the key "AUDIO" has become
    // "audio". A caller that reuses these variables sees the rewritten text.
    void readerRewritesSectionAndKeyInPlace()
    {
        TempHome home;
        const QString path = home.write(QStringLiteral("ctinit.ini"), "[CTINIT]\r\nAudio=true\r\n");
        QString section = QStringLiteral("CtInit");
        QString key = QStringLiteral("AUDIO");
        QCOMPARE(ReadIniValue(path, section, key), QStringLiteral("true"));
        QCOMPARE(section, QStringLiteral("[ctinit]"));
        QCOMPARE(key, QStringLiteral("audio"));
    }

    void readerRaisesWhenTheFileCannotBeOpened()
    {
        TempHome home;
        // A folder named like a settings file exists but cannot be read as one, so it must raise
        // PathFileAccessError rather than read as empty.
        QDir(home.path()).mkdir(QStringLiteral("folder.ini"));
        try {
            read(home.filePath(QStringLiteral("folder.ini")), QStringLiteral("audio"));
            QFAIL("a folder was read as a settings file");
        } catch (const RunTimeError& error) {
            QCOMPARE(error.number(), ErrorNumber::PathFileAccessError);
        }
        // A missing file is not created by reading it.
        QVERIFY_THROWS_EXCEPTION(RunTimeError, read(home.filePath(QStringLiteral("none.ini")), QStringLiteral("audio")));
        // Opening for reading must not create the file as a side effect of the failed read.
        QVERIFY(!QFile::exists(home.filePath(QStringLiteral("none.ini"))));
    }

    void writerRefusesKeysAndValuesOf256Characters_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("value") << "home_path" << QString(256, QLatin1Char('v'));
        QTest::newRow("key") << QString(256, QLatin1Char('k')) << "x";
    }

    void writerRefusesKeysAndValuesOf256Characters()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        TempHome home;
        const QByteArray before("[CTINIT]\r\nhome_path=/old\r\n");
        const QString path = home.write(QStringLiteral("ctinit.ini"), before);
        FakeMessageBoxes boxes;
        // Queues one Ok answer for the single box the refusal is expected to raise.
        boxes.expect(QString(), MsgAnswer::Ok);
        QVERIFY(!WriteIniValue(path, QStringLiteral("CTINIT"), key, value, boxes));
        QCOMPARE(boxes.answered().size(), 1);
        QCOMPARE(boxes.answered()[0].request.text, QStringLiteral("Can't write more than 255 characters for key or value."));
        QCOMPARE(boxes.answered()[0].request.buttons, MsgButtons::Ok);
        // A refused write leaves the file exactly as it was, not truncated or half rewritten.
        QCOMPARE(readBytes(path), before);
    }

    // Replacing HOME_PATH rewrites the CTINIT home_path line using the key's case as passed, and
    // leaves [OTHER]'s home_path alone. The new pdfURL line goes after the section's last key
    // line, ahead of the blank line that stays before [OTHER]. The missing section [Extra] is
    // appended at the end of the file. The comment line and the blank line survive, and no message
    // box is raised for any of the three writes.
    void writerReplacesOrAddsAndKeepsOtherLines()
    {
        TempHome home;
        const QString path = home.write(QStringLiteral("ctinit.ini"),
                                        "; installed by hand\r\n[CTINIT]\r\nhome_path=/old\r\naudio=true\r\n\r\n"
                                        "[OTHER]\r\nhome_path=/keep\r\n");
        FakeMessageBoxes boxes;
        const QString longest(255, QLatin1Char('p'));
        QVERIFY(WriteIniValue(path, QStringLiteral("CTINIT"), QStringLiteral("HOME_PATH"), QStringLiteral("/new"), boxes));
        QVERIFY(WriteIniValue(path, QStringLiteral("CTINIT"), QStringLiteral("pdfURL"), longest, boxes));
        QVERIFY(WriteIniValue(path, QStringLiteral("Extra"), QStringLiteral("k"), QStringLiteral("v"), boxes));

        QCOMPARE(readBytes(path), QByteArray("; installed by hand\r\n[CTINIT]\r\nHOME_PATH=/new\r\naudio=true\r\npdfURL=")
                                      + longest.toLatin1()
                                      + QByteArray("\r\n\r\n[OTHER]\r\nhome_path=/keep\r\n[Extra]\r\nk=v\r\n"));
        QCOMPARE(read(path, QStringLiteral("home_path")), QStringLiteral("/new"));
        QCOMPARE(read(path, QStringLiteral("pdfURL")), longest);
        QVERIFY(boxes.answered().isEmpty());
    }

    void writerCreatesAMissingFile()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("new.ini"));
        FakeMessageBoxes boxes;
        QVERIFY(WriteIniValue(path, QStringLiteral("CTINIT"), QStringLiteral("audio"), QStringLiteral("false"), boxes));
        QCOMPARE(read(path, QStringLiteral("audio")), QStringLiteral("false"));
    }

    // GetSystemDir uses TARVELO_SYSTEM_DIR when it has a value, passing over an empty one. Next it
    // uses an absolute XDG_CONFIG_HOME plus "/tarvelo2". A relative or absent XDG_CONFIG_HOME
    // falls back to the home folder's .config/tarvelo2. Each ScopedEnv is scoped to a block so
    // that each case starts from the variables the previous one left.
    void systemFolderFollowsTheEnvironment()
    {
        {
            ScopedEnv system("TARVELO_SYSTEM_DIR", "/opt/tarvelo-settings");
            QCOMPARE(GetSystemDir(), QStringLiteral("/opt/tarvelo-settings"));
            QCOMPARE(SystemFilePath(QStringLiteral("ctinit.ini")), QStringLiteral("/opt/tarvelo-settings/ctinit.ini"));
        }
        ScopedEnv system("TARVELO_SYSTEM_DIR", "");
        {
            ScopedEnv config("XDG_CONFIG_HOME", "/srv/config");
            QCOMPARE(GetSystemDir(), QStringLiteral("/srv/config/tarvelo2"));
        }
        {
            ScopedEnv config("XDG_CONFIG_HOME", "relative/config");
            // The relative "relative/config" is ignored outright, not joined to the working
            // folder.
            QCOMPARE(GetSystemDir(), QDir::homePath() + QStringLiteral("/.config/tarvelo2"));
        }
        ScopedEnv config("XDG_CONFIG_HOME", QByteArray());
        QCOMPARE(GetSystemDir(), QDir::homePath() + QStringLiteral("/.config/tarvelo2"));
    }

    // DirFileExists is true only for a visible plain file: a dot file, a folder and a missing path
    // all give false. FsoFileExists also accepts the dot file.
    void fileExistenceTests()
    {
        TempHome home;
        const QString file = home.write(QStringLiteral("plain.txt"), "x");
        const QString hidden = home.write(QStringLiteral(".hidden"), "x");
        QDir(home.path()).mkdir(QStringLiteral("folder"));
        const QString folder = home.filePath(QStringLiteral("folder"));
        const QString missing = home.filePath(QStringLiteral("missing"));

        QVERIFY(DirFileExists(file));
        QVERIFY(!DirFileExists(hidden));
        QVERIFY(!DirFileExists(folder));
        QVERIFY(!DirFileExists(missing));
        QVERIFY(FsoFileExists(file));
        QVERIFY(FsoFileExists(hidden));
        QVERIFY(!FsoFileExists(missing));
    }

    void settingsLoaderReadsEveryKey()
    {
        TempHome settingsFolder;
        settingsFolder.write(QStringLiteral("ctinit.ini"),
                             "[CTINIT]\r\nhome_path=/srv/Tarvelo Home\r\naudio=false\r\npdfURL=http://127.0.0.1/b.pdf\r\n"
                             "content_password=Secret-1\r\nhistory_path=/media/stick/history.sqlite\r\n");
        // The loader finds ctinit.ini through the system folder, so the variable must be set
        // before INIinit runs.
        ScopedEnv system("TARVELO_SYSTEM_DIR", settingsFolder.path().toUtf8());
        FakeServices fakes;
        Settings settings;
        QVERIFY(INIinit(settings, fakes.services()));
        QCOMPARE(settings.history_path, QStringLiteral("/media/stick/history.sqlite"));
        // The blank inside "/srv/Tarvelo Home" is kept, as the value is taken whole after '='.
        QCOMPARE(settings.home_path, QStringLiteral("/srv/Tarvelo Home"));
        QCOMPARE(settings.audio, QStringLiteral("false"));
        QCOMPARE(settings.pdfURL, QStringLiteral("http://127.0.0.1/b.pdf"));
        QCOMPARE(settings.content_password, QStringLiteral("Secret-1"));
        QVERIFY(fakes.messageBoxes->answered().isEmpty());
    }

    // The reading-aloud values: each understood value is taken, a missing one keeps its
    // default silently, and a value not understood is named in one plain message while
    // its default is used.
    void settingsLoaderChecksTheReadingAloudValues_data()
    {
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<QString>("voice");
        QTest::addColumn<double>("rate");
        QTest::addColumn<bool>("preferVoice");
        QTest::addColumn<QStringList>("named");

        // Named for the default rate, which every refused or absent rate must leave in place.
        const double slower = Settings::DefaultSpeechRate;
        QTest::newRow("none given") << QByteArray() << "" << slower << false << QStringList();
        QTest::newRow("all given") << QByteArray("voice=slt\r\nspeech_rate=0.5\r\nprefer_voice=true\r\n")
                                   << "slt" << 0.5 << true << QStringList();
        // -1 is accepted while 1.5 and 2 are refused, so the accepted rates run at least from -1
        // up to something below 1.5.
        QTest::newRow("the ends of the rate") << QByteArray("speech_rate=-1\r\nprefer_voice=false\r\n") << ""
                                             << -1.0 << false << QStringList();
        QTest::newRow("rate too fast") << QByteArray("speech_rate=1.5\r\n") << "" << slower << false
                                       << QStringList{"speech_rate=1.5"};
        QTest::newRow("rate in words") << QByteArray("speech_rate=slow\r\n") << "" << slower << false
                                       << QStringList{"speech_rate=slow"};
        // A comma as the decimal sign is refused, so the rate is not read with a locale's number
        // format.
        QTest::newRow("rate with a comma") << QByteArray("speech_rate=-0,5\r\n") << "" << slower << false
                                           << QStringList{"speech_rate=-0,5"};
        QTest::newRow("rate not a number") << QByteArray("speech_rate=nan\r\n") << "" << slower << false
                                           << QStringList{"speech_rate=nan"};
        // Only the exact lowercase spelling of prefer_voice is understood; "True" and "yes" are
        // refused.
        QTest::newRow("prefer_voice in capitals") << QByteArray("prefer_voice=True\r\n") << "" << slower << false
                                                  << QStringList{"prefer_voice=True"};
        QTest::newRow("both not understood") << QByteArray("speech_rate=2\r\nprefer_voice=yes\r\nvoice=kal16\r\n")
                                             << "kal16" << slower << false
                                             << QStringList{"speech_rate=2", "prefer_voice=yes"};
    }

    void settingsLoaderChecksTheReadingAloudValues()
    {
        QFETCH(QByteArray, lines);
        QFETCH(QString, voice);
        QFETCH(double, rate);
        QFETCH(bool, preferVoice);
        QFETCH(QStringList, named);

        TempHome settingsFolder;
        settingsFolder.write(QStringLiteral("ctinit.ini"), "[CTINIT]\r\nhome_path=/srv/home\r\n" + lines);
        ScopedEnv system("TARVELO_SYSTEM_DIR", settingsFolder.path().toUtf8());
        FakeServices fakes;
        if (!named.isEmpty())
            fakes.messageBoxes->expect(QStringLiteral("Information - Setting not understood"), MsgAnswer::Ok);
        Settings settings;
        QVERIFY(INIinit(settings, fakes.services()));
        QCOMPARE(settings.voice, voice);
        QCOMPARE(settings.speech_rate, rate);
        QCOMPARE(settings.prefer_voice, preferVoice);
        QCOMPARE(fakes.messageBoxes->answered().size(), named.isEmpty() ? 0 : 1);
        if (!named.isEmpty()) {
            const QString text = fakes.messageBoxes->answered().first().request.text;
            // The one message must quote each refused line as key=value, so that every bad setting
            // is named in a single box rather than one box each.
            for (const QString& value : named)
                QVERIFY2(text.contains(value), qPrintable(text));
            // speech_rate must appear in the text exactly when the rate was refused, so a refused
            // prefer_voice alone does not drag the rate into the message.
            QCOMPARE(text.contains(QStringLiteral("speech_rate=")), named.join(u' ').contains(QStringLiteral("speech_rate=")));
        }
        // Refusing a reading-aloud value does not stop the other keys from loading.
        QCOMPARE(settings.home_path, QStringLiteral("/srv/home"));
    }

    void settingsLoaderReportsAMissingFile()
    {
        TempHome settingsFolder;
        ScopedEnv system("TARVELO_SYSTEM_DIR", settingsFolder.path().toUtf8());
        FakeServices fakes;
        fakes.messageBoxes->expect(QStringLiteral("Warning - Critical File NOT Found"), MsgAnswer::Ok);
        Settings settings;
        // A missing file makes INIinit return false after its single warning, so the caller can
        // stop.
        QVERIFY(!INIinit(settings, fakes.services()));
        const MessageBoxRequest& box = fakes.messageBoxes->answered().at(0).request;
        // The text of the message, then the file it looked for on a line of its own.
        QCOMPARE(box.text, QStringLiteral("Cannot find a critical system file to open this program! \r\nProgram will be aborted"
                                          "\r\nFile: ")
                               + settingsFolder.filePath(QStringLiteral("ctinit.ini")));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        QCOMPARE(fakes.messageBoxes->answered().size(), 1);
    }

    void settingsLoaderReportsAnUnreadableFile()
    {
        // Permission bits do not stop every user from reading (a superuser, for one), so the test
        // is skipped where removing them would not make the file unreadable.
        ScopedFilePermissionsApply permissionsApply;
        if (!permissionsApply.applies())
            QSKIP("file permissions cannot be made to apply to this user here");
        TempHome settingsFolder;
        const QString path = settingsFolder.write(QStringLiteral("ctinit.ini"), "[CTINIT]\r\naudio=true\r\n");
        // No permission bits at all, so opening the file for reading fails while it still exists.
        QFile::setPermissions(path, QFileDevice::Permissions());
        ScopedEnv system("TARVELO_SYSTEM_DIR", settingsFolder.path().toUtf8());
        FakeServices fakes;
        // The first box is answered Ignore and the second Ok; a pending count of zero shows both
        // were raised in that order.
        fakes.messageBoxes->expect(QStringLiteral("Error 70 in INIinit"), MsgAnswer::Ignore);
        fakes.messageBoxes->expect(QStringLiteral("Warning!"), MsgAnswer::Ok);
        Settings settings;
        QVERIFY(!INIinit(settings, fakes.services()));
        QCOMPARE(fakes.messageBoxes->pendingCount(), 0);
        QVERIFY(fakes.messageBoxes->answered().at(0).request.text.endsWith(QStringLiteral("\r\nFile: ") + path));
    }

    // Opening a named pipe for reading waits until a writer appears, so the reader must refuse the
    // pipe instead of opening it. number starts at 0, so if nothing is raised the comparison
    // fails.
    void settingsFileIsReadOnlyWhenItIsARegularFile()
    {
        TempHome settingsFolder;
        const QString path = settingsFolder.filePath(QStringLiteral("ctinit.ini"));
        if (!makeFifo(path))
            QSKIP("no named pipes on this file system");
        int number = 0;
        QVERIFY(finishesWithoutBlocking(path, [&] {
            try {
                read(path, QStringLiteral("home_path"));
            } catch (const RunTimeError& error) {
                number = error.number();
            }
        }));
        QCOMPARE(number, ErrorNumber::PathFileAccessError);
    }

    void settingsFileIsReadUpToOneMebibyte()
    {
        TempHome settingsFolder;
        ScopedEnv system("TARVELO_SYSTEM_DIR", settingsFolder.path().toUtf8());
        // The trailing ';' begins a comment line that the 'x' padding fills until the file is
        // exactly 1 << 20 = 1048576 bytes, the largest size accepted.
        QByteArray content("[CTINIT]\r\nhome_path=/srv/home\r\n;");
        content += QByteArray((1 << 20) - content.size(), 'x');
        const QString path = settingsFolder.write(QStringLiteral("ctinit.ini"), content);
        {
            FakeServices fakes;
            Settings settings;
            QVERIFY(INIinit(settings, fakes.services()));
            QCOMPARE(settings.home_path, QStringLiteral("/srv/home"));
        }
        // One byte over the limit is refused outright.
        settingsFolder.write(QStringLiteral("ctinit.ini"), content + 'x');
        FakeServices fakes;
        fakes.messageBoxes->expect(QStringLiteral("Error 7 in INIinit"), MsgAnswer::Ignore);
        fakes.messageBoxes->expect(QStringLiteral("Warning!"), MsgAnswer::Ok);
        Settings settings;
        QVERIFY(!INIinit(settings, fakes.services()));
        // Nothing from an oversized file is taken, not even the home_path on its first lines.
        QVERIFY(settings.home_path.isEmpty());
        QVERIFY(fakes.messageBoxes->answered().at(0).request.text.endsWith(
            QStringLiteral("\r\nFile: ") + path + QStringLiteral(" (larger than 1 MiB, too large for a settings file)")));
    }

    void writerKeepsUntouchedLinesByteForByte()
    {
        TempHome home;
        // A Latin-1 path, a lone LF, a lone CR and a last line without any line end.
        const QByteArray before("; Caf\xe9\r\n[CTINIT]\r\nhome_path=/srv/Caf\xe9 \xff\r\naudio=true\n[OTHER]\rnote=\xe9t\xe9");
        const QString path = home.write(QStringLiteral("ctinit.ini"), before);
        FakeServices fakes;
        // Only the audio line's value changes; the lone LF that ended it is kept, as are the bytes
        // 0xE9 and 0xFF elsewhere in the file.
        QVERIFY(WriteIniValue(path, QStringLiteral("CTINIT"), QStringLiteral("audio"), QStringLiteral("false"),
                              *fakes.messageBoxes));
        QCOMPARE(readBytes(path),
                 QByteArray("; Caf\xe9\r\n[CTINIT]\r\nhome_path=/srv/Caf\xe9 \xff\r\naudio=false\n[OTHER]\rnote=\xe9t\xe9"));
        // [OTHER]'s last line had no line end, so CRLF is added to it before the new line, which
        // itself ends in CRLF. The lone CR after the [OTHER] header stays as it was.
        QVERIFY(WriteIniValue(path, QStringLiteral("OTHER"), QStringLiteral("added"), QStringLiteral("1"),
                              *fakes.messageBoxes));
        QCOMPARE(readBytes(path), QByteArray("; Caf\xe9\r\n[CTINIT]\r\nhome_path=/srv/Caf\xe9 \xff\r\naudio=false\n"
                                             "[OTHER]\rnote=\xe9t\xe9\r\nadded=1\r\n"));
    }

    void writingIsAllowedOnlyOverARegularFile()
    {
        TempHome home;
        const QString fifo = home.filePath(QStringLiteral("pipe"));
        if (!makeFifo(fifo))
            QSKIP("no named pipes on this file system");
        // A named pipe, a folder and a device are all refused. Only an existing regular file or a
        // path where nothing exists yet may be written.
        QVERIFY(!isRegularFileOrMissing(fifo));
        QVERIFY(!isRegularFileOrMissing(home.path()));
        QVERIFY(!isRegularFileOrMissing(QStringLiteral("/dev/null")));
        QVERIFY(isRegularFileOrMissing(home.write(QStringLiteral("result.txt"), "x")));
        QVERIFY(isRegularFileOrMissing(home.filePath(QStringLiteral("missing.txt"))));
    }

    void writerLeavesWhatIsNotARegularFileAlone()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("ctinit.ini"));
        if (!makeFifo(path))
            QSKIP("no named pipes on this file system");
        FakeServices fakes;
        bool written = true;
        // Writing must return false without opening the pipe, which would wait for a reader.
        QVERIFY(finishesWithoutBlocking(path, [&] {
            written = WriteIniValue(path, QStringLiteral("CTINIT"), QStringLiteral("audio"), QStringLiteral("false"),
                                    *fakes.messageBoxes);
        }));
        QVERIFY(!written);
        // The pipe is not replaced by a regular file.
        QVERIFY(!QFileInfo(path).isFile());
    }
};

TARVELO_CORE_TEST_MAIN(TestReadWrite)
#include "tst_readwrite.moc"
