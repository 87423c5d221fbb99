#include "help/HelpLink.h"

#include <QByteArray>
#include <QStringList>
#include <QUrl>

namespace {

constexpr int MaxLinkLength = 2048;

bool hasScheme(const QString& link)
{
    // RFC 3986: a letter, then letters, digits, "+", "-" or ".", then a colon. A Windows
    // drive letter ("C:") looks the same and is refused the same way.
    if (link.isEmpty() || !link.at(0).isLetter() || link.at(0).unicode() > 127)
        return false;
    for (qsizetype i = 1; i < link.size(); ++i) {
        const QChar c = link.at(i);
        if (c == QLatin1Char(':'))
            return true;
        const bool schemeChar = c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('+') ||
                                                       c == QLatin1Char('-') || c == QLatin1Char('.'));
        if (!schemeChar)
            return false;
    }
    return false;
}

bool hasControlCharacter(const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QString folderOf(const QString& page)
{
    const qsizetype slash = page.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : page.left(slash);
}

} // namespace

std::optional<HelpLocation> resolveHelpLink(const QString& fromPage, const QString& rawLink)
{
    if (rawLink.size() > MaxLinkLength)
        return std::nullopt;
    QString link = rawLink.trimmed();
    link.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (hasScheme(link) || link.startsWith(QLatin1Char('/')))
        return std::nullopt;

    QString fragment;
    const qsizetype hash = link.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        fragment = link.mid(hash + 1);
        link.truncate(hash);
    }
    const qsizetype query = link.indexOf(QLatin1Char('?'));
    if (query >= 0)
        link.truncate(query);

    // Escapes are undone before the path is judged, so "%2e%2e/" is no way round the check.
    link = QUrl::fromPercentEncoding(link.toUtf8());
    fragment = QUrl::fromPercentEncoding(fragment.toUtf8());
    link.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (hasControlCharacter(link) || hasControlCharacter(fragment) || link.startsWith(QLatin1Char('/')) ||
        hasScheme(link))
        return std::nullopt;

    if (link.isEmpty()) {
        if (fromPage.isEmpty() || !isCleanHelpPath(fromPage))
            return std::nullopt;
        return HelpLocation{fromPage, fragment};
    }

    QStringList parts;
    const QString base = isCleanHelpPath(fromPage) ? folderOf(fromPage) : QString();
    const QString joined = base.isEmpty() ? link : base + QLatin1Char('/') + link;
    for (const QString& part : joined.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (parts.isEmpty())
                return std::nullopt; // above the top of the file
            parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    if (parts.isEmpty() || joined.endsWith(QLatin1Char('/')))
        return std::nullopt; // a folder is not a page
    const QString path = parts.join(QLatin1Char('/'));
    if (path.toUtf8().size() + 1 > MaxHelpPathLength || fragment.size() > MaxLinkLength)
        return std::nullopt;
    return HelpLocation{path, fragment};
}

bool isCleanHelpPath(const QString& path)
{
    if (path.isEmpty() || path.toUtf8().size() + 1 > MaxHelpPathLength || path.startsWith(QLatin1Char('/')) ||
        path.endsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || hasControlCharacter(path) ||
        hasScheme(path))
        return false;
    for (const QString& part : path.split(QLatin1Char('/'))) {
        if (part.isEmpty() || part == QLatin1String(".") || part == QLatin1String(".."))
            return false;
    }
    return true;
}
