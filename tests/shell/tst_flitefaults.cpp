// The offline voice when flite misbehaves or the program ends: a stand-in flite (a small
// shell script) hangs, writes garbage or runs long, and nothing of it may freeze a window,
// play, or outlive the program.
#include "core/BeforeProgramEnd.h"
#include "shell/FliteSpeechOutput.h"
#include "support/TestMain.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <csignal>

using namespace testsupport;

namespace {

// FAKE_FLITE_LIST: what `-lv` does (list, hang); FAKE_FLITE_MAKE: what a reading does
// (wave, garbage, hang). Every run writes its process id to FAKE_FLITE_PIDS.
const char* const FakeFlite = R"(#!/bin/sh
echo $$ >> "$FAKE_FLITE_PIDS"
if [ "$1" = "-lv" ]; then
  [ "$FAKE_FLITE_LIST" = hang ] && exec sleep 600
  echo "Voices available: kal awb rms slt"
  exit 0
fi
out=""
while [ $# -gt 0 ]; do [ "$1" = "-o" ] && out=$2; shift; done
case "$FAKE_FLITE_MAKE" in
  hang) exec sleep 600 ;;
  garbage) echo "not a sound at all" > "$out" ;;
  *) printf 'RIFF\044\0\0\0WAVEfmt \020\0\0\0\001\0\001\0\200\076\0\0\0\175\0\0\002\0\020\0data\004\0\0\0\0\0\0\0' > "$out" ;;
esac
)";

bool processRuns(qint64 pid)
{
    return pid > 0 && ::kill(pid_t(pid), 0) == 0;
}

} // namespace

class TestFliteFaults : public QObject {
    Q_OBJECT

private:
    TempHome m_folder;
    QString m_program;
    QString m_pids;

    QList<qint64> pidsStarted() const
    {
        QFile file(m_pids);
        QList<qint64> pids;
        if (file.open(QIODevice::ReadOnly))
            for (const QByteArray& line : file.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    pids << line.trimmed().toLongLong();
        return pids;
    }

    void setModes(const char* list, const char* make)
    {
        qputenv("FAKE_FLITE_LIST", list);
        qputenv("FAKE_FLITE_MAKE", make);
        QFile::remove(m_pids);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_program = m_folder.path() + QStringLiteral("/flite");
        QFile script(m_program);
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(FakeFlite);
        script.close();
        QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        m_pids = m_folder.path() + QStringLiteral("/pids");
        qputenv("FAKE_FLITE_PIDS", QFile::encodeName(m_pids));
    }

    void cleanup() { verifyNoWindowsLeft(); }

    // A long text is cut into parts flite can take, at sentence ends where there are some,
    // else at commas or spaces; nothing is lost and the first sentence comes on its own.
    void speakingParts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expectedParts");
        QTest::newRow("one sentence") << QStringLiteral("Canberra is the capital.") << 1;
        QTest::newRow("two sentences") << QStringLiteral("Canberra is the capital. It is in the ACT.") << 2;
        QTest::newRow("no stop, 100000 characters") << QStringLiteral("word ").repeated(20000) << 250;
        QTest::newRow("one unbroken word") << QString(1000, u'a') << 3;
        QTest::newRow("many sentences") << QStringLiteral("One two three four. ").repeated(100) << -1;
        QTest::newRow("blank") << QStringLiteral("   \n ") << 0;
    }
    void speakingParts()
    {
        QFETCH(QString, text);
        QFETCH(int, expectedParts);
        const QStringList parts = FliteSpeechOutput::speakingParts(text);
        if (expectedParts >= 0)
            QCOMPARE(parts.size(), expectedParts);
        for (const QString& part : parts)
            QVERIFY2(part.size() <= FliteSpeechOutput::MaxPartLength, qPrintable(part.left(40)));
        QString joined = parts.join(QString());
        joined.remove(u' ');
        QString whole = text.simplified();
        whole.remove(u' ');
        QCOMPARE(joined, whole);
        if (parts.size() > 1 && text.contains(QStringLiteral(". ")))
            for (const QString& part : parts)
                QVERIFY2(part.endsWith(u'.'), qPrintable(part));
    }

    // A flite that hangs while listing its voices holds up nothing: the reading waits
    // for the list in the background, then goes on with flite's own voice.
    void aHangingVoiceListFreezesNothing()
    {
        setModes("hang", "wave");
        auto sound = std::make_shared<QtSoundOutput>();
        FliteSpeechOutput speech(sound, m_program);
        speech.setTimeLimits(10000, 300);
        speech.say(QStringLiteral("Hello."));
        QCOMPARE(speech.state(), SpeechState::Speaking);
        QVERIFY(!speech.voicesKnown());
        QTRY_VERIFY(speech.voicesKnown());
        QCOMPARE(speech.voiceNames(), QStringList());
        QCOMPARE(speech.currentVoice(), QString());
        for (qint64 pid : pidsStarted().mid(0, 1))
            QTRY_VERIFY(!processRuns(pid));
    }

    // With the list in, the clearer voice is asked for when the settings name none.
    void theClearerVoiceIsTheDefault()
    {
        setModes("list", "wave");
        auto sound = std::make_shared<QtSoundOutput>();
        FliteSpeechOutput speech(sound, m_program);
        QTRY_VERIFY(speech.voicesKnown());
        QCOMPARE(speech.currentVoice(), QStringLiteral("slt"));
        speech.configure(QStringLiteral("kal"), 0.0);
        QCOMPARE(speech.currentVoice(), QStringLiteral("kal"));
        speech.configure(QStringLiteral("/etc/passwd"), 0.0);
        QCOMPARE(speech.currentVoice(), QString());
    }

    // A flite that hangs or writes something that is not a wave fails the reading,
    // plays nothing and leaves no flite running.
    void aFliteThatFailsEndsTheReading_data()
    {
        QTest::addColumn<QByteArray>("make");
        QTest::newRow("hangs") << QByteArray("hang");
        QTest::newRow("writes garbage") << QByteArray("garbage");
    }
    void aFliteThatFailsEndsTheReading()
    {
        QFETCH(QByteArray, make);
        setModes("list", make.constData());
        auto sound = std::make_shared<QtSoundOutput>();
        FliteSpeechOutput speech(sound, m_program);
        speech.setTimeLimits(300, 5000);
        QSignalSpy states(&speech, &FliteSpeechOutput::stateChanged);
        speech.say(QStringLiteral("Hello there."));
        QTRY_COMPARE(speech.state(), SpeechState::Failed);
        QVERIFY(sound->currentFile().isEmpty());
        for (qint64 pid : pidsStarted())
            QTRY_VERIFY(!processRuns(pid));
    }

    // The program's own end skips every destructor: the flite at work is ended and the
    // private folder removed all the same.
    void theProgramEndLeavesNoFliteAndNoFolder()
    {
        setModes("list", "hang");
        auto sound = std::make_shared<QtSoundOutput>();
        FliteSpeechOutput speech(sound, m_program);
        QTRY_VERIFY(speech.voicesKnown());
        speech.say(QStringLiteral("A long question that flite takes a long time to make."));
        QTRY_COMPARE(pidsStarted().size(), 2);
        const qint64 maker = pidsStarted().last();
        QVERIFY(processRuns(maker));
        const QString folder = QFileInfo(speech.waveFiles().first()).absolutePath();
        QVERIFY(QFileInfo(folder).isDir());

        BeforeProgramEnd::runAll();
        QTRY_VERIFY(!processRuns(maker));
        QVERIFY(!QFileInfo::exists(folder));
    }
};

TARVELO_TEST_MAIN(TestFliteFaults)
#include "tst_flitefaults.moc"
