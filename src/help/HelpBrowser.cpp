#include "help/HelpBrowser.h"

#include "help/HelpFile.h"
#include "help/HelpSitemap.h"

#include <QImage>
#include <QTextDocument>

namespace {
const QString HelpScheme = QStringLiteral("tarvelo-help");

QString missingPage(const QString& page)
{
    return QStringLiteral("<html><body><h1>Page not found</h1><p>The page \"%1\" is not in this help file.</p>"
                          "<p>Use the contents on the left, or press Back.</p></body></html>")
        .arg(page.toHtmlEscaped());
}

// What a picture that is refused or cannot be read shows: nothing, one transparent pixel.
// It must not be null, or the text engine looks the name up on the disk itself.
QImage emptyPicture()
{
    QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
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
    // /dev/zero or a named pipe would never end). Nor with a picture that is null or still
    // to be decoded: the text engine's picture handler then loads the name from the disk
    // itself, as a plain path. A picture is decoded here, and whatever is refused or cannot
    // be decoded becomes an empty (transparent) picture; a style is an empty text.
    const QVariant nothing = type == QTextDocument::ImageResource ? QVariant(emptyPicture()) : QVariant(QString());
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
    case QTextDocument::ImageResource: {
        if (!data)
            return nothing;
        const QImage picture = QImage::fromData(*data);
        return picture.isNull() ? nothing : QVariant(picture);
    }
    default:
        return nothing;
    }
}
