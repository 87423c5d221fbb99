#pragma once

#include "core/FileSaver.h"
#include "core/MessageBoxService.h"

#include <QDateTime>
#include <QSet>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>

/// Ends the program at once: no close events, no exit question. The test one records
/// the call and returns, so a caller always returns straight after calling it.
class ProgramEnd {
public:
    virtual ~ProgramEnd() = default;
    virtual void endNow(int exitCode) = 0;
};

/// The current date and time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

/// A repeating tick, such as the sample test's one-second clock.
class Ticker {
public:
    virtual ~Ticker() = default;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
};

/// Makes tickers and blocks for a fixed pause (the splash window's wait).
class TimerService {
public:
    virtual ~TimerService() = default;
    virtual std::unique_ptr<Ticker> createTicker(std::function<void()> onTick) = 0;
    /// Blocks the user-interface thread for the given time without running events.
    virtual void pause(int ms) = 0;
};

/// The program's one random generator, seeded once. Tests give it a fixed seed.
class RandomSource {
public:
    explicit RandomSource(std::uint32_t seed) : m_engine(seed) {}
    /// A number in [0, 1), like the classic Rnd.
    double nextUnit() { return std::uniform_real_distribution<double>(0.0, 1.0)(m_engine); }
    std::mt19937& engine() { return m_engine; }

private:
    std::mt19937 m_engine;
};

/// The size of the screen the windows are placed on, in logical pixels.
class ScreenInfo {
public:
    virtual ~ScreenInfo() = default;
    virtual QSize screenSize() const = 0;
    /// 15 twips per logical pixel.
    QSize screenSizeTwips() const { return screenSize() * 15; }
};

/// Sound output: whether a device exists and asynchronous playback of one wave file,
/// cutting off any sound still playing and staying silent when the file cannot be played.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual bool hasOutputDevice() const = 0;
    virtual void play(const QString& path) = 0;
    /// Cuts off the sound still playing, if any; the voice calls it before it speaks.
    virtual void stop() = 0;
};

/// What the speech engine is doing now.
enum class SpeechState { Ready, Speaking, Failed };

/// Text read aloud by a speech engine on this computer, for texts that have no recorded
/// wave file. Speaking is asynchronous; a new text cuts off the one still being read.
class SpeechOutput {
public:
    virtual ~SpeechOutput() = default;
    /// Whether an engine could be started (the first call may start it).
    virtual bool available() = 0;
    virtual void say(const QString& text) = 0;
    virtual void stop() = 0;
    virtual SpeechState state() const = 0;
    /// The voices the engine offers, by name; empty without an engine.
    virtual QStringList voiceNames() = 0;
    /// The voice by name (an empty or unknown name keeps the engine's own voice) and the
    /// rate, from -1.0 (slowest) through 0.0 (normal) to 1.0 (fastest).
    virtual void configure(const QString& voiceName, double rate) = 0;

    /// True only the first time it is called in a run: a notice about reading aloud is
    /// given once, not on every press of a speaker button.
    bool firstNotice(const QString& which)
    {
        if (m_noticed.contains(which))
            return false;
        m_noticed.insert(which);
        return true;
    }

private:
    QSet<QString> m_noticed;
};

/// Whether a PDF reader is available to show the booklet.
class ReaderProbe {
public:
    virtual ~ReaderProbe() = default;
    virtual bool readerInstalled() const = 0;
};

/// Hands files, web addresses and programs to the desktop.
class DesktopLauncher {
public:
    virtual ~DesktopLauncher() = default;
    /// Opens a file or an address with the program the desktop chooses for it.
    /// True when the desktop took it.
    virtual bool openUrl(const QUrl& url) = 0;
    /// Starts a program on its own, with its arguments. True when it started.
    virtual bool startProgram(const QString& program, const QStringList& arguments) = 0;
    /// The full path of a program found on PATH, or an empty string.
    virtual QString findProgram(const QString& name) const = 0;
};

class QNetworkAccessManager;

/// Network access for the booklet download. Only the windows that download link the
/// network module; this floor only passes the pointer on.
class NetworkAccess {
public:
    virtual ~NetworkAccess() = default;
    /// The manager that sends the requests; owned by the service.
    virtual QNetworkAccessManager* manager() = 0;
};

/// Lets pending window events run in the middle of a long piece of work, such as a
/// random draw or a download, so that clicks and clock ticks are not held up.
class EventPump {
public:
    virtual ~EventPump() = default;
    virtual void processPendingEvents() = 0;
};

/// Asks the user for a file or a folder: the desktop's own file dialogs.
class FileDialogService {
public:
    virtual ~FileDialogService() = default;
    /// The path the user chose, or an empty string when they cancelled. `suggestedPath`
    /// is the folder and name offered first; `filter` reads like "CSV files (*.csv)".
    virtual QString saveFileName(const QString& title, const QString& suggestedPath, const QString& filter) = 0;
    /// The file the user chose to open, or an empty string when they cancelled.
    virtual QString openFileName(const QString& title, const QString& suggestedPath, const QString& filter) = 0;
    /// A folder that exists, chosen by the user, or an empty string when they cancelled.
    /// The dialog opens on `startFolder`.
    virtual QString existingFolder(const QString& title, const QString& startFolder) = 0;
};

/// Every platform effect a window may need, handed to it in one bundle so a test can
/// replace each of them.
struct Services {
    std::shared_ptr<MessageBoxService> messageBoxes;
    std::shared_ptr<ProgramEnd> programEnd;
    std::shared_ptr<Clock> clock;
    std::shared_ptr<TimerService> timers;
    std::shared_ptr<RandomSource> random;
    std::shared_ptr<ScreenInfo> screen;
    std::shared_ptr<SoundOutput> sound;
    std::shared_ptr<ReaderProbe> reader;
    std::shared_ptr<DesktopLauncher> desktop;
    std::shared_ptr<NetworkAccess> network;
    std::shared_ptr<EventPump> events;
    /// Writes files whole or not at all (the result files); the real file system unless
    /// a test hands in another.
    std::shared_ptr<FileSaver> files = realFileSaver();
    std::shared_ptr<FileDialogService> fileDialogs;
    /// The voice that reads texts without a recorded wave; where it is empty, only the
    /// recorded waves play.
    std::shared_ptr<SpeechOutput> speech = nullptr;
};
