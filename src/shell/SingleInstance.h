#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <memory>

class QLocalServer;
class QWidget;

/// Keeps one running copy of the program per user. The copies meet in a folder that only
/// the user owns and can enter: the running copy holds a lock file there for its whole
/// life and listens on a local socket beside it. A new copy that cannot take the lock asks
/// the running one to come forward and waits a short time for its answer.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    /// `folder` is where the lock and the socket lie; it must be private to the user
    /// (see preparePrivateFolder). An empty folder turns the check off.
    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    /// The user's private folder for the lock and the socket: $XDG_RUNTIME_DIR/tarvelo2,
    /// else tarvelo2-<uid> in the temp folder, else ~/.cache/tarvelo2-run; the first one
    /// that is, or can be made, private to the user. Empty when none can.
    static QString defaultFolder();
    /// Makes `path` a folder with mode 0700 when nothing is there, and checks that what is
    /// there is a real folder (not a link) owned by this user that nobody else may enter.
    /// Something that fails the check is left exactly as it is. True when usable.
    static bool preparePrivateFolder(const QString& path);

    enum class Claim {
        RunHere,        ///< go on starting; listening when this copy holds the lock
        OtherCameForward ///< a running copy answered and comes forward: end this one
    };
    /// Takes the lock and listens, or, when another live copy holds the lock, asks it to
    /// come forward. A copy that does not answer within `answerTimeoutMs` (hung, or not a
    /// copy of this program at all) is left alone and this copy runs. A lock that names
    /// another computer and whose copy does not answer is taken over: the folder is this
    /// computer's own, so such a lock was left behind (the computer's name changed, or the
    /// folder was copied), and no copy there can ever answer on it.
    Claim claim(int answerTimeoutMs = 3000);

    /// True when this copy holds the lock and answers later copies.
    bool isListening() const;
    QString socketPath() const;
    QString lockPath() const;

Q_SIGNALS:
    /// A later copy asked this one to restore, raise and activate its window.
    void comeForwardRequested();

private:
    /// Takes whatever stands at the lock's place out of the way; true when the place is free.
    bool moveAsideWhatIsNoLock();
    /// Removes a file or link at `path`, or renames a folder there aside; true when free.
    static bool moveAside(const QString& path);
    bool askRunningCopyToComeForward(int timeoutMs);
    bool listen();
    void readRequest();

    /// Gives up the lock and the socket: from the destructor, or just before the program
    /// ends at once (which skips the destructor).
    void release();

    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
    int m_endWork = 0; ///< the release registered for an immediate program end
};

/// Restores, raises and activates `window`. Returns false when it is null or hidden.
bool bringWindowForward(QWidget* window);

/// Restores, raises and activates the window a user would expect to see: the active modal
/// window if any, else the first visible top-level window. Returns false when none is visible.
bool bringVisibleWindowForward();
