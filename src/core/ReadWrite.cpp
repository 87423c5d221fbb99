#include "core/ReadWrite.h"

#include "core/FileAccess.h"
#include "core/HandleError.h"
#include "core/MessageBoxService.h"
#include "core/RunTimeError.h"
#include "core/Services.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <new>

namespace {

const QString SettingsSection = QStringLiteral("CTINIT");

QByteArray readWholeFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RunTimeError(openFailureNumber(path));
    return file.readAll();
}

// Settings files may come from Windows or Linux editors: CR LF, LF and CR all end a line.
QStringList splitLines(const QString& text)
{
    QString normalised = text;
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString readSetting(const QString& path, const QString& key)
{
    QString section = SettingsSection;
    QString name = key;
    return ReadIniValue(path, section, name);
}

} // namespace

bool INIinit(Settings& settings, const Services& services)
{
    try {
        const QString path = SystemFilePath(QStringLiteral("ctinit.ini"));
        if (!DirFileExists(path)) {
            services.messageBoxes->tell(joinLines({QStringLiteral("Cannot find a critical system file to open this program! "),
                                                   QStringLiteral("Program will be aborted")}),
                                        QStringLiteral("Warning - Critical File NOT Found"), MsgIcon::Exclamation);
            return false;
        }
        settings.home_path = readSetting(path, QStringLiteral("home_path"));
        settings.audio = readSetting(path, QStringLiteral("audio"));
        settings.pdfURL = readSetting(path, QStringLiteral("pdfURL"));
        settings.content_password = readSetting(path, QStringLiteral("content_password"));
        return true;
    } catch (const RunTimeError& error) {
        HandleError(*services.messageBoxes, *services.programEnd, error.number(), QStringLiteral("INIinit"));
    } catch (const std::bad_alloc&) {
        HandleError(*services.messageBoxes, *services.programEnd, ErrorNumber::OutOfMemory, QStringLiteral("INIinit"));
    }
    return false;
}

QString ReadIniValue(const QString& path, QString& section, QString& key)
{
    section = QStringLiteral("[") + section.toLower() + QStringLiteral("]");
    key = key.toLower();
    const QString prefix = key + QLatin1Char('=');

    const QStringList lines = splitLines(QString::fromUtf8(readWholeFile(path)));

    bool inSection = false;
    for (const QString& line : lines) {
        const QString lower = line.toLower();
        const bool hasBracket = lower.contains(QLatin1Char('['));
        if (hasBracket)
            inSection = false;
        if (lower == section)
            inSection = true;
        // Compare the line's own prefix in lower case, so the value is cut at the right
        // place even where lower-casing changes a string's length.
        if (!hasBracket && inSection && line.left(prefix.size()).toLower() == prefix)
            return line.mid(prefix.size());
    }
    return QString();
}

bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value,
                   MessageBoxService& dialogs)
{
    if (key.size() >= 256 || value.size() >= 256) {
        dialogs.tell(QStringLiteral("Can't write more than ") + QString::number(255)
                         + QStringLiteral(" characters for key or value."),
                     QString());
        return false;
    }

    QStringList lines;
    QFile existing(path);
    if (existing.exists()) {
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        lines = splitLines(QString::fromUtf8(existing.readAll()));
        existing.close();
    }

    const QString sectionLine = QStringLiteral("[") + section.toLower() + QStringLiteral("]");
    const QString newLine = key + QLatin1Char('=') + value;
    int sectionStart = -1;
    int sectionEnd = int(lines.size()); // one past the section's last line
    bool written = false;
    for (int i = 0; i < lines.size() && !written; ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            if (sectionStart >= 0) {
                sectionEnd = i;
                break;
            }
            if (trimmed.toLower() == sectionLine)
                sectionStart = i;
            continue;
        }
        if (sectionStart < 0)
            continue;
        const int equals = trimmed.indexOf(QLatin1Char('='));
        if (equals > 0 && trimmed.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            lines[i] = newLine;
            written = true;
        }
    }
    if (!written) {
        if (sectionStart < 0) {
            lines << QStringLiteral("[") + section + QStringLiteral("]") << newLine;
        } else {
            // Add behind the section's last non-blank line, so a blank separator stays in place.
            int insertAt = sectionEnd;
            while (insertAt > sectionStart + 1 && lines[insertAt - 1].trimmed().isEmpty())
                --insertAt;
            lines.insert(insertAt, newLine);
        }
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return file.commit();
}

QString GetSystemDir()
{
    const QString fromEnvironment = qEnvironmentVariable("TARVELO_SYSTEM_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/tarvelo2");
}

QString SystemFilePath(const QString& name)
{
    return GetSystemDir() + QLatin1Char('/') + name;
}

bool DirFileExists(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !info.isHidden();
}

bool FsoFileExists(const QString& path)
{
    return QFileInfo::exists(path);
}
