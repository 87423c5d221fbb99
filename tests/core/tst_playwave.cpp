#include "core/PlayWave.h"
#include "core/RunTimeError.h"
#include "core/Services.h"
#include "support/CoreTestMain.h"
#include "support/FakeServices.h"
#include "support/Fifo.h"
#include "support/ScopedFilePermissions.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

using namespace testsupport;

namespace {
const QString NoSoundTitle = QStringLiteral("Warning - No Sound!");
const QString NoSoundText = QStringLiteral("No Sound device found!\r\nThe audio in this program may not work!");
const QString MissingTitle = QStringLiteral("Warning - Sound file not found");

/// The error number PlayWave raised, or none when it returned normally.
std::optional<int> playWaveError(const Services& services, const QString& path)
{
    try {
        PlayWave(services, path);
    } catch (const RunTimeError& error) {
        return error.number();
    }
    return std::nullopt;
}
} // namespace

class TestPlayWave : public QObject {
    Q_OBJECT

private:
    TempHome m_home;
    QString m_question;
    QString m_missing;

private Q_SLOTS:
    void initTestCase()
    {
        m_question = m_home.write(QStringLiteral("Audio/q0001.wav"), QByteArray("RIFF"));
        m_missing = m_home.filePath(QStringLiteral("Audio/q0002.wav"));
    }

    void playsWhenTheFileAndADeviceAreThere()
    {
        FakeServices fakes;
        QCOMPARE(playWaveError(fakes.services(), m_question), std::nullopt);
        QCOMPARE(fakes.sound->played, QStringList{m_question});
        QVERIFY(fakes.messageBoxes->answered().isEmpty());
    }

    // The file check comes first: with neither the file nor a device, the error is all
    // the user hears of, and no sound box is shown (the fake fails on any box).
    void aMissingFileRaisesError53BeforeAnyBox_data()
    {
        QTest::addColumn<bool>("hasDevice");
        QTest::addColumn<QString>("name");
        QTest::newRow("no device, missing file") << false << "Audio/q0002.wav";
        QTest::newRow("device, missing file") << true << "Audio/q0002.wav";
        // An empty name in the audio index leaves only the folder.
        QTest::newRow("device, folder instead of a file") << true << "Audio";
        QTest::newRow("device, empty path") << true << "";
    }

    void aMissingFileRaisesError53BeforeAnyBox()
    {
        QFETCH(bool, hasDevice);
        QFETCH(QString, name);
        FakeServices fakes;
        fakes.sound->hasDevice = hasDevice;
        const QString path = name.isEmpty() ? QString() : m_home.filePath(name);
        QCOMPARE(playWaveError(fakes.services(), path), std::optional<int>(ErrorNumber::FileNotFound));
        QVERIFY(fakes.messageBoxes->answered().isEmpty());
        QVERIFY(fakes.sound->played.isEmpty());
    }

    void withoutADeviceEveryRequestWarnsAndNothingPlays()
    {
        FakeServices fakes;
        fakes.sound->hasDevice = false;
        for (int press = 0; press < 3; ++press) {
            fakes.messageBoxes->expect(NoSoundTitle, MsgAnswer::Ok);
            QCOMPARE(playWaveError(fakes.services(), m_question), std::nullopt);
        }
        QCOMPARE(fakes.messageBoxes->answered().size(), 3);
        for (const AnsweredBox& box : fakes.messageBoxes->answered()) {
            QCOMPARE(box.request.text, NoSoundText);
            QCOMPARE(box.request.buttons, MsgButtons::Ok);
            QCOMPARE(box.request.icon, MsgIcon::Exclamation);
        }
        QVERIFY(fakes.sound->played.isEmpty());
    }

    // The read-aloud buttons: a missing file gives a warning that names it, and the
    // program goes on; everything else is PlayWave's own behaviour.
    void readAloudWarnsAboutAMissingFileAndGoesOn()
    {
        FakeServices fakes;
        fakes.sound->hasDevice = false;
        fakes.messageBoxes->expect(MissingTitle, MsgAnswer::Ok);
        playReadAloud(fakes.services(), m_missing);
        QCOMPARE(fakes.messageBoxes->answered().size(), 1);
        const MessageBoxRequest& box = fakes.messageBoxes->answered().first().request;
        QVERIFY2(box.text.contains(QDir::toNativeSeparators(m_missing)), qPrintable(box.text));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.text, missingSoundText(m_missing));

        // The next press, with the file there, reaches the device check as usual.
        fakes.messageBoxes->expect(NoSoundTitle, MsgAnswer::Ok);
        playReadAloud(fakes.services(), m_question);
        fakes.sound->hasDevice = true;
        playReadAloud(fakes.services(), m_question);
        QCOMPARE(fakes.sound->played, QStringList{m_question});
        QCOMPARE(fakes.messageBoxes->pendingCount(), 0);
    }

    // The feedback chime and chord play without the device check, like a system sound.
    void feedbackSoundsSkipTheDeviceCheckAndWarnAboutAMissingFile()
    {
        FakeServices fakes;
        fakes.sound->hasDevice = false;
        playFeedbackSound(fakes.services(), m_question);
        QCOMPARE(fakes.sound->played, QStringList{m_question});
        QVERIFY(fakes.messageBoxes->answered().isEmpty());

        const QString chord = m_home.filePath(QStringLiteral("Audio//chord.wav"));
        fakes.messageBoxes->expect(MissingTitle, MsgAnswer::Ok);
        playFeedbackSound(fakes.services(), chord);
        QCOMPARE(fakes.messageBoxes->answered().size(), 1);
        // The doubled separator of the built path is shown as the one the file system reads.
        QVERIFY(fakes.messageBoxes->answered().first().request.text.contains(
            QDir::toNativeSeparators(m_home.filePath(QStringLiteral("Audio/chord.wav")))));
        QCOMPARE(fakes.sound->played.size(), 1);
    }
    // Only a regular file the user may read is playable, for the read-aloud buttons and
    // the feedback sounds alike: anything else standing at a wave file's path counts as
    // missing, is named once per request, and nothing is handed to the sound output.
    void onlyAReadableRegularFileIsPlayable_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder named like the wave file") << "folder";
        QTest::newRow("named pipe") << "fifo";
        QTest::newRow("file the user may not read") << "unreadable";
    }

    void onlyAReadableRegularFileIsPlayable()
    {
        QFETCH(QString, kind);
        TempHome home;
        const QString path = home.filePath(QStringLiteral("Audio/chord.wav"));
        QVERIFY(QDir().mkpath(home.filePath(QStringLiteral("Audio"))));
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(path));
        } else if (kind == QLatin1String("fifo")) {
            if (!makeFifo(path))
                QSKIP("this file system holds no named pipes");
        } else {
            home.write(QStringLiteral("Audio/chord.wav"), "RIFF");
            QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        }
        ScopedFilePermissionsApply permissionsApply;
        if (kind == QLatin1String("unreadable") && !permissionsApply.applies())
            QSKIP("file permissions cannot be made to count here");

        bool playable = true;
        QVERIFY(finishesWithoutBlocking(path, [&] { playable = isPlayableFile(path); }));
        QVERIFY(!playable);

        FakeServices fakes;
        QCOMPARE(playWaveError(fakes.services(), path), std::optional<int>(ErrorNumber::FileNotFound));
        fakes.messageBoxes->expect(MissingTitle, MsgAnswer::Ok);
        playReadAloud(fakes.services(), path);
        fakes.messageBoxes->expect(MissingTitle, MsgAnswer::Ok);
        playFeedbackSound(fakes.services(), path);
        QCOMPARE(fakes.messageBoxes->answered().size(), 2);
        QVERIFY(fakes.sound->played.isEmpty());
        QVERIFY(isPlayableFile(m_question));
    }
};

TARVELO_CORE_TEST_MAIN(TestPlayWave)
#include "tst_playwave.moc"
