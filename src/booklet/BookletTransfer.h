#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;
class QNetworkReply;
class QSaveFile;

/// Fetches the booklet over HTTP into its place in the home folder.
///
/// The bytes go, chunk by chunk as the network delivers them, into a temporary file beside
/// the booklet; only a transfer that reached its end with a success status and every byte
/// the server announced is moved into the booklet's place. A stopped or failed transfer
/// leaves no partial file and never touches a booklet that is already there.
///
/// The transfer runs on the caller's event loop, so the window that shows it stays
/// responsive without a loop of its own.
class BookletTransfer : public QObject {
    Q_OBJECT
public:
    enum class Outcome {
        Completed,       ///< the whole file is in place
        Stopped,         ///< stop() was called; nothing was kept
        CannotWrite,     ///< the target could not be written (folder, permissions, full disk)
        ConnectionError, ///< no connection, an error status, a redirect loop, or a cut-off body
    };
    Q_ENUM(Outcome)

    explicit BookletTransfer(QObject* parent = nullptr);
    ~BookletTransfer() override;

    /// Starts fetching `url` into `targetPath` with `manager`, straight to the server
    /// (no proxy) and past any cache. Returns false at once, with nothing started, when
    /// the temporary file beside the target cannot be created; otherwise `finished`
    /// follows later, exactly once.
    bool start(QNetworkAccessManager* manager, const QUrl& url, const QString& targetPath);

    /// Aborts a running transfer and throws away what it wrote; `finished(Stopped)`
    /// follows at once. Does nothing when no transfer runs.
    void stop();

    bool isRunning() const { return bool(m_file); }
    qint64 bytesReceived() const { return m_received; }
    /// The size the server announced, or -1 while unknown.
    qint64 expectedSize() const { return m_expected; }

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
    void end(Outcome outcome);
    bool statusIsSuccess() const;

    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<QSaveFile> m_file;
    qint64 m_received = 0;
    qint64 m_expected = -1;
    bool m_writeFailed = false;
    bool m_badStatus = false;
    quint64 m_generation = 0; ///< tells a later transfer from an earlier one
};
