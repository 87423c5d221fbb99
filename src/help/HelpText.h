#pragma once

#include <QByteArray>
#include <QString>

/// What the search needs of a help page: its title and its readable text.
struct HelpPageText {
    QString title;
    QString text; ///< words separated by single blanks, without tags, scripts or styles
};

/// Reads a page's title and text from its HTML. Bounded like the sitemap reader: pages
/// are outside input, so at most `maxBytes` are read and the result is at most that long.
HelpPageText extractHelpPageText(const QByteArray& html, qsizetype maxBytes = 2 * 1024 * 1024);
