#include "SingleInstance.h"

#include "core/BeforeProgramEnd.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QSysInfo>
#include <QThread>
#include <QWidget>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray ComeForwardRequest = QByteArrayLiteral("come-forward\n");
const QByteArray ComeForwardAnswer = QByteArrayLiteral("coming\n");

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent) : QObject(parent), m_folder(std::move(folder)) {}

SingleInstance::~SingleInstance()
{
    BeforeProgramEnd::remove(m_endWork);
    release();
}

void SingleInstance::release()
{
    // Close the server before the lock goes, so a copy that takes the lock next finds
    // no socket of ours in its way.
    delete m_server;
    m_server = nullptr;
    if (m_lock)
        m_lock->unlock();
}

bool SingleInstance::preparePrivateFolder(const QString& path)
{
    if (path.isEmpty() || QDir::isRelativePath(path))
        return false;
    const QByteArray native = QFile::encodeName(path);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // lstat: a link to somewhere else is not our folder, whoever made it.
    struct stat info {};
    if (::lstat(native.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

QString SingleInstance::defaultFolder()
{
    QStringList candidates;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtimeDir.isEmpty() && QDir::isAbsolutePath(runtimeDir) && QDir(runtimeDir).exists())
        candidates << QDir(runtimeDir).filePath(QStringLiteral("tarvelo2"));
    candidates << QDir(QDir::tempPath()).filePath(QStringLiteral("tarvelo2-%1").arg(::getuid()));
    candidates << QDir::homePath() + QStringLiteral("/.cache/tarvelo2-run");
    for (const QString& candidate : candidates) {
        if (candidate.startsWith(QDir::homePath() + QStringLiteral("/.cache/")))
            QDir().mkpath(QDir::homePath() + QStringLiteral("/.cache"));
        if (preparePrivateFolder(candidate))
            return candidate;
    }
    return QString();
}

QString SingleInstance::socketPath() const
{
    return m_folder + QStringLiteral("/tarvelo2.socket");
}

QString SingleInstance::lockPath() const
{
    return m_folder + QStringLiteral("/tarvelo2.lock");
}

bool SingleInstance::isListening() const
{
    return m_server && m_server->isListening();
}

SingleInstance::Claim SingleInstance::claim(int answerTimeoutMs)
{
    // Without a private folder there is nowhere safe to meet; run rather than trust a
    // place other users could reach.
    if (m_folder.isEmpty() || !preparePrivateFolder(m_folder))
        return Claim::RunHere;

    m_lock = std::make_unique<QLockFile>(lockPath());
    // Only a dead holder makes a lock stale: a copy may run for days.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        // Only the holder of the lock listens, so a socket file still lying here was left
        // by a copy that ended without cleaning up; nobody can be answering on it.
        listen();
        return Claim::RunHere;
    }
    if (m_lock->error() != QLockFile::LockFailedError && !moveAsideWhatIsNoLock())
        return Claim::RunHere;

    // A live copy holds the lock. It may still be on its way to listening, so keep
    // trying until it answers or the time is up.
    if (m_lock->error() == QLockFile::LockFailedError && askRunningCopyToComeForward(answerTimeoutMs))
        return Claim::OtherCameForward;

    // Nobody answered. A lock that names no process (empty, unreadable, written by
    // something else, or a folder in its place) can only be stale: no live copy holds
    // it, and leaving it would switch the one-copy check off until someone deletes it.
    qint64 pid = 0;
    QString host;
    QString application;
    const bool namesNoProcess = !m_lock->getLockInfo(&pid, &host, &application);
    if ((namesNoProcess || host != QSysInfo::machineHostName()) && moveAsideWhatIsNoLock() && m_lock->tryLock(0)) {
        listen();
        return Claim::RunHere;
    }
    m_lock.reset();
    return Claim::RunHere;
}

bool SingleInstance::moveAsideWhatIsNoLock()
{
    return moveAside(lockPath());
}

bool SingleInstance::moveAside(const QString& path)
{
    // The folder is private to this user, so whatever stands here is the user's own
    // leftover: keep it under another name rather than delete it.
    const QFileInfo entry(path);
    if (!entry.exists() && !entry.isSymLink())
        return true;
    if (QFile::remove(path))
        return true;
    for (int n = 1; n < 100; ++n) {
        const QString aside = path + QStringLiteral(".broken-%1").arg(n);
        if (!QFileInfo::exists(aside) && QDir().rename(path, aside))
            return true;
    }
    return false;
}

bool SingleInstance::askRunningCopyToComeForward(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(socketPath());
        if (!socket.waitForConnected(int(deadline.remainingTime()))) {
            // Not listening yet: try again in a moment.
            QThread::msleep(20);
            continue;
        }
        socket.write(ComeForwardRequest);
        if (!socket.waitForBytesWritten(int(deadline.remainingTime())))
            return false;
        QByteArray answer;
        while (!answer.contains('\n') && !deadline.hasExpired() && answer.size() < 64) {
            if (!socket.waitForReadyRead(int(deadline.remainingTime())))
                break;
            answer += socket.readAll();
        }
        socket.abort();
        return answer == ComeForwardAnswer;
    }
    return false;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    // Only this user may ask the running copy for anything.
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::readRequest);
    // Only the lock's holder listens, so whatever stands at the socket's place (a socket
    // left by a crash, a file, a folder) is in the way of no live copy.
    moveAside(socketPath());
    if (!m_endWork)
        m_endWork = BeforeProgramEnd::add([this] { release(); });
    return m_server->listen(socketPath());
}

void SingleInstance::readRequest()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        const auto handle = [this, socket] {
            if (socket->bytesAvailable() > 64) {
                socket->abort();
                return;
            }
            if (socket->canReadLine() && socket->readLine() == ComeForwardRequest) {
                socket->write(ComeForwardAnswer);
                socket->flush();
                Q_EMIT comeForwardRequested();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle(); // the request may already be waiting
    }
}

bool bringWindowForward(QWidget* window)
{
    if (!window || !window->isVisible())
        return false;
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
    return true;
}

bool bringVisibleWindowForward()
{
    QWidget* window = QApplication::activeModalWidget();
    if (!window || !window->isVisible()) {
        window = nullptr;
        for (QWidget* candidate : QApplication::topLevelWidgets()) {
            if (candidate->isVisible() && candidate->isWindow()) {
                window = candidate;
                break;
            }
        }
    }
    return bringWindowForward(window);
}
