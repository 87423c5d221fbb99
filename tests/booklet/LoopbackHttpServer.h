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
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr) : QTcpServer(parent)
    {
        listen(QHostAddress::LocalHost, 0);
    }

    /// The body every successful answer carries: a pattern that shows any lost or moved byte.
    static QByteArray bodyOfSize(qint64 size)
    {
        QByteArray body(size, Qt::Uninitialized);
        for (qint64 i = 0; i < size; ++i)
            body[i] = char((i * 131 + i / 977) & 0xff);
        return body;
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
        switch (mode) {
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

    QHash<QTcpSocket*, QByteArray> m_pending;
    QList<QPointer<QTcpSocket>> m_slow;
    QHash<QTcpSocket*, qint64> m_slowSent;
};
