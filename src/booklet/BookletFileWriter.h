#pragma once

#include <QString>

#include <QtGlobal>

#include <memory>

class QTemporaryFile;

/// Writes a new booklet beside the old one and puts it in the old one's place only when
/// every byte is on the disk.
///
/// Each write is checked by itself, the file is flushed to the disk and its size read
/// back before the swap, so a disk that fills up (or a write the system cut short) never
/// passes for a whole file. Until commit() the old booklet is untouched; a writer given
/// up on leaves nothing behind.
class BookletFileWriter {
public:
    enum class Failure {
        None,
        CannotCreate, ///< no temporary file could be made beside the target
        DiskFull,     ///< the disk (or the user's share of it) ran out of space
        WriteError,   ///< any other failure to write or to move the file into place
    };

    explicit BookletFileWriter(const QString& targetPath);
    ~BookletFileWriter();
    BookletFileWriter(const BookletFileWriter&) = delete;
    BookletFileWriter& operator=(const BookletFileWriter&) = delete;

    /// Makes the temporary file. False (with failure()) when it cannot.
    bool open();
    /// Appends `size` bytes; false, with failure() set, unless every byte was written.
    bool write(const char* data, qint64 size);
    /// Flushes to the disk and checks the size; false with failure() set when the file
    /// on disk is not every byte written.
    bool finish();
    /// Moves the finished file into the target's place, replacing it in one step.
    bool commit();
    /// Throws the temporary file away.
    void discard();

    qint64 written() const { return m_written; }
    Failure failure() const { return m_failure; }
    /// The temporary file, for a look at what came before it is committed.
    QString temporaryPath() const;

private:
    void fail(int error);

    QString m_targetPath;
    std::unique_ptr<QTemporaryFile> m_file;
    qint64 m_written = 0;
    Failure m_failure = Failure::None;
};
