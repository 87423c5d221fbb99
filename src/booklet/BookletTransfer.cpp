#include "booklet/BookletTransfer.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace {

// Far more than any publisher's server needs; a loop of redirects fails long before.
constexpr int MaximumRedirects = 10;

} // namespace

BookletTransfer::BookletTransfer(QObject* parent) : QObject(parent) {}

BookletTransfer::~BookletTransfer()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    // The QSaveFile destructor drops the temporary file of an unfinished transfer.
}

bool BookletTransfer::start(QNetworkAccessManager* manager, const QUrl& url, const QString& targetPath)
{
    stop();
    m_received = 0;
    m_expected = -1;
    m_writeFailed = false;
    m_badStatus = false;

    auto file = std::make_unique<QSaveFile>(targetPath);
    // Never write into the booklet itself: without its temporary file there is no transfer.
    file->setDirectWriteFallback(false);
    if (!file->open(QIODevice::WriteOnly))
        return false;
    m_file = std::move(file);
    ++m_generation;

    const bool web = url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    if (!manager || !web) {
        // Report the failure the way a refused connection is reported: after start() returned.
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation] {
                if (generation == m_generation)
                    end(Outcome::ConnectionError);
            },
            Qt::QueuedConnection);
        return true;
    }

    // A direct connection: the booklet is fetched from the server, never through a proxy.
    manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaximumRedirects);
    // The bytes on the wire are the bytes of the file, so the progress and the announced
    // size speak of the same thing.
    request.setRawHeader("Accept-Encoding", "identity");
    request.setRawHeader("Cache-Control", "no-cache");

    m_reply = manager->get(request);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &BookletTransfer::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &BookletTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &BookletTransfer::onFinished);
    return true;
}

void BookletTransfer::stop()
{
    if (!m_file)
        return;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    end(Outcome::Stopped);
}

bool BookletTransfer::statusIsSuccess() const
{
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return true; // no answer yet: the reply's own error tells
    const int code = status.toInt();
    return code >= 200 && code < 300;
}

void BookletTransfer::onMetaData()
{
    if (!m_reply)
        return;
    const QVariant redirect = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (redirect.isValid())
        return; // an answer on the way to the file, not the file
    if (!statusIsSuccess()) {
        // An error page is no booklet: keep none of its bytes.
        m_badStatus = true;
        return;
    }
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    bool known = false;
    const qint64 bytes = length.toLongLong(&known);
    if (known && bytes >= 0 && bytes != m_expected) {
        m_expected = bytes;
        Q_EMIT sizeKnown(bytes);
    }
}

void BookletTransfer::onReadyRead()
{
    if (!m_reply || !m_file)
        return;
    if (m_badStatus || m_writeFailed || !statusIsSuccess()) {
        m_reply->readAll(); // discard
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    if (m_file->write(chunk) != chunk.size()) {
        m_writeFailed = true;
        m_reply->abort();
        return;
    }
    m_received += chunk.size();
    Q_EMIT chunkWritten(chunk.size(), m_received);
}

void BookletTransfer::onFinished()
{
    if (!m_reply)
        return;
    // Whatever is still buffered belongs to the file.
    if (m_reply->bytesAvailable() > 0)
        onReadyRead();
    const bool badStatus = m_badStatus || !statusIsSuccess();
    const QNetworkReply::NetworkError error = m_reply->error();
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_reply = nullptr;

    if (m_writeFailed) {
        end(Outcome::CannotWrite);
        return;
    }
    // A cut-off body is a failure even where the network layer did not call it one.
    const bool shortBody = m_expected >= 0 && m_received != m_expected;
    if (badStatus || error != QNetworkReply::NoError || shortBody) {
        end(Outcome::ConnectionError);
        return;
    }
    if (!m_file->commit()) {
        m_file.reset();
        Q_EMIT finished(Outcome::CannotWrite);
        return;
    }
    m_file.reset();
    Q_EMIT finished(Outcome::Completed);
}

void BookletTransfer::end(Outcome outcome)
{
    // Once per transfer: a failure queued for later is void after a stop.
    if (!m_file)
        return;
    m_file->cancelWriting();
    m_file.reset(); // removes the temporary file
    Q_EMIT finished(outcome);
}
