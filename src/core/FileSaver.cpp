#include "core/FileSaver.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool isSpaceError(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

// QSaveFile on its own is not enough: Qt 6.4 lets commit() succeed after the last
// buffered write failed, which put an empty file in place of a good one on a full disk.
// So the copy is written unbuffered, synced, and its size on disk is read back by the
// caller before the rename.
class QtSavingFile : public SavingFile {
public:
    explicit QtSavingFile(const QString& path) : m_file(path) {}

    bool open() override
    {
        if (m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return true;
        noteFailure(errno);
        return false;
    }

    qint64 write(const QByteArray& bytes) override
    {
        errno = 0;
        const qint64 written = m_file.write(bytes);
        if (written != bytes.size())
            noteFailure(errno);
        return written;
    }

    bool flushToDisk() override
    {
        errno = 0;
        if (!m_file.flush()) {
            noteFailure(errno);
            return false;
        }
        if (::fsync(m_file.handle()) != 0) {
            noteFailure(errno);
            m_reason = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        return true;
    }

    std::optional<qint64> sizeOnDisk() override
    {
        struct stat status {};
        if (::fstat(m_file.handle(), &status) != 0) {
            noteFailure(errno);
            return std::nullopt;
        }
        return qint64(status.st_size);
    }

    bool commit() override
    {
        errno = 0;
        if (m_file.commit())
            return true;
        noteFailure(errno);
        return false;
    }

    void cancel() override
    {
        if (m_file.isOpen())
            m_file.cancelWriting();
    }

    bool outOfSpace() const override
    {
        if (m_outOfSpace)
            return true;
        // Not every failure keeps its errno; an empty disk is plain to see all the same.
        const QStorageInfo storage(QFileInfo(m_file.fileName()).absolutePath());
        return storage.isValid() && storage.bytesAvailable() == 0;
    }

    QString errorString() const override { return m_reason.isEmpty() ? m_file.errorString() : m_reason; }

private:
    void noteFailure(int error)
    {
        if (isSpaceError(error))
            m_outOfSpace = true;
    }

    QSaveFile m_file;
    bool m_outOfSpace = false;
    QString m_reason;
};

class QtFileSaver : public FileSaver {
public:
    std::unique_ptr<SavingFile> saving(const QString& path) const override
    {
        return std::make_unique<QtSavingFile>(path);
    }
};

} // namespace

std::shared_ptr<FileSaver> realFileSaver()
{
    static const std::shared_ptr<FileSaver> saver = std::make_shared<QtFileSaver>();
    return saver;
}
