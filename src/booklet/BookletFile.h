#pragma once

#include "content/HomeFolder.h"
#include "core/Settings.h"

#include <QString>
#include <QUrl>

#include <QtGlobal>

/// Where the official study booklet lives and how the program tells a whole one from a
/// damaged one.
namespace BookletFile {

/// The booklet's file name in the home folder.
inline const QString& FileName = HomeFolder::BookletName;
/// The PDF reader's installer in the home folder.
inline const QString& InstallerName = HomeFolder::InstallerName;
/// The official booklet is never shorter than this; a shorter file is damaged.
inline constexpr qint64 SmallestWholeBooklet = 4946149;
/// Where the publisher keeps the booklet, for a settings file without a pdfURL.
inline const QString OfficialUrl =
    QStringLiteral("http://www.citizenship.gov.au/__data/assets/pdf_file/0014/213260/Australian_Citizenship_2009.pdf");

enum class State {
    Whole,    ///< a file at least as long as the smallest whole booklet
    Damaged,  ///< a file, but too short to be the booklet
    Missing,  ///< nothing there
    NotAFile, ///< a folder (or anything else that is no plain file) stands in the booklet's place
};

/// home + "/" + the booklet's file name.
QString bookletPath(const QString& homePath);
/// home + "/" + the installer's file name.
QString installerPath(const QString& homePath);

/// Looks at what stands at `path` without opening it. Only a plain file (or a link to
/// one) is ever measured; a folder is never taken for a booklet.
State inspect(const QString& path);

/// Whether a file of `bytes` bytes is long enough to be the whole booklet.
bool isWholeSize(qint64 bytes);

/// What the hint flow would make of the file at `path`.
enum class Verdict {
    Whole,             ///< long enough, and it opens
    TooShort,          ///< shorter than the smallest whole booklet: the hint deletes it as damaged
    Unreadable,        ///< long enough, but no PDF that opens (or opening it never ends)
    PasswordProtected, ///< a PDF locked with a password
    Missing,           ///< nothing there
    NotAFile,          ///< a folder or the like
};

/// The one test of a whole booklet, for the booklet already in the home folder and for a
/// freshly downloaded file alike: the length first (as inspect()), then whether it opens,
/// tried apart from this process within `openTimeLimitMs`. A download keeps only a file
/// this calls Whole, so it never puts in place a file the next hint would throw away.
Verdict judge(const QString& path, int openTimeLimitMs);

/// Deletes a damaged booklet. Refuses anything that is not a plain file, so a folder in
/// the booklet's place is never removed. True when the file is gone.
bool removeDamaged(const QString& path);

/// The address the booklet is downloaded from: the pdfURL setting, or the publisher's
/// address when the settings file has none.
QUrl downloadUrl(const Settings& settings);
/// The same address as text, as the warnings quote it.
QString downloadAddress(const Settings& settings);

} // namespace BookletFile
