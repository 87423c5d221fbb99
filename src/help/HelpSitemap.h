#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

/// One entry of the help file's table of contents: its name, the page it opens (a clean
/// path inside the file, empty for a heading without a page) and the entries under it.
struct SitemapEntry {
    QString name;
    QString page;
    QString fragment;
    /// The entry named a link that leaves the help file (another file, a web address,
    /// "../"): it is kept as a heading, and its link is dropped.
    bool linkRefused = false;
    QList<SitemapEntry> children;
};

/// The table of contents read from a sitemap (.hhc).
struct Sitemap {
    QList<SitemapEntry> entries;
    int entryCount = 0;
    /// Something was left out to stay inside the limits: entries past the count, lists
    /// nested too deeply (their entries join the deepest list allowed), or input past the size.
    bool truncated = false;
};

/// Bounds on what a sitemap may make the viewer hold. The file is outside input: a broken
/// or hostile one must not make the viewer crash, hang or run out of memory.
struct SitemapLimits {
    qsizetype maxBytes = 4 * 1024 * 1024;
    int maxDepth = 16;
    int maxEntries = 10000;
    int maxTextLength = 512;
    int maxParamsPerEntry = 64;
};

/// Reads a sitemap: the <UL>/<LI>/<OBJECT type="text/sitemap"> lists of HTML Help, with
/// each entry's "Name" and "Local" parameters. Lenient like the viewers it stands in for:
/// unknown tags, missing end tags and stray text are passed over. Runs in time linear in
/// the input, never recurses on the input's nesting, and never fails.
Sitemap parseSitemap(const QByteArray& data, const SitemapLimits& limits = {});

/// Text of a help source in UTF-8 when it is valid UTF-8, else in the single-byte
/// character set such files were written in.
QString decodeHelpText(const QByteArray& data);

/// Replaces the HTML character references (&amp;, &#233;, &#xE9; ...) in `text`.
QString decodeHtmlEntities(const QString& text);

/// The first entry, in reading order, that opens a page; null when there is none.
const SitemapEntry* firstPageEntry(const QList<SitemapEntry>& entries);
