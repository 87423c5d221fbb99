#pragma once

#include "core/Services.h"

#include <QString>

#include <memory>

class QSoundEffect;

/// The real sound output: the device check asks Qt Multimedia for the audio outputs, and
/// each wave file plays through a QSoundEffect of its own. Starting a sound cuts off the
/// one still playing; a file that cannot be played stays silent.
class QtSoundOutput : public SoundOutput {
public:
    QtSoundOutput();
    ~QtSoundOutput() override;

    bool hasOutputDevice() const override;
    void play(const QString& path) override;

    /// The file of the last sound started, or an empty string.
    QString currentFile() const;
    /// Whether the last sound started is playing now.
    bool isPlaying() const;
    /// Whether the last sound started could not be loaded or played.
    bool failed() const;

private:
    std::unique_ptr<QSoundEffect> m_effect;
};
