#include "shell/FliteSpeechOutput.h"

#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <utility>

QString FliteSpeechOutput::findProgram()
{
    return QStandardPaths::findExecutable(QStringLiteral("flite"));
}

QStringList FliteSpeechOutput::speakingParts(const QString& text)
{
    const QString whole = text.simplified();
    // The end of the first sentence: a stop, a question or an exclamation mark before a space.
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?][\"')\\]]*\\s"));
    const QRegularExpressionMatch end = sentenceEnd.match(whole);
    QStringList parts;
    if (end.hasMatch()) {
        parts << whole.left(end.capturedEnd()).trimmed() << whole.mid(end.capturedEnd()).trimmed();
    } else {
        parts << whole;
    }
    parts.removeIf([](const QString& part) { return part.isEmpty(); });
    return parts;
}

double FliteSpeechOutput::durationStretch(double rate)
{
    // Half again as long at the slowest, half as long at the fastest.
    return 1.0 - 0.5 * std::clamp(rate, -1.0, 1.0);
}

FliteSpeechOutput::FliteSpeechOutput(std::shared_ptr<QtSoundOutput> sound, QString program, QObject* parent)
    : QObject(parent), m_sound(std::move(sound)), m_program(std::move(program))
{
    m_sound->setEventHandler([this](const QString& path, QtSoundOutput::Event event) { onSoundEvent(path, event); });
}

FliteSpeechOutput::~FliteSpeechOutput()
{
    m_sound->setEventHandler({});
    // Every flite still at work, including those of readings cut off a moment ago.
    for (QProcess* maker : findChildren<QProcess*>()) {
        maker->disconnect();
        maker->kill();
        maker->waitForFinished(1000);
    }
}

bool FliteSpeechOutput::available()
{
    return !m_program.isEmpty() && m_folder.isValid();
}

QStringList FliteSpeechOutput::flitePartArguments(const Part& part)
{
    QStringList arguments;
    // Only a voice flite names itself: anything else would be taken as a voice file's path.
    if (!m_voiceName.isEmpty() && voiceNames().contains(m_voiceName))
        arguments << QStringLiteral("-voice") << m_voiceName;
    arguments << QStringLiteral("--setf")
              << QStringLiteral("duration_stretch=%1").arg(QLocale::c().toString(durationStretch(m_rate), 'f', 2))
              << QStringLiteral("-t") << part.text << QStringLiteral("-o") << part.wave;
    return arguments;
}

void FliteSpeechOutput::say(const QString& text)
{
    stop();
    if (!available())
        return;
    const QStringList parts = speakingParts(text);
    if (parts.isEmpty())
        return;
    ++m_serial;
    for (int i = 0; i < parts.size(); ++i)
        m_parts.push_back(Part{parts.at(i), m_folder.filePath(QStringLiteral("reading-%1-%2.wav").arg(m_serial).arg(i))});
    m_playing = 0;
    m_soundStarted = false;
    setState(SpeechState::Speaking);
    // One part at a time: the first has the processor to itself, and the rest is made
    // while the first is heard, long before it ends.
    makeWave(0);
}

void FliteSpeechOutput::makeWave(std::size_t index)
{
    Part& part = m_parts[index];
    auto* maker = new QProcess(this);
    part.maker = maker;
    const quint64 serial = m_serial;
    connect(maker, &QProcess::finished, this, [this, maker, index, serial](int code, QProcess::ExitStatus status) {
        maker->deleteLater();
        if (serial != m_serial || index >= m_parts.size())
            return;
        m_parts[index].maker = nullptr;
        waveMade(index, status == QProcess::NormalExit && code == 0);
    });
    connect(maker, &QProcess::errorOccurred, this, [this, maker, index, serial](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        maker->deleteLater();
        if (serial != m_serial || index >= m_parts.size())
            return;
        m_parts[index].maker = nullptr;
        waveMade(index, false);
    });
    // An argument list, never a shell: the text reaches flite exactly as it is.
    maker->setProgram(m_program);
    maker->setArguments(flitePartArguments(part));
    maker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    maker->setStandardOutputFile(QProcess::nullDevice());
    maker->start();
}

void FliteSpeechOutput::waveMade(std::size_t index, bool ok)
{
    if (!ok || !QFile::exists(m_parts[index].wave)) {
        endReading(SpeechState::Failed);
        return;
    }
    m_parts[index].made = true;
    playNextIfMade();
    if (index + 1 < m_parts.size())
        makeWave(index + 1);
}

void FliteSpeechOutput::playNextIfMade()
{
    if (m_playing >= m_parts.size() || !m_parts[m_playing].made || m_soundStarted)
        return;
    m_soundStarted = true;
    m_sound->play(m_parts[m_playing].wave);
}

void FliteSpeechOutput::onSoundEvent(const QString& path, QtSoundOutput::Event event)
{
    if (m_playing >= m_parts.size() || path != m_parts[m_playing].wave)
        return;
    switch (event) {
    case QtSoundOutput::Event::Started:
        return;
    case QtSoundOutput::Event::Ended:
        // Removed once heard: the folder only ever holds the reading now going on.
        QFile::remove(m_parts[m_playing].wave);
        ++m_playing;
        m_soundStarted = false;
        if (m_playing >= m_parts.size()) {
            endReading(SpeechState::Ready);
        } else {
            // Not from inside the ending sound's own signal.
            QMetaObject::invokeMethod(this, &FliteSpeechOutput::playNextIfMade, Qt::QueuedConnection);
        }
        return;
    case QtSoundOutput::Event::CutOff:
        // Another sound took over: the rest of this reading is not wanted any more.
        endReading(SpeechState::Ready);
        return;
    case QtSoundOutput::Event::Failed:
        endReading(SpeechState::Failed);
        return;
    }
}

void FliteSpeechOutput::stop()
{
    const bool ours = m_playing < m_parts.size() && m_soundStarted && m_sound->currentFile() == m_parts[m_playing].wave;
    if (ours) {
        // Cutting our own sound off reports back through onSoundEvent, which ends the reading.
        m_sound->stop();
    }
    endReading(SpeechState::Ready);
}

void FliteSpeechOutput::endReading(SpeechState state)
{
    std::vector<Part> parts = std::exchange(m_parts, {});
    ++m_serial;
    m_playing = 0;
    m_soundStarted = false;
    QStringList waves;
    for (Part& part : parts) {
        if (part.maker) {
            part.maker->disconnect(this);
            part.maker->kill();
            // Reaped when it has gone; nothing waits here.
            connect(part.maker, &QProcess::finished, part.maker, &QObject::deleteLater);
        }
        waves << part.wave;
    }
    // A sound cut off a moment ago may still be reading its file: the files go a little later.
    if (!waves.isEmpty()) {
        QTimer::singleShot(5000, this, [waves] {
            for (const QString& wave : waves)
                QFile::remove(wave);
        });
    }
    setState(state);
}

void FliteSpeechOutput::setState(SpeechState state)
{
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

SpeechState FliteSpeechOutput::state() const
{
    return m_state;
}

QStringList FliteSpeechOutput::voiceNames()
{
    if (m_voicesRead || m_program.isEmpty())
        return m_voices;
    m_voicesRead = true;
    QProcess list;
    list.setProcessChannelMode(QProcess::MergedChannels);
    list.start(m_program, {QStringLiteral("-lv")});
    if (!list.waitForFinished(5000)) {
        list.kill();
        list.waitForFinished(1000);
        return m_voices;
    }
    // "Voices available: kal awb_time kal16 awb rms slt"
    const QString output = QString::fromLocal8Bit(list.readAll());
    const qsizetype colon = output.indexOf(u':');
    if (colon >= 0)
        m_voices = output.mid(colon + 1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    return m_voices;
}

void FliteSpeechOutput::configure(const QString& voiceName, double rate)
{
    m_voiceName = voiceName;
    m_rate = rate;
}

QString FliteSpeechOutput::currentVoice()
{
    return !m_voiceName.isEmpty() && voiceNames().contains(m_voiceName) ? m_voiceName : QString();
}

QStringList FliteSpeechOutput::waveFiles() const
{
    QStringList files;
    for (const Part& part : m_parts)
        files << part.wave;
    return files;
}
