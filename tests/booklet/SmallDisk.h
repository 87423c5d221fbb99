#pragma once

#include <QFile>
#include <QStorageInfo>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>

/// A disk of 12 MB of its own (room for two whole booklets) (a memory file system), so that running out of space is real.
/// Mounting needs the right to do so; without it the test that needs one is skipped.
class SmallDisk {
public:
    SmallDisk()
    {
        m_mounted = m_dir.isValid()
                    && ::mount("tmpfs", QFile::encodeName(m_dir.path()).constData(), "tmpfs", 0, "size=12m") == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            ::umount2(QFile::encodeName(m_dir.path()).constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString path() const { return m_dir.path(); }
    qint64 available() const
    {
        QStorageInfo info(m_dir.path());
        info.refresh();
        return info.bytesAvailable();
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};
