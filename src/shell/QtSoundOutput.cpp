#include "shell/QtSoundOutput.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

QtSoundOutput::QtSoundOutput() = default;

QtSoundOutput::~QtSoundOutput() = default;

bool QtSoundOutput::hasOutputDevice() const
{
    return !QMediaDevices::audioOutputs().isEmpty();
}

void QtSoundOutput::play(const QString& path)
{
    // A fresh effect for every sound: dropping the old one cuts it off, the new one
    // plays on whatever output is the default now (one may have been plugged in since
    // the last sound), and an earlier failure cannot stick to it. A wave file is small,
    // so loading it again costs next to nothing.
    m_effect.reset();
    auto effect = std::make_unique<QSoundEffect>(QMediaDevices::defaultAudioOutput());
    effect->setSource(QUrl::fromLocalFile(path));
    effect->play();
    m_effect = std::move(effect);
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
