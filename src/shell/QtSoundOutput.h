#pragma once

#include "core/Services.h"

#include <QString>

#include <functional>
#include <memory>

class QSoundEffect;

/// The real sound output: the device check asks Qt Multimedia for the audio outputs, and
/// each wave file plays through a QSoundEffect of its own. Starting a sound cuts off the
/// one still playing; a file that cannot be played stays silent.
class QtSoundOutput : public SoundOutput {
public:
    /// What happened to a sound that was started.
    enum class Event {
        Started, ///< it is being heard
        Ended,   ///< it played to its end
        CutOff,  ///< stop() or a newer sound ended it early
        Failed,  ///< it could not be loaded or played
    };
    using EventHandler = std::function<void(const QString& path, Event event)>;

    QtSoundOutput();
    ~QtSoundOutput() override;

    bool hasOutputDevice() const override;
    void play(const QString& path) override;
    void stop() override;

    /// Told about each sound as it starts and ends; the voice uses it to play the next
    /// part of a long text once the one before has been heard.
    void setEventHandler(EventHandler handler) { m_onEvent = std::move(handler); }

    /// The file of the last sound started, or an empty string.
    QString currentFile() const;
    /// Whether the last sound started is playing now.
    bool isPlaying() const;
    /// Whether the last sound started could not be loaded or played.
    bool failed() const;

private:
    void cutOff();

    std::unique_ptr<QSoundEffect> m_effect;
    EventHandler m_onEvent;
};
