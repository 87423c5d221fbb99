#include "FakeDisk.h"

#include <QFile>
#include <QFileInfo>

namespace testsupport {

namespace {

class FakeDiskFile : public SavingFile {
public:
    FakeDiskFile(const FakeDisk& disk, const QString& path)
        : m_disk(disk), m_target(path), m_copy(path + QStringLiteral(".saving"))
    {
    }
    ~FakeDiskFile() override { cancel(); }

    bool open() override
    {
        if (m_disk.failingStep == FakeDisk::Step::Open)
            return failWith(QStringLiteral("Permission denied"));
        if (!m_copy.open(QIODevice::WriteOnly))
            return failWith(m_copy.errorString());
        return true;
    }

    qint64 write(const QByteArray& bytes) override
    {
        if (m_disk.failingStep == FakeDisk::Step::Write) {
            failWith(QStringLiteral("Input/output error"));
            return -1;
        }
        const qint64 fits = std::min<qint64>(bytes.size(), std::max<qint64>(0, m_disk.freeBytes));
        m_copy.write(bytes.left(fits));
        m_copy.flush();
        m_disk.freeBytes -= fits;
        if (fits < bytes.size())
            m_cutShort = true;
        return bytes.size(); // the lie: every byte "taken"
    }

    bool flushToDisk() override
    {
        if (m_disk.failingStep == FakeDisk::Step::Flush)
            return failWith(QStringLiteral("Input/output error"));
        return true;
    }

    std::optional<qint64> sizeOnDisk() override
    {
        if (m_disk.failingStep == FakeDisk::Step::Size) {
            failWith(QStringLiteral("Input/output error"));
            return std::nullopt;
        }
        return QFileInfo(m_copy.fileName()).size();
    }

    bool commit() override
    {
        if (m_disk.failingStep == FakeDisk::Step::Commit)
            return failWith(QStringLiteral("Read-only file system"));
        m_copy.close();
        m_disk.freeBytes += QFileInfo(m_target).size();
        QFile::remove(m_target);
        if (!QFile::rename(m_copy.fileName(), m_target))
            return failWith(QStringLiteral("rename failed"));
        ++m_disk.commits;
        return true;
    }

    void cancel() override
    {
        if (!m_copy.isOpen())
            return;
        m_copy.close();
        m_disk.freeBytes += m_copy.size();
        m_copy.remove();
    }

    bool outOfSpace() const override { return m_cutShort; }
    QString errorString() const override { return m_error; }

private:
    bool failWith(const QString& error)
    {
        m_error = error;
        return false;
    }

    const FakeDisk& m_disk;
    QString m_target;
    QFile m_copy;
    bool m_cutShort = false;
    QString m_error;
};

} // namespace

std::unique_ptr<SavingFile> FakeDisk::saving(const QString& path) const
{
    return std::make_unique<FakeDiskFile>(*this, path);
}

} // namespace testsupport
