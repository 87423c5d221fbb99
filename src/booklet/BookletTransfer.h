#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class BookletFileWriter;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class Ticker;
class TimerService;

/// Fetches the booklet over HTTP into its place in the home folder.
///
/// The bytes go, chunk by chunk as the network delivers them, into a temporary file beside
/// the booklet, so memory stays flat however large the answer. Only a transfer that
/// reached its end with a success status, every byte the server announced, and a body
/// that passes the hint flow's own test of a whole booklet (BookletFile::judge), is moved
/// into the booklet's place. A stopped or
/// failed transfer leaves no partial file and never touches a booklet that is already there.
///
/// The transfer runs on the caller's event loop, so the window that shows it stays
/// responsive without a loop of its own.
class BookletTransfer : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Completed,       ///< the whole file is in place
        Stopped,         ///< stop() was called; nothing was kept
        CannotWrite,     ///< the target could not be written (folder, permissions)
        ConnectionError, ///< the booklet could not be fetched; connectionProblem() says why
        DiskFull,        ///< the disk ran out of space on the way
        TimedOut,        ///< the server went silent for longer than the silence limit
        NotABooklet,     ///< what came back is no booklet; problem() says what it was
    };
    Q_ENUM(Outcome)

    /// Why a transfer ended with ConnectionError.
    enum class ConnectionProblem {
        None,
        CannotConnect,    ///< no connection to the server (refused, unknown host, no network)
        NotAWebAddress,   ///< the address is no http or https address (file:, ftp:, garbage)
        ServerRefused,    ///< the server answered with an error status (4xx): no file there
        ServerFault,      ///< the server answered with a fault of its own (5xx)
        TooManyRedirects, ///< the server sent the request round in circles, or too far
        RedirectedOffTheWeb, ///< the server sent the request on to an address that is not http or https
        CutOff,           ///< the connection ended before every byte had arrived
        Undecodable,      ///< the answer came packed in a way that could not be unpacked
    };
    Q_ENUM(ConnectionProblem)

    /// No real booklet comes near this; anything larger is not the booklet.
    static constexpr qint64 LargestBooklet = 200LL * 1024 * 1024;
    /// How long the server may stay silent before the transfer gives up.
    static constexpr int DefaultSilenceSeconds = 30;
    /// Redirects followed on the way to the file (http -> https -> a new path takes two);
    /// a loop fails long before it matters.
    static constexpr int MaximumRedirects = 8;

    explicit BookletTransfer(QObject* parent = nullptr);
    ~BookletTransfer() override;

    /// Where the silence is measured: a second-ticker from `timers` (a real timer when
    /// null), and the seconds without a byte after which the transfer stops.
    void setSilenceWatch(TimerService* timers, int seconds = DefaultSilenceSeconds);
    /// The time a finished body may take to open before it counts as no booklet.
    void setOpenTimeLimit(int ms) { m_openTimeLimitMs = ms; }

    /// Starts fetching `url` into `targetPath` with `manager`, straight to the server
    /// (no proxy) and past any cache. Returns false at once, with nothing started, when
    /// the temporary file beside the target cannot be created; otherwise `finished`
    /// follows later, exactly once.
    bool start(QNetworkAccessManager* manager, const QUrl& url, const QString& targetPath);

    /// Aborts a running transfer and throws away what it wrote; `finished(Stopped)`
    /// follows at once. Does nothing when no transfer runs.
    void stop();

    bool isRunning() const { return bool(m_writer); }
    qint64 bytesReceived() const { return m_received; }
    /// The size the server announced, or -1 while unknown.
    qint64 expectedSize() const { return m_expected; }
    /// For NotABooklet: what came back, in plain words.
    QString problem() const { return m_problem; }
    /// For ConnectionError: why.
    ConnectionProblem connectionProblem() const { return m_connectionProblem; }
    /// For ServerRefused and ServerFault: the status the server answered with.
    int httpStatus() const { return m_httpStatus; }

Q_SIGNALS:
    /// The server told the size of the file.
    void sizeKnown(qint64 bytes);
    /// A chunk of `bytes` was written; `total` so far.
    void chunkWritten(qint64 bytes, qint64 total);
    void finished(BookletTransfer::Outcome outcome);

private:
    void onMetaData();
    void onReadyRead();
    void onFinished();
    /// Sends the request for `url`; each redirect is followed by a new request from here.
    void request(const QUrl& url);
    /// The answer in hand is a redirect: follows it, or ends the transfer. True when handled.
    bool followRedirect();
    void failConnection(ConnectionProblem problem);
    static bool isRedirectStatus(int status);
    void onSecond();
    void heard() { m_silentSeconds = 0; }
    void refuse(const QString& problem);
    void end(Outcome outcome);
    void stopWatch();
    bool statusIsSuccess() const;
    /// Checks the finished body before it replaces anything; empty when it is a booklet.
    QString checkBody() const;

    QPointer<QNetworkAccessManager> m_manager;
    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<BookletFileWriter> m_writer;
    TimerService* m_timers = nullptr;
    std::unique_ptr<Ticker> m_ticker;
    QTimer* m_timer = nullptr;
    int m_silenceSeconds = DefaultSilenceSeconds;
    int m_silentSeconds = 0;
    int m_openTimeLimitMs;
    int m_redirects = 0;
    qint64 m_received = 0;
    qint64 m_expected = -1;
    QByteArray m_head;     ///< the body's first bytes, to tell a PDF from anything else
    QByteArray m_type;     ///< the content type the server named
    QString m_problem;
    ConnectionProblem m_connectionProblem = ConnectionProblem::None;
    int m_httpStatus = 0;
    QList<QUrl> m_visited; ///< the addresses asked so far, to see a loop
    bool m_writeFailed = false;
    bool m_badStatus = false;
    quint64 m_generation = 0; ///< tells a later transfer from an earlier one
};
