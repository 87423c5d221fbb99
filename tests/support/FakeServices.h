#pragma once

#include "core/Services.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

/// A message box the fake answered, with what it showed.
struct AnsweredBox {
    MessageBoxRequest request;
    MsgAnswer answer;
};

/// Answers message boxes from a script. A box that was not expected (none queued, or a
/// different title) fails the test at once and is answered with the safest button.
class FakeMessageBoxes : public MessageBoxService {
public:
    /// The next box must carry this title; the fake presses `answer`.
    void expect(const QString& title, MsgAnswer answer);
    MsgAnswer ask(const MessageBoxRequest& request) override;

    /// Every box shown so far, in order.
    const QVector<AnsweredBox>& answered() const { return m_answered; }
    /// Answers queued but not used yet.
    int pendingCount() const { return int(m_expected.size()); }
    /// Runs while a box is "open", so a test can act as if events ran under it.
    std::function<void(const MessageBoxRequest&)> whileShown;

private:
    struct Expected {
        QString title;
        MsgAnswer answer;
    };
    QList<Expected> m_expected;
    QVector<AnsweredBox> m_answered;
};

/// Records that the program asked to end instead of ending the test run.
class FakeProgramEnd : public ProgramEnd {
public:
    void endNow(int exitCode) override;
    std::optional<int> exitCode;
    int calls = 0;
};

class FakeClock : public Clock {
public:
    QDateTime now() const override { return current; }
    QDateTime current{QDate(2026, 12, 13), QTime(10, 0), Qt::UTC};
};

class FakeTicker : public Ticker {
public:
    /// `registration` points back at this ticker while it lives, so FakeTimers can list it.
    FakeTicker(std::function<void()> onTick, std::shared_ptr<FakeTicker*> registration);
    ~FakeTicker() override;
    void start(int intervalMs) override;
    void stop() override { m_active = false; }
    bool isActive() const override { return m_active; }
    int intervalMs() const { return m_intervalMs; }
    /// Fires the tick `count` times, as long as the ticker stays active. Ticks asked for
    /// while the ticker's handler runs are dropped, as a real timer drops them.
    void tick(int count = 1);

private:
    std::function<void()> m_onTick;
    std::shared_ptr<FakeTicker*> m_registration;
    bool m_active = false;
    bool m_inHandler = false;
    int m_intervalMs = 0;
};

/// Tickers that only move when the test says so, and pauses that return at once.
class FakeTimers : public TimerService {
public:
    std::unique_ptr<Ticker> createTicker(std::function<void()> onTick) override;
    void pause(int ms) override { pauses.append(ms); }

    /// The tickers made so far (owned by whoever asked for them; null once destroyed).
    QList<FakeTicker*> tickers() const;
    QList<int> pauses;

private:
    QList<std::shared_ptr<FakeTicker*>> m_tickers;
};

class FakeScreen : public ScreenInfo {
public:
    QSize screenSize() const override { return size; }
    QSize size{1024, 768};
};

class FakeSound : public SoundOutput {
public:
    bool hasOutputDevice() const override { return hasDevice; }
    void play(const QString& path) override
    {
        played.append(path);
        playing = path;
    }
    void stop() override
    {
        ++stops;
        playing.clear();
    }
    bool hasDevice = true;
    QStringList played;
    QString playing; ///< the file heard now: empty after stop()
    int stops = 0;
};

/// A speech engine that records what it was asked to say. Nothing is ever "finished"
/// by itself: a text stays the one being spoken until stop() or the next say().
class FakeSpeech : public SpeechOutput {
public:
    bool available() override { return hasEngine; }
    void say(const QString& text) override
    {
        said.append(text);
        speaking = text;
    }
    void stop() override
    {
        ++stops;
        speaking.clear();
    }
    SpeechState state() const override { return speaking.isEmpty() ? SpeechState::Ready : SpeechState::Speaking; }
    QStringList voiceNames() override { return hasEngine ? voices : QStringList(); }
    void configure(const QString& voiceName, double rate) override
    {
        voice = voiceName;
        speechRate = rate;
    }
    bool hasEngine = true;
    QStringList voices{QStringLiteral("kal16"), QStringLiteral("slt")};
    QStringList said;
    QString speaking; ///< the text heard now: empty after stop()
    int stops = 0;
    QString voice;
    double speechRate = 0.0;
};

class FakeReaderProbe : public ReaderProbe {
public:
    bool readerInstalled() const override { return installed; }
    bool installed = false;
};

/// Records what the program handed to the desktop instead of opening it.
class FakeDesktop : public DesktopLauncher {
public:
    bool openUrl(const QUrl& url) override;
    bool startProgram(const QString& program, const QStringList& arguments) override;
    QString findProgram(const QString& name) const override;

    QList<QUrl> opened;
    QList<QStringList> started; ///< program followed by its arguments
    bool openSucceeds = true;
    bool startSucceeds = true;
    QHash<QString, QString> programsOnPath; ///< name -> full path
};

/// Network access a test controls: none unless the test hands in a manager (which then
/// talks only to servers the test started on loopback).
class FakeNetwork : public NetworkAccess {
public:
    QNetworkAccessManager* manager() override { return managerToUse; }
    QNetworkAccessManager* managerToUse = nullptr;
};

/// Counts the moments a long loop let events run, and runs the test's hook there
/// (for example a clock tick arriving in the middle of a draw).
class FakeEventPump : public EventPump {
public:
    void processPendingEvents() override;
    int pumps = 0;
    std::function<void()> whilePumping;
    /// Whether really pending events (network replies, timers) run too.
    bool runRealEvents = true;
};

/// Answers save and open dialogs from one script: each call takes the next path (an empty
/// one is a Cancel) and records what the dialog offered.
class FakeFileDialogs : public FileDialogService {
public:
    QString saveFileName(const QString& title, const QString& suggestedPath, const QString& filter) override;
    QString openFileName(const QString& title, const QString& suggestedPath, const QString& filter) override;
    /// Answers from `paths` too, and records its title and start folder like a save dialog.
    QString existingFolder(const QString& title, const QString& startFolder) override;
    QStringList paths;       ///< the answers still to give; none left answers as Cancel
    QStringList titles;      ///< the title of every dialog asked for
    QStringList suggestions; ///< the path each one offered
};

/// The whole bundle of fakes, with a fixed random seed and date.
struct FakeServices {
    FakeServices();
    Services services() const;

    std::shared_ptr<FakeMessageBoxes> messageBoxes;
    std::shared_ptr<FakeProgramEnd> programEnd;
    std::shared_ptr<FakeClock> clock;
    std::shared_ptr<FakeTimers> timers;
    std::shared_ptr<RandomSource> random;
    std::shared_ptr<FakeScreen> screen;
    std::shared_ptr<FakeSound> sound;
    std::shared_ptr<FakeReaderProbe> reader;
    std::shared_ptr<FakeDesktop> desktop;
    std::shared_ptr<FakeNetwork> network;
    std::shared_ptr<FakeEventPump> events;
    /// The real file system unless a test puts in a disk of its own.
    std::shared_ptr<FileSaver> files = realFileSaver();
    std::shared_ptr<FakeFileDialogs> fileDialogs;
    std::shared_ptr<FakeSpeech> speech;
};

} // namespace testsupport
