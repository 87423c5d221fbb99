#pragma once

#include "help/HelpLink.h"
#include "help/HelpPageBounds.h"

#include <QTextBrowser>
#include <QUrl>

#include <optional>

class HelpFile;

/// Shows the pages of a help file. Pages, pictures and style sheets are read from the file
/// itself; nothing outside it is ever loaded, and links that lead out of it are not followed
/// but reported through linkRefused.
class HelpBrowser : public QTextBrowser {
    Q_OBJECT
public:
    /// Pages and style sheets bigger than this are not shown: a help page is a few kilobytes.
    static constexpr qsizetype MaxPageBytes = HelpPageLimits{}.maxBytes;

    explicit HelpBrowser(QWidget* parent = nullptr);

    /// The file to read from (owned by the caller; null shows nothing). Forgets the history.
    void setHelpFile(const HelpFile* file);

    /// The address the browser uses for a place inside the help file.
    static QUrl urlOf(const HelpLocation& location);
    /// The place inside the help file an address names, if it names one.
    static std::optional<HelpLocation> locationOf(const QUrl& url);

    void openLocation(const HelpLocation& location);
    /// The page shown now, a path inside the help file; empty when none is shown.
    QString currentPage() const;

    QVariant loadResource(int type, const QUrl& name) override;

Q_SIGNALS:
    /// A link that leads out of the help file was clicked and not followed.
    void linkRefused(const QUrl& url);

private:
    void followLink(const QUrl& url);

    const HelpFile* m_file = nullptr;
};
