#pragma once

#include "core/Services.h"
#include "shell/QtSoundOutput.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <vector>

class QProcess;

/// The offline voice: the flite program writes each text as a wave file into a private
/// temporary folder, and the program's sound output plays it. The synthesizer never runs
/// inside this process, so cutting a reading off is only the sound output's stop (the
/// flite engine inside Qt TextToSpeech 6.4 crashes when a reading is stopped or
/// replaced). A long text is made in parts, its first sentence and then pieces of a few
/// sentences, one after the other, so the first one is heard while the rest is still
/// being made, and no part is ever too long for one flite run. A flite that hangs is
/// stopped after a time limit, and a wave it writes is only played when it is one.
class FliteSpeechOutput : public QObject, public SpeechOutput {
    Q_OBJECT
public:
    /// The flite program on PATH, or an empty string.
    static QString findProgram();
    /// The text cut where it is read in turn: the first sentence, then pieces of at most
    /// MaxPartLength characters, cut at a sentence's end where there is one, else at a
    /// comma or a space (one part for a short text of one sentence). Blank parts are left out.
    static QStringList speakingParts(const QString& text);
    static constexpr int MaxPartLength = 400;
    /// How long one flite run may take before it counts as hung.
    static constexpr int PartTimeLimitMs = 20000;
    /// How long the list of voices may take before flite's own voice is used.
    static constexpr int VoiceListTimeLimitMs = 5000;
    /// The clearer voice used when the settings name none and flite has it.
    static QString preferredVoice() { return QStringLiteral("slt"); }
    /// True when `path` holds a RIFF WAVE file with at least one sample.
    static bool isWaveFile(const QString& path);
    /// flite's duration stretch for a rate from -1.0 (slowest) to 1.0 (fastest).
    static double durationStretch(double rate);

    explicit FliteSpeechOutput(std::shared_ptr<QtSoundOutput> sound, QString program = findProgram(),
                               QObject* parent = nullptr);
    ~FliteSpeechOutput() override;

    bool available() override;
    void say(const QString& text) override;
    void stop() override;
    SpeechState state() const override;
    QStringList voiceNames() override;
    void configure(const QString& voiceName, double rate) override;

    /// Shorter time limits, for tests of a flite that hangs.
    void setTimeLimits(int partMs, int voiceListMs)
    {
        m_partTimeLimitMs = partMs;
        m_voiceListTimeLimitMs = voiceListMs;
    }

    /// The voice flite is asked for, or an empty string for its own. Known once the list
    /// of voices has come in (it is read in the background from the start).
    QString currentVoice();
    /// True once flite has said which voices it has (or failed to in time).
    bool voicesKnown() const { return m_voicesRead; }
    /// The wave files of the reading now, in the order they are heard.
    QStringList waveFiles() const;

Q_SIGNALS:
    void stateChanged(SpeechState state);

private:
    struct Part {
        QString text;
        QString wave;
        QProcess* maker = nullptr; ///< running flite; null once the wave is made
        bool made = false;
    };

    void startReadingVoices();
    void voicesCameIn(const QByteArray& output);
    void makeWave(std::size_t index);
    void waveMade(std::size_t index, bool ok);
    void playNextIfMade();
    void onSoundEvent(const QString& path, QtSoundOutput::Event event);
    void endReading(SpeechState state);
    void setState(SpeechState state);
    QStringList flitePartArguments(const Part& part);

    std::shared_ptr<QtSoundOutput> m_sound;
    QString m_program;
    QTemporaryDir m_folder;
    std::vector<Part> m_parts;
    std::size_t m_playing = 0; ///< the part heard now, or next
    bool m_soundStarted = false;
    quint64 m_serial = 0; ///< names each reading's files apart
    SpeechState m_state = SpeechState::Ready;
    QString m_voiceName;
    double m_rate = 0.0;
    QStringList m_voices;
    bool m_voicesRead = false;
    QProcess* m_voiceList = nullptr; ///< `flite -lv` while it runs
    bool m_waitingForVoices = false; ///< a reading waits for the voice list before its first part
    int m_partTimeLimitMs = PartTimeLimitMs;
    int m_voiceListTimeLimitMs = VoiceListTimeLimitMs;
    int m_endWork = 0;               ///< the tidying registered for an immediate program end
};
