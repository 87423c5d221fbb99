#include "core/PlayWave.h"
#include "core/ReadAloud.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "support/CoreTestMain.h"
#include "support/FakeServices.h"
#include "support/TempHome.h"

using namespace testsupport;

namespace {
const QString NoSoundTitle = QStringLiteral("Warning - No Sound!");
const QString Question = QStringLiteral("What is the capital city of Australia?");

Settings settingsWith(const QString& audio, bool preferVoice)
{
    Settings settings;
    settings.audio = audio;
    settings.prefer_voice = preferVoice;
    return settings;
}

QStringList boxTitles(const FakeServices& fakes)
{
    QStringList titles;
    for (const AnsweredBox& box : fakes.messageBoxes->answered())
        titles << box.request.title;
    return titles;
}
} // namespace

class TestReadAloud : public QObject {
    Q_OBJECT

private:
    TempHome m_home;
    QString m_wave;
    QString m_other;
    QString m_missing;

private Q_SLOTS:
    void initTestCase()
    {
        m_wave = m_home.write(QStringLiteral("Audio/q0001.wav"), QByteArray("RIFF"));
        m_other = m_home.write(QStringLiteral("Audio/a0001.wav"), QByteArray("RIFF"));
        m_missing = m_home.filePath(QStringLiteral("Audio/q0002.wav"));
    }

    // One row per situation a speaker button meets; "wave" names what the audio index
    // gives: a file that is there, one that is not, or nothing.
    void readsTheWaveOrTheText_data()
    {
        QTest::addColumn<QString>("wave");
        QTest::addColumn<bool>("indexLoaded");
        QTest::addColumn<QString>("audio");
        QTest::addColumn<bool>("preferVoice");
        QTest::addColumn<bool>("hasEngine");
        QTest::addColumn<bool>("expectWave");
        QTest::addColumn<bool>("expectVoice");
        QTest::addColumn<QStringList>("expectBoxes");

        const QStringList none;
        const QStringList noEngine{NoSpeechEngineTitle};
        QTest::newRow("wave present") << "present" << true << "true" << false << true << true << false << none;
        QTest::newRow("wave named but missing") << "missing" << true << "true" << false << true << false << true << none;
        QTest::newRow("no wave for this text") << "none" << true << "true" << false << true << false << true << none;
        QTest::newRow("index not loaded") << "present" << false << "" << false << true << false << true << none;
        QTest::newRow("audio off, button still reached")
            << "present" << false << "false" << false << true << false << true << none;
        QTest::newRow("audio setting in capitals") << "present" << true << "True" << false << true << false << true << none;
        QTest::newRow("prefer_voice over a wave") << "present" << true << "true" << true << true << false << true << none;
        QTest::newRow("no engine, wave present") << "present" << true << "true" << false << false << true << false << none;
        QTest::newRow("no engine, wave missing") << "missing" << true << "true" << false << false << false << false << noEngine;
        QTest::newRow("no engine, prefer_voice, wave present")
            << "present" << true << "true" << true << false << true << false << noEngine;
        QTest::newRow("no engine, index not loaded") << "present" << false << "" << false << false << false << false << noEngine;
    }

    void readsTheWaveOrTheText()
    {
        QFETCH(QString, wave);
        QFETCH(bool, indexLoaded);
        QFETCH(QString, audio);
        QFETCH(bool, preferVoice);
        QFETCH(bool, hasEngine);
        QFETCH(bool, expectWave);
        QFETCH(bool, expectVoice);
        QFETCH(QStringList, expectBoxes);

        FakeServices fakes;
        fakes.speech->hasEngine = hasEngine;
        for (const QString& title : expectBoxes)
            fakes.messageBoxes->expect(title, MsgAnswer::Ok);
        const QString path = wave == QLatin1String("present") ? m_wave
                             : wave == QLatin1String("missing") ? m_missing
                                                                : QString();

        readAloud(fakes.services(), settingsWith(audio, preferVoice), indexLoaded, path, Question);

        QCOMPARE(fakes.sound->played, expectWave ? QStringList{m_wave} : QStringList());
        QCOMPARE(fakes.speech->said, expectVoice ? QStringList{Question} : QStringList());
        QCOMPARE(boxTitles(fakes), expectBoxes);
        QCOMPARE(fakes.messageBoxes->pendingCount(), 0);
    }

    // The notice names the program to install and the next step, in plain words.
    void theMissingEngineNoticeSaysWhatToDo()
    {
        const QString text = noSpeechEngineText();
        QVERIFY(text.contains(QStringLiteral("\"flite\"")));
        QVERIFY(text.contains(QStringLiteral("sudo apt install flite")));
        QVERIFY(!text.contains(QStringLiteral("Waves")));
    }

    // Without an engine, a press that would do nothing at all says why every time; a
    // press whose recorded wave plays says nothing more once the user has been told.
    void theMissingEngineIsToldWheneverNothingCanBeHeard()
    {
        FakeServices fakes;
        fakes.speech->hasEngine = false;
        const Settings settings = settingsWith(QStringLiteral("true"), false);
        fakes.messageBoxes->expect(NoSpeechEngineTitle, MsgAnswer::Ok);
        fakes.messageBoxes->expect(NoSpeechEngineTitle, MsgAnswer::Ok);
        readAloud(fakes.services(), settings, true, m_missing, Question);
        readAloud(fakes.services(), settings, true, QString(), QStringLiteral("Canberra"));
        readAloud(fakes.services(), settings, true, m_wave, Question);
        QCOMPARE(boxTitles(fakes), (QStringList{NoSpeechEngineTitle, NoSpeechEngineTitle}));
        QCOMPARE(fakes.sound->played, QStringList{m_wave});
        QVERIFY(fakes.speech->said.isEmpty());
    }

    // A new sound cuts off whatever is being heard, whether wave or voice.
    void aNewSoundStopsTheOneStillGoing()
    {
        FakeServices fakes;
        const Settings settings = settingsWith(QStringLiteral("true"), false);

        readAloud(fakes.services(), settings, true, m_wave, Question);
        QCOMPARE(fakes.sound->playing, m_wave);

        readAloud(fakes.services(), settings, true, m_missing, QStringLiteral("Canberra"));
        QVERIFY2(fakes.sound->playing.isEmpty(), "the wave still plays under the voice");
        QCOMPARE(fakes.speech->speaking, QStringLiteral("Canberra"));

        readAloud(fakes.services(), settings, true, m_other, QStringLiteral("Sydney"));
        QVERIFY2(fakes.speech->speaking.isEmpty(), "the voice still speaks over the wave");
        QCOMPARE(fakes.sound->playing, m_other);

        // The feedback chime cuts off the voice too.
        readAloud(fakes.services(), settings, true, QString(), QStringLiteral("Correct"));
        QCOMPARE(fakes.speech->speaking, QStringLiteral("Correct"));
        playFeedbackSound(fakes.services(), m_wave);
        QVERIFY(fakes.speech->speaking.isEmpty());
        QCOMPARE(fakes.sound->playing, m_wave);
    }

    // The voice needs a sound output as much as a wave does: the same warning, each time.
    void withoutASoundDeviceTheVoiceWarnsLikeAWave()
    {
        FakeServices fakes;
        fakes.sound->hasDevice = false;
        fakes.messageBoxes->expect(NoSoundTitle, MsgAnswer::Ok);
        fakes.messageBoxes->expect(NoSoundTitle, MsgAnswer::Ok);
        const Settings settings = settingsWith(QStringLiteral("true"), false);
        readAloud(fakes.services(), settings, true, m_missing, Question);
        readAloud(fakes.services(), settings, true, m_wave, Question);
        QCOMPARE(boxTitles(fakes), (QStringList{NoSoundTitle, NoSoundTitle}));
        QVERIFY(fakes.speech->said.isEmpty());
        QVERIFY(fakes.sound->played.isEmpty());
    }

    // A voice the engine does not offer is named once, and the engine's own voice reads.
    void anUnknownVoiceIsToldOnceAndReadingGoesOn()
    {
        FakeServices fakes;
        Settings settings = settingsWith(QStringLiteral("true"), true);
        settings.voice = QStringLiteral("Karen");
        fakes.messageBoxes->expect(UnknownVoiceTitle, MsgAnswer::Ok);
        readAloud(fakes.services(), settings, true, m_wave, Question);
        readAloud(fakes.services(), settings, true, m_wave, QStringLiteral("Canberra"));
        QCOMPARE(boxTitles(fakes), QStringList{UnknownVoiceTitle});
        const QString text = fakes.messageBoxes->answered().first().request.text;
        QVERIFY2(text.contains(QStringLiteral("\"Karen\"")) && text.contains(QStringLiteral("kal16, slt")), qPrintable(text));
        QCOMPARE(fakes.speech->said, (QStringList{Question, QStringLiteral("Canberra")}));

        // A voice that is there gives no notice.
        FakeServices known;
        settings.voice = QStringLiteral("slt");
        readAloud(known.services(), settings, true, m_wave, Question);
        QVERIFY(known.messageBoxes->answered().isEmpty());
        QCOMPARE(known.speech->said, QStringList{Question});
    }

    // A text with nothing to read plays its wave if there is one, and otherwise stays quiet.
    void nothingToReadIsQuiet()
    {
        FakeServices fakes;
        const Settings settings = settingsWith(QStringLiteral("true"), true);
        readAloud(fakes.services(), settings, true, m_missing, QStringLiteral("  \n"));
        QVERIFY(fakes.speech->said.isEmpty());
        QVERIFY(fakes.sound->played.isEmpty());
        readAloud(fakes.services(), settings, true, m_wave, QString());
        QCOMPARE(fakes.sound->played, QStringList{m_wave});
        QVERIFY(fakes.messageBoxes->answered().isEmpty());
    }
};

TARVELO_CORE_TEST_MAIN(TestReadAloud)
#include "tst_readaloud.moc"
