#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

/// One file being saved: its new text goes into a copy beside the target, and only
/// commit() puts that copy in the target's place.
class SavingFile {
public:
    virtual ~SavingFile() = default;
    /// Starts the copy. False when it cannot be made.
    virtual bool open() = 0;
    /// Writes to the copy; returns the bytes the system took, -1 on an error.
    virtual qint64 write(const QByteArray& bytes) = 0;
    /// Pushes everything written so far down to the disk.
    virtual bool flushToDisk() = 0;
    /// The size of the copy as the disk holds it now; empty when it cannot be found out.
    virtual std::optional<qint64> sizeOnDisk() = 0;
    /// Puts the copy in the target's place.
    virtual bool commit() = 0;
    /// Throws the copy away; the target stays as it was.
    virtual void cancel() = 0;
    /// Whether the last failure came from a disk without room.
    virtual bool outOfSpace() const = 0;
    /// The system's words for the last failure.
    virtual QString errorString() const = 0;
};

/// Makes the files that are saved whole or not at all. The program uses the real file
/// system; a test can hand in a disk that runs out of room.
class FileSaver {
public:
    virtual ~FileSaver() = default;
    virtual std::unique_ptr<SavingFile> saving(const QString& path) const = 0;
};

/// The real file system, through QSaveFile.
std::shared_ptr<FileSaver> realFileSaver();
