#include "shell/QtSoundOutput.h"
#include "support/PrivateSoundServer.h"
#include "support/TestMain.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <csignal>
#include <optional>

using testsupport::PrivateSoundServer;

namespace {

/// Writes a mono 16-bit wave file of a plain tone.
bool writeTone(const QString& path, double seconds, double frequency)
{
    constexpr int rate = 22050;
    const int samples = int(seconds * rate);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 dataBytes = quint32(samples) * 2;
    out.writeRawData("RIFF", 4);
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    for (int i = 0; i < samples; ++i)
        out << qint16(8000 * std::sin(2 * M_PI * frequency * i / rate));
    return out.status() == QDataStream::Ok;
}


} // namespace

class TestQtSoundOutput : public QObject {
    Q_OBJECT

private:
    PrivateSoundServer m_server;
    QTemporaryDir m_waves;
    QString m_question;
    QString m_answer;

private Q_SLOTS:
    void initTestCase()
    {
        // The only reason to skip: the machine cannot run a sound server at all.
        if (!m_server.start())
            QSKIP(qPrintable(QStringLiteral("No PulseAudio server could be started for this test, so the real "
                                            "sound output was NOT checked: ")
                             + m_server.whyNot));
        QVERIFY(m_waves.isValid());
        // Long enough to be still playing when a QTRY wait gives up, so a sound that was
        // not cut off cannot hide by ending on its own.
        m_question = m_waves.filePath(QStringLiteral("question.wav"));
        m_answer = m_waves.filePath(QStringLiteral("answer1.wav"));
        QVERIFY(writeTone(m_question, 30.0, 440));
        QVERIFY(writeTone(m_answer, 30.0, 660));
    }

    void cleanupTestCase() { m_server.stop(); }

    void cleanup() { testsupport::verifyNoWindowsLeft(); }

    void findsTheOutputDevice()
    {
        QtSoundOutput sound;
        QVERIFY(sound.hasOutputDevice());
    }

    void playsAWaveFile()
    {
        QtSoundOutput sound;
        sound.play(m_question);
        QTRY_VERIFY(sound.isPlaying());
        QCOMPARE(sound.currentFile(), m_question);
        QVERIFY(!sound.failed());
        QTRY_COMPARE(m_server.streamsPlaying(), 1);
    }

    // Reading the first option while the question is still being read stops the question.
    void aNewSoundCutsOffTheOneStillPlaying()
    {
        QtSoundOutput sound;
        sound.play(m_question);
        QTRY_VERIFY(sound.isPlaying());
        sound.play(m_answer);
        QCOMPARE(sound.currentFile(), m_answer);
        QTRY_VERIFY(sound.isPlaying());
        QTRY_COMPARE(m_server.streamsPlaying(), 1);
        // The same sound again starts it from the beginning.
        sound.play(m_answer);
        QTRY_VERIFY(sound.isPlaying());
        QTRY_COMPARE(m_server.streamsPlaying(), 1);
    }

    void aFileThatCannotBePlayedStaysSilent()
    {
        const QString broken = m_waves.filePath(QStringLiteral("broken.wav"));
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no wave file");
        file.close();

        QtSoundOutput sound;
        sound.play(m_question);
        QTRY_VERIFY(sound.isPlaying());
        sound.play(broken);
        QTRY_VERIFY(sound.failed());
        QVERIFY(!sound.isPlaying());
        QTRY_COMPARE(m_server.streamsPlaying(), 0);

        // The failure does not stick: the next good file plays.
        sound.play(m_answer);
        QTRY_VERIFY(sound.isPlaying());
    }
};

TARVELO_TEST_MAIN(TestQtSoundOutput)
#include "tst_qtsoundoutput.moc"
