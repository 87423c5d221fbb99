#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

/// A small HTTP server on 127.0.0.1 inside the test process, answering every request
/// the way its mode says, so the download meets real sockets without leaving the machine.
class LoopbackHttpServer : public QTcpServer {
    Q_OBJECT
public:
    enum class Mode {
        Normal,         ///< 200, the body with its length
        NoLength,       ///< 200, the body without a length, ended by closing the connection
        NotFound,       ///< 404 with a small error page
        ServerError,    ///< 500 with a small error page
        ResetMidway,    ///< 200 with the length, half the body, then the connection is cut
        Slow,           ///< 200 with the length, one chunk, then more only on sendMore()
        RedirectLoop,   ///< 302 to the same address, for ever
        Redirect,       ///< 301 to another path on this server, which then answers as Normal
        RedirectToFtp,  ///< 302 to an ftp address
        Gzip,           ///< 200, the body packed with gzip and said to be so
        Silent,         ///< takes the request and never answers
        Html,           ///< 200, a web page instead of the file
        HugeLength,     ///< 200 announcing 300 MB, then the start of the body and silence
        EndlessZeros,   ///< 200 without a length, zeros until the client goes
        RedirectChain,  ///< /nK answers 302 to /n(K-1) (K > 0), and /n0 answers as Normal
        BadEncoding,    ///< 200, said to be packed with gzip, but the bytes are no gzip at all
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr) : QTcpServer(parent)
    {
        listen(QHostAddress::LocalHost, 0);
    }

    /// The body every successful answer carries: a PDF of one empty page whose filler
    /// stream is a pattern that shows any lost or moved byte, `size` bytes in all (below
    /// a kilobyte, only the pattern, which is no PDF).
    static QByteArray bodyOfSize(qint64 size)
    {
        const auto pattern = [](qint64 length) {
            QByteArray bytes(length, Qt::Uninitialized);
            for (qint64 i = 0; i < length; ++i)
                bytes[i] = char((i * 131 + i / 977) & 0xff);
            return bytes;
        };
        if (size < 1024)
            return pattern(size);
        qint64 filler = size - 400;
        for (;;) {
            const QList<QByteArray> objects = {
                "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] >>",
                "<< /Length " + QByteArray::number(filler) + " >>\nstream\n" + pattern(filler) + "\nendstream"};
            QByteArray pdf = "%PDF-1.4\n";
            QList<qint64> offsets;
            for (int i = 0; i < objects.size(); ++i) {
                offsets.append(pdf.size());
                pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
            }
            const qint64 table = pdf.size();
            pdf += "xref\n0 5\n0000000000 65535 f \n";
            for (const qint64 offset : offsets)
                pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
            pdf += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + QByteArray::number(table) + "\n%%EOF\n";
            if (pdf.size() == size)
                return pdf;
            filler += size - pdf.size();
        }
    }

    QUrl url(const QString& path = QStringLiteral("/Australian_Citizenship_2009.pdf")) const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
    }

    /// A loopback address where nothing listens: a port this server had and gave up.
    static QUrl refusingUrl()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(QStringLiteral("http://127.0.0.1:%1/Australian_Citizenship_2009.pdf").arg(port));
    }

    Mode mode = Mode::Normal;
    QByteArray body = bodyOfSize(300000);
    /// Bytes sent at once in Slow mode, and by each sendMore().
    qint64 slowChunk = 16384;
    int requests = 0;
    QByteArray lastRequest;
    /// The path of every request, in order.
    QList<QByteArray> paths;
    /// Every peer that connected, to show nothing else did.
    QList<QHostAddress> peers;

    /// Slow mode: sends the next chunk to every open connection (the last one closes it).
    void sendMore()
    {
        for (const QPointer<QTcpSocket>& socket : m_slow) {
            if (!socket)
                continue;
            qint64& sent = m_slowSent[socket];
            const QByteArray piece = body.mid(sent, slowChunk);
            sent += piece.size();
            socket->write(piece);
            if (sent >= body.size())
                socket->disconnectFromHost();
        }
    }

    /// Slow-mode connections the client still holds open; once it is 0 no more bytes can reach it.
    int openSlowConnections() const
    {
        int open = 0;
        for (const QPointer<QTcpSocket>& socket : m_slow)
            if (socket && socket->state() == QAbstractSocket::ConnectedState)
                ++open;
        return open;
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        auto* socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
        peers.append(socket->peerAddress());
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onRequestBytes(socket); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }

private:
    void onRequestBytes(QTcpSocket* socket)
    {
        m_pending[socket] += socket->readAll();
        if (!m_pending[socket].contains("\r\n\r\n"))
            return;
        const QByteArray request = m_pending.take(socket);
        ++requests;
        const QByteArray path = request.split(' ').value(1);
        lastRequest = request;
        paths.append(path);
        if (path.startsWith("/moved")) {
            socket->write(head("200 OK", body.size()) + body);
            socket->disconnectFromHost();
            return;
        }
        switch (mode) {
        case Mode::RedirectChain: {
            const int hop = path.startsWith("/n") ? path.mid(2).toInt() : 0;
            if (hop > 0) {
                // Every other hop names the whole address, as a move to another server would.
                const QByteArray next = "/n" + QByteArray::number(hop - 1);
                const QByteArray location =
                    hop % 2 ? url(QString::fromLatin1(next)).toEncoded() : next;
                socket->write("HTTP/1.1 302 Found\r\nLocation: " + location + "\r\nContent-Length: 0\r\n\r\n");
                return;
            }
            socket->write(head("200 OK", body.size()) + body);
            break;
        }
        case Mode::BadEncoding: {
            const QByteArray bytes = "this is not gzip at all, " + QByteArray(4000, 'x');
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Encoding: gzip\r\nContent-Length: "
                          + QByteArray::number(bytes.size()) + "\r\nConnection: close\r\n\r\n" + bytes);
            break;
        }
        case Mode::Redirect:
            socket->write("HTTP/1.1 301 Moved Permanently\r\nLocation: /moved" + path
                          + "\r\nContent-Length: 0\r\n\r\n");
            return;
        case Mode::RedirectToFtp:
            socket->write("HTTP/1.1 302 Found\r\nLocation: ftp://127.0.0.1/booklet.pdf\r\nContent-Length: 0\r\n\r\n");
            return;
        case Mode::Gzip: {
            const QByteArray packed = gzip(body);
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nContent-Encoding: gzip\r\nContent-Length: "
                          + QByteArray::number(packed.size()) + "\r\nConnection: close\r\n\r\n" + packed);
            break;
        }
        case Mode::Silent:
            m_silent.append(socket);
            return;
        case Mode::Html: {
            const QByteArray page = "<!DOCTYPE html>\n<html><body><h1>Welcome</h1><p>Please sign in.</p></body></html>\n";
            socket->write(head("200 OK", page.size(), "text/html; charset=utf-8") + page);
            break;
        }
        case Mode::HugeLength:
            socket->write(head("200 OK", 300LL * 1024 * 1024) + body.left(1000));
            m_silent.append(socket);
            return;
        case Mode::EndlessZeros: {
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nConnection: close\r\n\r\n");
            const QByteArray zeros(1024 * 1024, '\0');
            socket->write(zeros);
            connect(socket, &QTcpSocket::bytesWritten, socket, [socket, zeros] {
                if (socket->bytesToWrite() < zeros.size())
                    socket->write(zeros);
            });
            return;
        }
        case Mode::Normal:
            socket->write(head("200 OK", body.size()) + body);
            break;
        case Mode::NoLength:
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/pdf\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
            return;
        case Mode::NotFound:
            socket->write(head("404 Not Found", 9, "text/plain") + "Not found");
            break;
        case Mode::ServerError:
            socket->write(head("500 Internal Server Error", 12, "text/plain") + "Server error");
            break;
        case Mode::ResetMidway:
            socket->write(head("200 OK", body.size()) + body.left(body.size() / 2));
            socket->flush();
            socket->abort();
            return;
        case Mode::Slow:
            socket->write(head("200 OK", body.size()) + body.left(slowChunk));
            m_slow.append(socket);
            m_slowSent[socket] = std::min<qint64>(slowChunk, body.size());
            return;
        case Mode::RedirectLoop:
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + path + "\r\nContent-Length: 0\r\n\r\n");
            return;
        }
        socket->disconnectFromHost();
    }

    static QByteArray head(const QByteArray& status, qint64 length, const QByteArray& type = "application/pdf")
    {
        return "HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: " + QByteArray::number(length)
               + "\r\nConnection: close\r\n\r\n";
    }

    /// gzip's own packing (RFC 1952) around zlib's deflate stream.
    static QByteArray gzip(const QByteArray& data)
    {
        const QByteArray zlib = qCompress(data, 9).mid(4); // drop Qt's length prefix
        QByteArray result("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
        result += zlib.mid(2, zlib.size() - 6); // the raw deflate stream between zlib's head and check sum
        quint32 crc = 0xffffffffu;
        for (const char c : data) {
            crc ^= quint8(c);
            for (int bit = 0; bit < 8; ++bit)
                crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
        }
        crc ^= 0xffffffffu;
        const quint32 size = quint32(data.size());
        for (const quint32 value : {crc, size})
            for (int i = 0; i < 4; ++i)
                result += char((value >> (8 * i)) & 0xff);
        return result;
    }

    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QPointer<QTcpSocket>> m_silent;
    QList<QPointer<QTcpSocket>> m_slow;
    QHash<QTcpSocket*, qint64> m_slowSent;
};
