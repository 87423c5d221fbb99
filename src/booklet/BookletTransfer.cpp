#include "booklet/BookletTransfer.h"

#include "booklet/BookletFile.h"
#include "booklet/BookletFileWriter.h"
#include "booklet/BookletOpenCheck.h"
#include "core/Services.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace {

const QByteArray PdfSignature = "%PDF-";
// What the network layer may hold back before the transfer has read it.
constexpr qint64 ReadBufferSize = 1024 * 1024;

bool isWebAddress(const QUrl& url)
{
    return url.isValid() && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
}

QString megabytes(qint64 bytes)
{
    return QString::number((bytes + 512 * 1024) / (1024 * 1024));
}

} // namespace

BookletTransfer::BookletTransfer(QObject* parent)
    : QObject(parent), m_openTimeLimitMs(BookletOpenCheck::DefaultTimeLimitMs)
{
}

BookletTransfer::~BookletTransfer()
{
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
    }
    // The writer's destructor drops the temporary file of an unfinished transfer.
}

void BookletTransfer::setSilenceWatch(TimerService* timers, int seconds)
{
    m_timers = timers;
    m_silenceSeconds = seconds;
}

bool BookletTransfer::start(QNetworkAccessManager* manager, const QUrl& url, const QString& targetPath)
{
    stop();
    m_received = 0;
    m_expected = -1;
    m_head.clear();
    m_type.clear();
    m_problem.clear();
    m_connectionProblem = ConnectionProblem::None;
    m_httpStatus = 0;
    m_visited.clear();
    m_writeFailed = false;
    m_badStatus = false;
    m_redirects = 0;
    m_silentSeconds = 0;

    auto writer = std::make_unique<BookletFileWriter>(targetPath);
    // Never write into the booklet itself: without its temporary file there is no transfer.
    if (!writer->open())
        return false;
    m_writer = std::move(writer);
    ++m_generation;

    if (!manager || !isWebAddress(url)) {
        // Report the failure the way a refused connection is reported: after start() returned.
        const ConnectionProblem problem = manager ? ConnectionProblem::NotAWebAddress : ConnectionProblem::CannotConnect;
        const quint64 generation = m_generation;
        QMetaObject::invokeMethod(
            this,
            [this, generation, problem] {
                if (generation == m_generation)
                    failConnection(problem);
            },
            Qt::QueuedConnection);
        return true;
    }
    m_manager = manager;

    // A server that never answers, or stops in the middle, must not keep the user waiting
    // for ever: a tick a second counts the silence.
    if (m_timers) {
        m_ticker = m_timers->createTicker([this] { onSecond(); });
        m_ticker->start(1000);
    } else {
        if (!m_timer) {
            m_timer = new QTimer(this);
            m_timer->setInterval(1000);
            connect(m_timer, &QTimer::timeout, this, &BookletTransfer::onSecond);
        }
        m_timer->start();
    }
    request(url);
    return true;
}

void BookletTransfer::request(const QUrl& url)
{
    m_visited.append(url);
    // A direct connection: the booklet is fetched from the server, never through a proxy.
    m_manager->setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Redirects are followed here, one new request a hop, so that each is looked at (web
    // addresses only, no address twice, only a few) and every hop is asked for once.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // No Accept-Encoding of our own: the network layer then asks for compression itself
    // and decodes a compressed answer, so the file holds the booklet, never its packing.
    request.setRawHeader("Cache-Control", "no-cache");

    m_reply = m_manager->get(request);
    m_reply->setReadBufferSize(ReadBufferSize);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &BookletTransfer::onMetaData);
    connect(m_reply, &QNetworkReply::readyRead, this, &BookletTransfer::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &BookletTransfer::onFinished);
}

void BookletTransfer::stop()
{
    if (!m_writer)
        return;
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

bool BookletTransfer::isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool BookletTransfer::followRedirect()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (!isRedirectStatus(status) || !target.isValid())
        return false;
    const QUrl next = m_reply->url().resolved(target.toUrl());
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_reply = nullptr;
    heard();
    ++m_redirects;
    if (!isWebAddress(next)) {
        failConnection(ConnectionProblem::RedirectedOffTheWeb);
        return true;
    }
    if (m_visited.contains(next) || m_redirects > MaximumRedirects) {
        failConnection(ConnectionProblem::TooManyRedirects);
        return true;
    }
    // Nothing of a redirect's own body was kept: the file starts at the new address.
    m_expected = -1;
    m_head.clear();
    m_type.clear();
    m_badStatus = false;
    request(next);
    return true;
}

void BookletTransfer::onMetaData()
{
    if (!m_reply)
        return;
    heard();
    // A redirect is an answer on the way to the file, not the file.
    const QVariant statusAttribute = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttribute.toInt();
    if (!statusAttribute.isValid() || isRedirectStatus(status))
        return;
    // An error page is no booklet: keep none of its bytes.
    m_badStatus = !statusIsSuccess();
    if (m_badStatus)
        return;
    m_type = m_reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    // A compressed answer announces its packed size; the file is the unpacked one.
    const QByteArray encoding = m_reply->rawHeader("Content-Encoding").trimmed().toLower();
    if (!encoding.isEmpty() && encoding != "identity")
        return;
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    bool known = false;
    const qint64 bytes = length.toLongLong(&known);
    // A length of 0 tells nothing the body will not: under load, a redirect's
    // "Content-Length: 0" can still be seen here after the new address has answered.
    if (!known || bytes <= 0 || bytes == m_expected)
        return;
    if (bytes > LargestBooklet) {
        refuse(QStringLiteral("The server offered a file of %1 MB, far larger than the booklet.").arg(megabytes(bytes)));
        return;
    }
    m_expected = bytes;
    Q_EMIT sizeKnown(bytes);
}

void BookletTransfer::onReadyRead()
{
    if (!m_reply || !m_writer)
        return;
    heard();
    // The headers that came with these bytes are the file's own, whatever was seen before.
    if (m_expected < 0)
        onMetaData();
    if (!m_reply)
        return; // the size announced was refused
    if (m_badStatus || !statusIsSuccess()) {
        m_reply->readAll(); // discard
        return;
    }
    const QByteArray chunk = m_reply->readAll();
    if (chunk.isEmpty())
        return;
    if (m_head.size() < PdfSignature.size()) {
        m_head += chunk.left(PdfSignature.size() - m_head.size());
        // Stop at once when the first bytes already show that this is no PDF.
        if (!PdfSignature.startsWith(m_head.left(PdfSignature.size()))) {
            refuse(checkBody());
            return;
        }
    }
    if (m_received + chunk.size() > LargestBooklet) {
        refuse(QStringLiteral("The server sent more than %1 MB, far more than the booklet.")
                   .arg(megabytes(LargestBooklet)));
        return;
    }
    if (!m_writer->write(chunk.constData(), chunk.size())) {
        end(m_writer->failure() == BookletFileWriter::Failure::DiskFull ? Outcome::DiskFull : Outcome::CannotWrite);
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
    if (!m_reply)
        return; // the last bytes ended the transfer
    if (followRedirect())
        return;
    const bool badStatus = m_badStatus || !statusIsSuccess();
    const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = m_reply->error();
    m_reply->disconnect(this);
    m_reply->deleteLater();
    m_reply = nullptr;

    if (badStatus) {
        m_httpStatus = status.toInt();
        failConnection(m_httpStatus >= 500 ? ConnectionProblem::ServerFault : ConnectionProblem::ServerRefused);
        return;
    }
    if (error != QNetworkReply::NoError) {
        // Without a status line the server was never reached; after it, the answer broke off
        // or could not be unpacked.
        if (!status.isValid())
            failConnection(ConnectionProblem::CannotConnect);
        else if (error == QNetworkReply::ProtocolFailure || error == QNetworkReply::UnknownContentError)
            failConnection(ConnectionProblem::Undecodable);
        else
            failConnection(ConnectionProblem::CutOff);
        return;
    }
    // A cut-off body is a failure even where the network layer did not call it one.
    if (m_expected >= 0 && m_received != m_expected) {
        failConnection(ConnectionProblem::CutOff);
        return;
    }
    if (!m_writer->finish()) {
        end(m_writer->failure() == BookletFileWriter::Failure::DiskFull ? Outcome::DiskFull : Outcome::CannotWrite);
        return;
    }
    const QString problem = checkBody();
    if (!problem.isEmpty()) {
        m_problem = problem;
        end(Outcome::NotABooklet);
        return;
    }
    if (!m_writer->commit()) {
        end(m_writer->failure() == BookletFileWriter::Failure::DiskFull ? Outcome::DiskFull : Outcome::CannotWrite);
        return;
    }
    stopWatch();
    m_writer.reset();
    Q_EMIT finished(Outcome::Completed);
}

QString BookletTransfer::checkBody() const
{
    if (m_received == 0 && m_head.isEmpty())
        return QStringLiteral("The server sent an empty file instead of the booklet.");
    if (!m_head.startsWith(PdfSignature)) {
        const QByteArray start = m_head.trimmed().toLower();
        if (m_type.toLower().contains("html") || start.startsWith('<'))
            return QStringLiteral("The server sent a web page instead of the booklet.");
        return QStringLiteral("The server sent a file that is not a PDF document.");
    }
    // The same test the hint flow puts the booklet to: a file it would delete as damaged
    // (a short notice that the booklet has moved, say) never takes the booklet's place.
    switch (BookletFile::judge(m_writer->temporaryPath(), m_openTimeLimitMs)) {
    case BookletFile::Verdict::Whole:
        return QString();
    case BookletFile::Verdict::TooShort:
        return QStringLiteral("The server sent a PDF document of %1 KB, too short to be the booklet (perhaps a notice "
                              "that the booklet has moved).")
            .arg((m_received + 1023) / 1024);
    case BookletFile::Verdict::PasswordProtected:
        return QStringLiteral("The server sent a PDF document that is locked with a password.");
    case BookletFile::Verdict::Unreadable:
    case BookletFile::Verdict::Missing:
    case BookletFile::Verdict::NotAFile:
        break;
    }
    return QStringLiteral("The server sent a PDF document that is damaged and cannot be opened.");
}

void BookletTransfer::onSecond()
{
    if (!m_reply || !m_writer)
        return;
    if (++m_silentSeconds >= m_silenceSeconds)
        end(Outcome::TimedOut);
}

void BookletTransfer::failConnection(ConnectionProblem problem)
{
    m_connectionProblem = problem;
    end(Outcome::ConnectionError);
}

void BookletTransfer::refuse(const QString& problem)
{
    m_problem = problem;
    end(Outcome::NotABooklet);
}

void BookletTransfer::stopWatch()
{
    m_ticker.reset();
    if (m_timer)
        m_timer->stop();
}

void BookletTransfer::end(Outcome outcome)
{
    // Once per transfer: a failure queued for later is void after a stop.
    if (!m_writer)
        return;
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    stopWatch();
    m_writer.reset(); // removes the temporary file
    Q_EMIT finished(outcome);
}
