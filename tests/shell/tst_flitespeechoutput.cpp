// The offline voice for real: the flite program makes the wave, the program's sound
// output plays it into the null sink of a private PulseAudio server.

#include "shell/FliteSpeechOutput.h"
#include "shell/QtSoundOutput.h"
#include "support/PrivateSoundServer.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using testsupport::PrivateSoundServer;

namespace {
const QString Sentence = QStringLiteral("Canberra is the capital city of Australia.");
} // namespace

class TestFliteSpeechOutput : public QObject {
    Q_OBJECT

private:
    PrivateSoundServer m_server;

private Q_SLOTS:
    void initTestCase()
    {
        // The only reasons to skip: the machine cannot run a sound server, or flite is not
        // installed. Either way the real voice was not checked.
        if (!m_server.start())
            QSKIP(qPrintable(QStringLiteral("No PulseAudio server could be started for this test, so the real "
                                            "voice was NOT checked: ")
                             + m_server.whyNot));
        if (FliteSpeechOutput::findProgram().isEmpty())
            QSKIP("The flite program is not installed (Debian package flite), so the real voice was NOT checked");
    }

    void cleanupTestCase() { m_server.stop(); }

    void cleanup() { testsupport::verifyNoWindowsLeft(); }

    // A short sentence is made into a wave, heard on the sink, and the voice is ready again.
    void speaksASentenceAndComesBackReady()
    {
        auto sound = std::make_shared<QtSoundOutput>();
        FliteSpeechOutput speech(sound);
        QList<SpeechState> seen;
        connect(&speech, &FliteSpeechOutput::stateChanged, this, [&seen](SpeechState state) { seen << state; });
        QVERIFY(speech.available());
        speech.configure(QString(), -0.2);

        speech.say(Sentence);
        QCOMPARE(speech.state(), SpeechState::Speaking);
        const QStringList waves = speech.waveFiles();
        QCOMPARE(waves.size(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(sound->isPlaying(), 20000);
        QCOMPARE(sound->currentFile(), waves.first());
        QVERIFY(QFile(waves.first()).size() > 10000);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.streamsPlaying(), 1, 10000);
        QTRY_COMPARE_WITH_TIMEOUT(speech.state(), SpeechState::Ready, 30000);
        QCOMPARE(seen, (QList<SpeechState>{SpeechState::Speaking, SpeechState::Ready}));
        // Heard and gone: nothing is left in the private folder.
        QTRY_VERIFY_WITH_TIMEOUT(!QFile::exists(waves.first()), 10000);
    }

    // A long text is heard part after part; a wave that starts cuts the voice off, and
    // the next text read is heard again.
    void aLongTextPlaysInTurnAndIsCutOffByAWave()
    {
        auto sound = std::make_shared<QtSoundOutput>();
        FliteSpeechOutput speech(sound);
        const QString text = Sentence + QStringLiteral(" The people elect the parliament. Parliament makes the laws.");
        speech.say(text);
        const QStringList waves = speech.waveFiles();
        QCOMPARE(waves.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(sound->isPlaying(), 20000);
        QCOMPARE(sound->currentFile(), waves.at(0));
        // The second part follows by itself once the first has been heard.
        QTRY_COMPARE_WITH_TIMEOUT(sound->currentFile(), waves.at(1), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(sound->isPlaying(), 10000);
        QCOMPARE(speech.state(), SpeechState::Speaking);

        // Another sound takes over: the voice is done, and says so.
        speech.stop();
        QCOMPARE(speech.state(), SpeechState::Ready);
        QTRY_COMPARE_WITH_TIMEOUT(m_server.streamsPlaying(), 0, 10000);

        // Pressed again and again while it is still being made: only the last one is heard.
        for (int i = 0; i < 20; ++i)
            speech.say(i % 2 ? text : Sentence);
        const QStringList last = speech.waveFiles();
        QTRY_VERIFY_WITH_TIMEOUT(sound->isPlaying(), 20000);
        QCOMPARE(sound->currentFile(), last.at(0));
        QTRY_COMPARE_WITH_TIMEOUT(speech.state(), SpeechState::Ready, 60000);
    }

    // The text is handed to flite as it is: nothing in it is read as an option or by a shell.
    void theTextIsOnlyEverText()
    {
        auto sound = std::make_shared<QtSoundOutput>();
        FliteSpeechOutput speech(sound);
        const QString marker = QDir::temp().filePath(QStringLiteral("tarvelo-flite-marker"));
        QFile::remove(marker);
        speech.say(QStringLiteral("-o /tmp/x.wav; touch %1 $(touch %1) `touch %1`").arg(marker));
        QTRY_COMPARE_WITH_TIMEOUT(speech.state(), SpeechState::Ready, 60000);
        QVERIFY(!QFile::exists(marker));
    }

    // Only the voices flite names are asked for; anything else keeps flite's own voice
    // (flite would take an unknown name as a voice file to load).
    void usesOnlyAVoiceFliteOffers()
    {
        auto sound = std::make_shared<QtSoundOutput>();
        FliteSpeechOutput speech(sound);
        // The list is read in the background from the start.
        QTRY_VERIFY_WITH_TIMEOUT(speech.voicesKnown(), 10000);
        const QStringList voices = speech.voiceNames();
        QVERIFY2(voices.contains(QStringLiteral("slt")), qPrintable(voices.join(u' ')));
        speech.configure(QStringLiteral("slt"), 0.0);
        QCOMPARE(speech.currentVoice(), QStringLiteral("slt"));
        speech.configure(QStringLiteral("/etc/passwd"), 0.0);
        QCOMPARE(speech.currentVoice(), QString());
        // Named by no setting, the clearer voice is used where flite has it.
        speech.configure(QString(), 0.0);
        QCOMPARE(speech.currentVoice(), QStringLiteral("slt"));
    }

    // Without the program the voice is simply not there.
    void withoutTheProgramNothingIsSaid()
    {
        auto sound = std::make_shared<QtSoundOutput>();
        FliteSpeechOutput speech(sound, QString());
        QVERIFY(!speech.available());
        speech.say(Sentence);
        QCOMPARE(speech.state(), SpeechState::Ready);
        QVERIFY(sound->currentFile().isEmpty());
    }
};

TARVELO_TEST_MAIN(TestFliteSpeechOutput)
#include "tst_flitespeechoutput.moc"
