#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

/// Keeps one running copy of the program per user. A new copy first asks a running one
/// to come forward; when nobody answers it listens itself, so later copies find it.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// `serverName` names the local socket; see defaultServerName().
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// The per-user socket: in $XDG_RUNTIME_DIR when there is one, else in the temp folder
    /// with the user's id in its name.
    static QString defaultServerName();

    /// True when a running copy answered and was asked to bring its window forward.
    bool askRunningCopyToComeForward(int timeoutMs = 2000);
    /// Starts listening for later copies, removing a socket left behind by a copy that crashed.
    bool listen();

Q_SIGNALS:
    /// A later copy asked this one to restore, raise and activate its window.
    void comeForwardRequested();

private:
    void readRequest();

    QString m_serverName;
    QLocalServer* m_server = nullptr;
};

/// Restores, raises and activates the window a user would expect to see: the active modal
/// window if any, else the first visible top-level window. Returns false when none is visible.
bool bringVisibleWindowForward();
