#pragma once

#include "help/HelpArchive.h"
#include "help/HelpLink.h"
#include "help/HelpSitemap.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

/// Why a help file could not be opened.
enum class HelpOpenFailure { None, Missing, Unreadable, Damaged };

/// The title and text of the message that explains a failure, naming the file.
QString helpFailureTitle(HelpOpenFailure failure);
QString helpFailureText(HelpOpenFailure failure, const QString& path);

/// One page found by a search, best first.
struct HelpSearchHit {
    QString page;
    QString title;
    QString excerpt; ///< a few words around the first match
    int score = 0;
};

/// An opened help file: its title, its table of contents, the page to show first and its
/// pages, all read through the file's own directory so nothing outside it is reached.
class HelpFile {
public:
    struct OpenResult {
        std::unique_ptr<HelpFile> file;
        HelpOpenFailure failure = HelpOpenFailure::None;
    };

    /// Opens and checks the file. It counts as damaged when its structure is unsound, when
    /// chmlib cannot read it, or when it has no page that can be read to open at.
    static OpenResult open(const QString& path);

    const QString& path() const { return m_path; }
    /// The file's own title ("Tarvelo2 Help"); empty when it has none.
    const QString& title() const { return m_title; }
    const Sitemap& contents() const { return m_contents; }
    /// The page shown when the file opens: its default topic, or else its first page.
    const HelpLocation& startPage() const { return m_start; }

    std::optional<QByteArray> read(const QString& page) const { return m_archive->read(page); }
    /// The name the contents give the page, or its own title, or its path.
    QString pageTitle(const QString& page) const;

    /// Pages whose text holds every word of `words` (any case), best first.
    QList<HelpSearchHit> search(const QString& words, int maxHits = 50) const;

private:
    HelpFile() = default;
    void indexPages() const;

    QString m_path;
    QString m_title;
    Sitemap m_contents;
    HelpLocation m_start;
    std::unique_ptr<HelpArchive> m_archive;
    QHash<QString, QString> m_namesInContents;

    struct IndexedPage {
        QString page;
        QString title;
        QString text;
        QString folded; ///< `text` in lower case, for matching
    };
    mutable std::optional<QList<IndexedPage>> m_index;
};
