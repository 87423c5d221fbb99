#include "booklet/BookletFileWriter.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

BookletFileWriter::BookletFileWriter(const QString& targetPath) : m_targetPath(targetPath) {}

BookletFileWriter::~BookletFileWriter()
{
    discard();
}

bool BookletFileWriter::open()
{
    discard();
    m_written = 0;
    m_failure = Failure::None;
    const QFileInfo target(m_targetPath);
    // A folder in the booklet's place could never be replaced by a file.
    if (target.isDir()) {
        m_failure = Failure::CannotCreate;
        return false;
    }
    auto file = std::make_unique<QTemporaryFile>(target.absolutePath() + QStringLiteral("/.") + target.fileName()
                                                 + QStringLiteral(".XXXXXX"));
    if (!file->open()) {
        m_failure = Failure::CannotCreate;
        return false;
    }
    m_file = std::move(file);
    return true;
}

void BookletFileWriter::fail(int error)
{
    m_failure = (error == ENOSPC || error == EDQUOT) ? Failure::DiskFull : Failure::WriteError;
}

bool BookletFileWriter::write(const char* data, qint64 size)
{
    if (!m_file || m_failure != Failure::None)
        return false;
    // Straight to the file descriptor, so that a short write and its reason are seen here.
    const int fd = m_file->handle();
    while (size > 0) {
        const ssize_t done = ::write(fd, data, size_t(size));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
            return false;
        }
        if (done == 0) {
            fail(ENOSPC);
            return false;
        }
        data += done;
        size -= done;
        m_written += done;
    }
    return true;
}

bool BookletFileWriter::finish()
{
    if (!m_file || m_failure != Failure::None)
        return false;
    const int fd = m_file->handle();
    // Space is often only claimed when the data reach the disk: ask for that now.
    if (::fsync(fd) != 0) {
        fail(errno);
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        fail(errno);
        return false;
    }
    if (status.st_size != m_written) {
        fail(ENOSPC);
        return false;
    }
    return true;
}

bool BookletFileWriter::commit()
{
    if (!m_file || m_failure != Failure::None)
        return false;
    // Readable by everyone like any file the program writes, not only by its owner.
    ::fchmod(m_file->handle(), 0644);
    const QByteArray from = QFile::encodeName(m_file->fileName());
    const QByteArray to = QFile::encodeName(m_targetPath);
    if (std::rename(from.constData(), to.constData()) != 0) {
        fail(errno);
        return false;
    }
    m_file->setAutoRemove(false);
    m_file.reset();
    return true;
}

void BookletFileWriter::discard()
{
    m_file.reset(); // removes the temporary file
}

QString BookletFileWriter::temporaryPath() const
{
    return m_file ? m_file->fileName() : QString();
}
