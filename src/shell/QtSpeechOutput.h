#pragma once

#include "core/Services.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QTextToSpeech;

/// The desktop's voice through Qt TextToSpeech with speech-dispatcher, which only answers
/// where the desktop runs it. The engine starts on first use. Only engines that can be
/// stopped and handed a new text at any time belong here: Qt 6.4's flite engine cannot
/// (it crashes), so the offline voice is FliteSpeechOutput instead.
class QtSpeechOutput : public QObject, public SpeechOutput {
    Q_OBJECT
public:
    explicit QtSpeechOutput(QString engineName = QStringLiteral("speechd"), QObject* parent = nullptr);
    ~QtSpeechOutput() override;

    bool available() override;
    void say(const QString& text) override;
    void stop() override;
    SpeechState state() const override;
    QStringList voiceNames() override;
    void configure(const QString& voiceName, double rate) override;

    /// The voice in use, or an empty string.
    QString currentVoice();

Q_SIGNALS:
    void stateChanged(SpeechState state);

private:
    QTextToSpeech* engine();
    void applyVoice();

    QString m_engineName;
    std::unique_ptr<QTextToSpeech> m_engine;
    bool m_tried = false;
    QString m_voiceName;
    double m_rate = 0.0;
};
