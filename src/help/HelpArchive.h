#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "help/HelpObjectReader.h"

#include <memory>
#include <optional>

/// What the #SYSTEM record of a compiled help file names.
struct HelpSystemRecord {
    QString contentsFile; ///< the sitemap (.hhc)
    QString indexFile;    ///< the keyword index (.hhk)
    QString defaultTopic; ///< the page shown first
    QString title;        ///< the help file's own title
};

/// Reads the #SYSTEM record: a version number, then entries of a 16-bit code, a 16-bit
/// length and that many bytes. A record cut short keeps what was read before the cut.
HelpSystemRecord parseSystemRecord(const QByteArray& record);

/// A compiled HTML help file (.chm). Paths are paths inside the file as HelpLink makes them
/// ("images/logo.png", no leading slash). The file's structure is checked first, and chmlib
/// reads its objects in a child process, so a damaged file is refused instead of taking
/// the program down; everything is then served from memory.
class HelpArchive {
public:
    /// The largest object read from the file; a bigger one counts as unreadable.
    static constexpr qint64 MaxObjectSize = 32 * 1024 * 1024;

    HelpArchive(const HelpArchive&) = delete;
    HelpArchive& operator=(const HelpArchive&) = delete;

    /// Opens the file; null when it is not a sound compiled help file.
    static std::unique_ptr<HelpArchive> open(const QString& path);
    /// The same for the file's bytes.
    static std::unique_ptr<HelpArchive> fromBytes(const QByteArray& bytes);

    bool contains(const QString& path) const;
    /// The whole object at `path`, or nothing when it is missing, too big or unreadable.
    std::optional<QByteArray> read(const QString& path) const;
    /// The pages (.htm, .html) the file holds, in the file's own order, at most `limit`.
    QStringList pages(int limit = 5000) const;

private:
    explicit HelpArchive(HelpObjects objects) : m_objects(std::move(objects)) {}
    std::optional<QByteArray> readObject(const QString& objectPath) const;

    HelpObjects m_objects;
};
