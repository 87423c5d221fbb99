#include "help/HelpFile.h"

#include "help/HelpText.h"

#include "core/MessageBoxService.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <fcntl.h>
#include <unistd.h>

#include <QFile>

namespace {

constexpr int MaxIndexedPages = 2000;
// The search keeps every page's text; a help file far beyond any real one stops adding pages here.
constexpr qsizetype MaxIndexedCharacters = 16 * 1024 * 1024;

void collectNames(const QList<SitemapEntry>& entries, QHash<QString, QString>& names, int depth = 0)
{
    for (const SitemapEntry& entry : entries) {
        if (!entry.page.isEmpty() && !names.contains(entry.page))
            names.insert(entry.page, entry.name);
        if (depth < 64)
            collectNames(entry.children, names, depth + 1);
    }
}

bool canOpenForReading(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

} // namespace

QString helpFailureTitle(HelpOpenFailure failure)
{
    switch (failure) {
    case HelpOpenFailure::Missing: return QStringLiteral("Error - Help file not found");
    case HelpOpenFailure::Unreadable: return QStringLiteral("Error - Help file cannot be read");
    case HelpOpenFailure::Damaged: return QStringLiteral("Error - Help file damaged");
    case HelpOpenFailure::None: break;
    }
    return QString();
}

QString helpFailureText(HelpOpenFailure failure, const QString& path)
{
    const QString goOn = QStringLiteral("You can go on using Tarvelo2 without the help.");
    switch (failure) {
    case HelpOpenFailure::Missing:
        return joinLines({QStringLiteral("The help file cannot be found:"), path, QString(),
                              QStringLiteral("It may have been moved or deleted. Installing Tarvelo2 again puts it back."),
                              goOn});
    case HelpOpenFailure::Unreadable:
        return joinLines({QStringLiteral("The help file cannot be opened:"), path, QString(),
                              QStringLiteral("Tarvelo2 is not allowed to read it. Ask the person who looks after this "
                                             "computer to let you read the file."),
                              goOn});
    case HelpOpenFailure::Damaged:
        return joinLines({QStringLiteral("The help file is damaged and cannot be shown:"), path, QString(),
                              QStringLiteral("Installing Tarvelo2 again puts back a good copy."), goOn});
    case HelpOpenFailure::None: break;
    }
    return QString();
}

HelpFile::OpenResult HelpFile::open(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {nullptr, HelpOpenFailure::Missing};
    if (!info.isFile())
        return {nullptr, HelpOpenFailure::Damaged};
    if (!canOpenForReading(path))
        return {nullptr, HelpOpenFailure::Unreadable};

    std::unique_ptr<HelpFile> file(new HelpFile);
    file->m_path = path;
    file->m_archive = HelpArchive::open(path);
    if (!file->m_archive)
        return {nullptr, HelpOpenFailure::Damaged};

    HelpSystemRecord system;
    if (const auto record = file->m_archive->read(QStringLiteral("#SYSTEM")))
        system = parseSystemRecord(*record);
    file->m_title = system.title;

    if (const auto hhc = resolveHelpLink(QString(), system.contentsFile)) {
        if (const auto data = file->m_archive->read(hhc->path))
            file->m_contents = parseSitemap(*data);
    }
    if (file->m_contents.entries.isEmpty()) {
        // No usable contents: list the file's pages, so the help can still be read.
        for (const QString& page : file->m_archive->pages(500)) {
            SitemapEntry entry;
            entry.name = page;
            entry.page = page;
            file->m_contents.entries.append(entry);
            ++file->m_contents.entryCount;
        }
    }
    collectNames(file->m_contents.entries, file->m_namesInContents);

    QList<HelpLocation> candidates;
    if (const auto topic = resolveHelpLink(QString(), system.defaultTopic))
        candidates.append(*topic);
    if (const SitemapEntry* first = firstPageEntry(file->m_contents.entries))
        candidates.append(HelpLocation{first->page, first->fragment});
    for (const HelpLocation& candidate : candidates) {
        if (file->m_archive->read(candidate.path)) {
            file->m_start = candidate;
            break;
        }
    }
    if (file->m_start.path.isEmpty())
        return {nullptr, HelpOpenFailure::Damaged};
    return {std::move(file), HelpOpenFailure::None};
}

QString HelpFile::pageTitle(const QString& page) const
{
    if (const auto found = m_namesInContents.constFind(page); found != m_namesInContents.constEnd())
        return *found;
    if (const auto html = m_archive->read(page)) {
        const QString title = extractHelpPageText(*html, 64 * 1024).title;
        if (!title.isEmpty())
            return title;
    }
    return page;
}

void HelpFile::indexPages() const
{
    if (m_index)
        return;
    m_index.emplace();
    QStringList pages;
    // The pages in the contents come first, in their order, then any others the file holds.
    std::vector<std::pair<const QList<SitemapEntry>*, qsizetype>> stack{{&m_contents.entries, 0}};
    while (!stack.empty()) {
        auto& [list, index] = stack.back();
        if (index >= list->size()) {
            stack.pop_back();
            continue;
        }
        const SitemapEntry& entry = list->at(index++);
        if (!entry.page.isEmpty() && !pages.contains(entry.page))
            pages.append(entry.page);
        if (!entry.children.isEmpty())
            stack.push_back({&entry.children, 0});
    }
    for (const QString& page : m_archive->pages(MaxIndexedPages)) {
        if (!pages.contains(page))
            pages.append(page);
    }
    qsizetype indexed = 0;
    for (const QString& page : pages.mid(0, MaxIndexedPages)) {
        if (indexed >= MaxIndexedCharacters)
            break;
        const QString lower = page.toLower();
        if (!lower.endsWith(QLatin1String(".htm")) && !lower.endsWith(QLatin1String(".html")))
            continue;
        const auto html = m_archive->read(page);
        if (!html)
            continue;
        const HelpPageText text = extractHelpPageText(*html);
        const QString title = m_namesInContents.value(page, text.title.isEmpty() ? page : text.title);
        indexed += text.text.size();
        m_index->append({page, title, text.text, text.text.toLower()});
    }
}

QList<HelpSearchHit> HelpFile::search(const QString& words, int maxHits) const
{
    static const QRegularExpression separators(QStringLiteral("[\\s,;]+"));
    const QStringList wanted = words.toLower().split(separators, Qt::SkipEmptyParts).mid(0, 16);
    QList<HelpSearchHit> hits;
    if (wanted.isEmpty())
        return hits;
    indexPages();
    for (const IndexedPage& page : *m_index) {
        int score = 0;
        qsizetype firstMatch = -1;
        bool all = true;
        for (const QString& word : wanted) {
            const int count = int(page.folded.count(word)) + 3 * int(page.title.toLower().count(word));
            if (count == 0) {
                all = false;
                break;
            }
            score += count;
            const qsizetype at = page.folded.indexOf(word);
            if (at >= 0 && (firstMatch < 0 || at < firstMatch))
                firstMatch = at;
        }
        if (!all)
            continue;
        QString excerpt;
        if (firstMatch >= 0) {
            const qsizetype from = std::max<qsizetype>(0, firstMatch - 40);
            excerpt = page.text.mid(from, 120).simplified();
            if (from > 0)
                excerpt.prepend(QStringLiteral("..."));
            if (from + 120 < page.text.size())
                excerpt.append(QStringLiteral("..."));
        }
        hits.append({page.page, page.title, excerpt, score});
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const HelpSearchHit& a, const HelpSearchHit& b) { return a.score > b.score; });
    if (hits.size() > maxHits)
        hits.resize(maxHits);
    return hits;
}
