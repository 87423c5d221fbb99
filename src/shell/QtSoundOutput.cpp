#include "shell/QtSoundOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

QtSoundOutput::QtSoundOutput() = default;

QtSoundOutput::~QtSoundOutput()
{
    if (m_effect)
        m_effect->disconnect();
}

bool QtSoundOutput::hasOutputDevice() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void QtSoundOutput::cutOff()
{
    if (!m_effect)
        return;
    // Its own signals would report the end of a sound that is no longer the current one.
    m_effect->disconnect();
    const bool wasGoing = m_effect->isPlaying() || m_effect->status() == QSoundEffect::Loading;
    const QString path = m_effect->source().toLocalFile();
    m_effect->stop();
    // Deleted later, not now: this may run inside the effect's own signal (a handler
    // starting the next sound as the last one ends).
    m_effect.release()->deleteLater();
    if (wasGoing && m_onEvent)
        m_onEvent(path, Event::CutOff);
}

void QtSoundOutput::play(const QString& path)
{
    // A fresh effect for every sound: dropping the old one cuts it off, the new one
    // plays on whatever output is the default now (one may have been plugged in since
    // the last sound), and an earlier failure cannot stick to it. A wave file is small,
    // so loading it again costs next to nothing.
    cutOff();
    auto effect = std::make_unique<QSoundEffect>(QMediaDevices::defaultAudioOutput());
    QSoundEffect* raw = effect.get();
    QObject::connect(raw, &QSoundEffect::playingChanged, raw, [this, raw, path] {
        if (m_onEvent)
            m_onEvent(path, raw->isPlaying() ? Event::Started : Event::Ended);
    });
    QObject::connect(raw, &QSoundEffect::statusChanged, raw, [this, raw, path] {
        if (raw->status() == QSoundEffect::Error && m_onEvent)
            m_onEvent(path, Event::Failed);
    });
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
    m_effect = std::move(effect);
}

void QtSoundOutput::stop()
{
    cutOff();
}

QString QtSoundOutput::currentFile() const
{
    return m_effect ? m_effect->source().toLocalFile() : QString();
}

bool QtSoundOutput::isPlaying() const
{
    return m_effect && m_effect->isPlaying();
}

bool QtSoundOutput::failed() const
{
    return m_effect && m_effect->status() == QSoundEffect::Error;
}
