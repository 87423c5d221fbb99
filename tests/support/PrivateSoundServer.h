#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtCore/qtestsupport_core.h>

#include <csignal>
#include <optional>

namespace testsupport {

/// A PulseAudio server with one null sink, private to this test: its own runtime and
/// home folders, so it neither meets nor disturbs any other sound server on the machine.
class PrivateSoundServer {
public:
    ~PrivateSoundServer() { stop(); }

    /// Starts the server and points this process at it. On failure, `whyNot` says why.
    bool start()
    {
        if (!m_dir.isValid())
            return fail(QStringLiteral("no temporary folder: ") + m_dir.errorString());
        const QString pulseaudio = QStandardPaths::findExecutable(QStringLiteral("pulseaudio"));
        if (pulseaudio.isEmpty())
            return fail(QStringLiteral("the pulseaudio program is not installed (scripts/setup.sh installs it)"));

        m_runtime = m_dir.filePath(QStringLiteral("runtime"));
        const QString home = m_dir.filePath(QStringLiteral("home"));
        for (const QString& folder : {m_runtime, home}) {
            if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                return fail(QStringLiteral("cannot make the folder ") + folder);
        }
        // The client side (Qt Multimedia in this process) finds the server through the same two.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime));
        qputenv("HOME", QFile::encodeName(home));
        qunsetenv("PULSE_SERVER");
        qunsetenv("PULSE_RUNTIME_PATH");

        QProcess server;
        server.setProcessChannelMode(QProcess::MergedChannels);
        server.start(pulseaudio, {QStringLiteral("-n"), QStringLiteral("--daemonize=yes"),
                                  QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--disallow-exit"),
                                  QStringLiteral("-L"), QStringLiteral("module-null-sink sink_name=nullsink"),
                                  QStringLiteral("-L"), QStringLiteral("module-native-protocol-unix")});
        if (!server.waitForFinished(30000)) {
            server.kill();
            server.waitForFinished();
            return fail(QStringLiteral("pulseaudio did not come back within 30 s"));
        }
        const QString output = QString::fromLocal8Bit(server.readAll()).trimmed();
        if (server.exitStatus() != QProcess::NormalExit || server.exitCode() != 0)
            return fail(QStringLiteral("pulseaudio ended with code %1: %2").arg(server.exitCode()).arg(output));
        m_pid = readPid();
        if (!m_pid)
            return fail(QStringLiteral("pulseaudio wrote no pid file: ") + output);
        return true;
    }

    void stop()
    {
        if (!m_pid)
            return;
        QProcess::execute(QStandardPaths::findExecutable(QStringLiteral("pulseaudio")), {QStringLiteral("-k")});
        // The server leaves on its own; make sure it has gone before its folders go.
        if (!QTest::qWaitFor([&] { return !isRunning(*m_pid); }, 10000))
            ::kill(*m_pid, SIGKILL);
        m_pid.reset();
    }

    /// How many streams the server is playing now, as the server itself counts them; -1
    /// when it cannot be asked.
    int streamsPlaying() const
    {
        QProcess pactl;
        pactl.start(QStandardPaths::findExecutable(QStringLiteral("pactl")),
                    {QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("sink-inputs")});
        if (!pactl.waitForFinished(10000) || pactl.exitCode() != 0)
            return -1;
        return int(QString::fromLocal8Bit(pactl.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).size());
    }

    QString whyNot;

private:
    bool fail(const QString& reason)
    {
        whyNot = reason;
        return false;
    }

    // A server that has ended but was not reaped yet (its parent is whoever adopted the
    // daemon) still answers kill(); it counts as gone.
    static bool isRunning(pid_t pid)
    {
        if (::kill(pid, 0) != 0)
            return false;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return true;
        const QByteArray line = stat.readAll();
        const qsizetype nameEnd = line.lastIndexOf(')');
        return nameEnd < 0 || line.mid(nameEnd + 2, 1) != "Z";
    }

    std::optional<pid_t> readPid() const
    {
        QFile pidFile(m_runtime + QStringLiteral("/pulse/pid"));
        if (!pidFile.open(QIODevice::ReadOnly))
            return std::nullopt;
        bool ok = false;
        const int pid = QString::fromLatin1(pidFile.readAll()).trimmed().toInt(&ok);
        if (!ok || pid <= 0)
            return std::nullopt;
        return pid_t(pid);
    }

    QTemporaryDir m_dir;
    QString m_runtime;
    std::optional<pid_t> m_pid;
};

} // namespace testsupport
