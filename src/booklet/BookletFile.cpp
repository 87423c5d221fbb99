#include "booklet/BookletFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace BookletFile {

QString bookletPath(const QString& homePath)
{
    return HomeFolder(homePath).booklet();
}

QString installerPath(const QString& homePath)
{
    return HomeFolder(homePath).installer();
}

State inspect(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows links: a link to nowhere is as good as nothing.
    if (!info.exists())
        return info.isSymLink() ? State::NotAFile : State::Missing;
    if (!info.isFile())
        return State::NotAFile;
    return info.size() >= SmallestWholeBooklet ? State::Whole : State::Damaged;
}

bool removeDamaged(const QString& path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return !info.exists() && !info.isSymLink();
    return QFile::remove(path);
}

QString downloadAddress(const Settings& settings)
{
    const QString configured = settings.pdfURL.trimmed();
    return configured.isEmpty() ? OfficialUrl : configured;
}

QUrl downloadUrl(const Settings& settings)
{
    return QUrl(downloadAddress(settings), QUrl::StrictMode);
}

} // namespace BookletFile
