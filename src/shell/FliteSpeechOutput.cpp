#include "shell/FliteSpeechOutput.h"

#include "core/BeforeProgramEnd.h"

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
    QString rest = text.simplified();
    // The end of a sentence: a stop, a question or an exclamation mark before a space.
    static const QRegularExpression sentenceEnd(QStringLiteral("[.!?][\"')\\]]*\\s"));
    QStringList parts;
    // The first sentence on its own, so the voice starts soon.
    const QRegularExpressionMatch first = sentenceEnd.match(rest);
    if (first.hasMatch() && first.capturedEnd() <= MaxPartLength) {
        parts << rest.left(first.capturedEnd()).trimmed();
        rest = rest.mid(first.capturedEnd());
    }
    while (rest.size() > MaxPartLength) {
        // The last sentence end within the limit; else the last comma or space; else a hard cut.
        const QStringView window = QStringView(rest).left(MaxPartLength);
        qsizetype cut = -1;
        QRegularExpressionMatchIterator ends = sentenceEnd.globalMatch(window);
        while (ends.hasNext())
            cut = ends.next().capturedEnd();
        if (cut <= 0)
            cut = window.lastIndexOf(u',') + 1;
        if (cut <= 0)
            cut = window.lastIndexOf(u' ') + 1;
        if (cut <= 0)
            cut = MaxPartLength;
        parts << rest.left(cut).trimmed();
        rest = rest.mid(cut);
    }
    parts << rest.trimmed();
    parts.removeIf([](const QString& part) { return part.isEmpty(); });
    return parts;
}

bool FliteSpeechOutput::isWaveFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(12);
    // The 44-byte header of a plain wave, and at least one sample after it.
    return head.size() == 12 && head.startsWith("RIFF") && head.mid(8, 4) == "WAVE" && file.size() > 46;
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
    // The program's own end skips this object's destructor: no flite may outlive the
    // program, and no temporary folder may stay behind.
    m_endWork = BeforeProgramEnd::add([this] {
        for (QProcess* maker : findChildren<QProcess*>()) {
            maker->disconnect();
            maker->kill();
            maker->waitForFinished(1000);
        }
        m_folder.remove();
    });
    // From the event loop, so the list is read while the program starts, not in its way.
    QTimer::singleShot(0, this, &FliteSpeechOutput::startReadingVoices);
}

FliteSpeechOutput::~FliteSpeechOutput()
{
    BeforeProgramEnd::remove(m_endWork);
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
    const QString voice = currentVoice();
    if (!voice.isEmpty())
        arguments << QStringLiteral("-voice") << voice;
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
    // The voice to ask for is known once flite has listed its voices, a moment after the
    // start; a reading asked for before that waits for the list, never the window.
    if (!m_voicesRead) {
        m_waitingForVoices = true;
        return;
    }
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
    // A flite that hangs ends the reading after a time, as a failed one does.
    auto* limit = new QTimer(maker);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, maker, [maker] { maker->kill(); });
    connect(maker, &QProcess::started, limit, [this, limit] { limit->start(m_partTimeLimitMs); });
    // An argument list, never a shell: the text reaches flite exactly as it is.
    maker->setProgram(m_program);
    maker->setArguments(flitePartArguments(part));
    maker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    maker->setStandardOutputFile(QProcess::nullDevice());
    maker->start();
}

void FliteSpeechOutput::waveMade(std::size_t index, bool ok)
{
    if (!ok || !isWaveFile(m_parts[index].wave)) {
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
    m_waitingForVoices = false;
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
    return m_voices;
}

void FliteSpeechOutput::startReadingVoices()
{
    if (m_voicesRead || m_voiceList)
        return;
    if (m_program.isEmpty()) {
        m_voicesRead = true;
        return;
    }
    // Read in the background: a flite that hangs here must not hold up a window.
    m_voiceList = new QProcess(this);
    m_voiceList->setProcessChannelMode(QProcess::MergedChannels);
    auto* limit = new QTimer(m_voiceList);
    limit->setSingleShot(true);
    connect(limit, &QTimer::timeout, m_voiceList, [this] { m_voiceList->kill(); });
    connect(m_voiceList, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        const QByteArray output = status == QProcess::NormalExit && code == 0 ? m_voiceList->readAll() : QByteArray();
        m_voiceList->deleteLater();
        m_voiceList = nullptr;
        voicesCameIn(output);
    });
    connect(m_voiceList, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        m_voiceList->deleteLater();
        m_voiceList = nullptr;
        voicesCameIn({});
    });
    m_voiceList->start(m_program, {QStringLiteral("-lv")});
    limit->start(m_voiceListTimeLimitMs);
}

void FliteSpeechOutput::voicesCameIn(const QByteArray& output)
{
    // "Voices available: kal awb_time kal16 awb rms slt"
    const QString text = QString::fromLocal8Bit(output);
    const qsizetype colon = text.indexOf(u':');
    if (colon >= 0)
        m_voices = text.mid(colon + 1).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    m_voicesRead = true;
    if (m_waitingForVoices && !m_parts.empty()) {
        m_waitingForVoices = false;
        makeWave(0);
    }
}

void FliteSpeechOutput::configure(const QString& voiceName, double rate)
{
    m_voiceName = voiceName;
    m_rate = rate;
}

QString FliteSpeechOutput::currentVoice()
{
    if (!m_voiceName.isEmpty())
        return m_voices.contains(m_voiceName) ? m_voiceName : QString();
    return m_voices.contains(preferredVoice()) ? preferredVoice() : QString();
}

QStringList FliteSpeechOutput::waveFiles() const
{
    QStringList files;
    for (const Part& part : m_parts)
        files << part.wave;
    return files;
}
