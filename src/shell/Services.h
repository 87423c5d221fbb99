#pragma once

#include "MessageBoxService.h"

#include <QDateTime>
#include <QSize>
#include <QString>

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
};

/// Whether a PDF reader is available to show the booklet.
class ReaderProbe {
public:
    virtual ~ReaderProbe() = default;
    virtual bool readerInstalled() const = 0;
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
};
