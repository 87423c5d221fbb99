#pragma once

#include "core/Services.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

/// The voice a person gets: the first engine in the given order that can start, chosen
/// on first use (by default speech-dispatcher where the desktop runs it, then the offline
/// flite program). Without any, available() is false and saying something does nothing.
class SpeechEngines : public SpeechOutput {
public:
    using Maker = std::function<std::unique_ptr<SpeechOutput>()>;

    explicit SpeechEngines(std::vector<Maker> makers);

    bool available() override;
    void say(const QString& text) override;
    void stop() override;
    SpeechState state() const override;
    QStringList voiceNames() override;
    void configure(const QString& voiceName, double rate) override;

private:
    SpeechOutput* chosen();

    std::vector<Maker> m_makers;
    std::unique_ptr<SpeechOutput> m_chosen;
    bool m_tried = false;
    QString m_voiceName;
    double m_rate = 0.0;
};
