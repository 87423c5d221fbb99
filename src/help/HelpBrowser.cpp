#include "help/HelpBrowser.h"

#include "help/HelpFile.h"
#include "help/HelpSitemap.h"

#include <QTextDocument>

namespace {
const QString HelpScheme = QStringLiteral("tarvelo-help");

QString missingPage(const QString& page)
{
    return QStringLiteral("<html><body><h1>Page not found</h1><p>The page \"%1\" is not in this help file.</p>"
                          "<p>Use the contents on the left, or press Back.</p></body></html>")
        .arg(page.toHtmlEscaped());
}

// Shown instead of a page that is too big or too complicated for the text engine to lay
// out in good time.
QString unshowablePage()
{
    return QStringLiteral("<html><body><h1>This page cannot be shown</h1>"
                          "<p>This help page is too large or too complicated to show.</p>"
                          "<p>Use the contents on the left, or press Back.</p>"
                          "<p>If this happens often, installing Tarvelo2 again puts back a good copy of the help.</p>"
                          "</body></html>");
}
} // namespace

HelpBrowser::HelpBrowser(QWidget* parent) : QTextBrowser(parent)
{
    // Links are followed here, so that every one is checked before it is opened.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this, &HelpBrowser::followLink);
}

void HelpBrowser::setHelpFile(const HelpFile* file)
{
    m_file = file;
    clearHistory();
    clear();
}

QUrl HelpBrowser::urlOf(const HelpLocation& location)
{
    QUrl url;
    url.setScheme(HelpScheme);
    url.setPath(QLatin1Char('/') + location.path);
    if (!location.fragment.isEmpty())
        url.setFragment(location.fragment);
    return url;
}

std::optional<HelpLocation> HelpBrowser::locationOf(const QUrl& url)
{
    if (url.scheme() != HelpScheme || !url.host().isEmpty())
        return std::nullopt;
    const QString path = url.path();
    if (!path.startsWith(QLatin1Char('/')) || !isCleanHelpPath(path.mid(1)))
        return std::nullopt;
    return HelpLocation{path.mid(1), url.fragment()};
}

void HelpBrowser::openLocation(const HelpLocation& location)
{
    if (!m_file)
        return;
    const QUrl url = urlOf(location);
    if (!document()->isEmpty() && location.fragment.isEmpty() &&
        source().adjusted(QUrl::RemoveFragment) == url.adjusted(QUrl::RemoveFragment))
        return; // already there: a click on the contents must not add the page to the history again
    setSource(url);
}

QString HelpBrowser::currentPage() const
{
    const auto location = locationOf(source());
    return location ? location->path : QString();
}

void HelpBrowser::followLink(const QUrl& url)
{
    std::optional<HelpLocation> location;
    if (url.isRelative())
        location = resolveHelpLink(currentPage(), url.toString());
    else
        location = locationOf(url);
    if (!location) {
        Q_EMIT linkRefused(url);
        return;
    }
    setSource(urlOf(*location));
}

QVariant HelpBrowser::loadResource(int type, const QUrl& name)
{
    // Never answer with an empty QVariant: QTextDocument takes that as "not handled" and
    // then opens a file: address itself, which would reach any file on the disk (and
    // /dev/zero or a named pipe would never end). An empty value of the right kind shows
    // as a missing picture or style instead.
    const QVariant nothing = type == QTextDocument::ImageResource ? QVariant(QByteArray()) : QVariant(QString());
    if (!m_file)
        return nothing;
    const QUrl url = name.isRelative() ? source().resolved(name) : name;
    const auto location = locationOf(url);
    if (!location)
        return nothing; // nothing from outside the help file
    const auto data = m_file->read(location->path);
    switch (type) {
    case QTextDocument::HtmlResource: {
        if (!data)
            return missingPage(location->path);
        if (data->size() > MaxPageBytes)
            return unshowablePage();
        const QString html = decodeHelpText(*data);
        if (checkHelpPage(html) != HelpPageVerdict::Fits)
            return unshowablePage();
        return html;
    }
    case QTextDocument::StyleSheetResource:
        return data && data->size() <= MaxPageBytes ? QVariant(decodeHelpText(*data)) : nothing;
    case QTextDocument::ImageResource:
        return data ? QVariant(*data) : nothing;
    default:
        return nothing;
    }
}
