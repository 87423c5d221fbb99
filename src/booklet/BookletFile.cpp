#include "booklet/BookletFile.h"

#include "booklet/BookletOpenCheck.h"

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
    return isWholeSize(info.size()) ? State::Whole : State::Damaged;
}

bool isWholeSize(qint64 bytes)
{
    return bytes >= SmallestWholeBooklet;
}

Verdict judge(const QString& path, int openTimeLimitMs)
{
    switch (inspect(path)) {
    case State::Missing:
        return Verdict::Missing;
    case State::NotAFile:
        return Verdict::NotAFile;
    case State::Damaged:
        return Verdict::TooShort;
    case State::Whole:
        break;
    }
    switch (BookletOpenCheck::check(path, openTimeLimitMs)) {
    case BookletOpenCheck::Result::Opens:
        return Verdict::Whole;
    case BookletOpenCheck::Result::PasswordProtected:
        return Verdict::PasswordProtected;
    case BookletOpenCheck::Result::Damaged:
    case BookletOpenCheck::Result::TooSlow:
        break;
    }
    return Verdict::Unreadable;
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
