/*
 * Loads and stores the ctinit.ini settings. INIinit checks the file in the system folder, then
 * reads each CTINIT key through ReadIniValue, which reads and splits the whole file again for
 * every key. Read failures become RunTimeError with the file's path, and INIinit passes them to
 * HandleError. WriteIniValue works on raw byte lines so untouched lines keep their bytes and line
 * ends, and replaces the file through QSaveFile only once every line is written.
 */
#include "core/ReadWrite.h"

#include "core/FileAccess.h"
#include "core/HandleError.h"
#include "core/MessageBoxService.h"
#include "core/RunTimeError.h"
#include "core/Services.h"
#include "core/SpeechSettings.h"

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
    // Each failure status maps to its own error number with the path; Missing, NotRegularFile and
    // ReadFailed all fall through to PathFileAccessError.
    FileReadResult read = readRegularFile(path, MaxSettingsFileBytes);
    switch (read.status) {
    case FileReadStatus::Ok: return std::move(read.bytes);
    case FileReadStatus::PermissionDenied: throw RunTimeError(ErrorNumber::PermissionDenied, path);
    case FileReadStatus::TooLarge:
        throw RunTimeError(ErrorNumber::OutOfMemory,
                           path + QStringLiteral(" (larger than %1 MiB, too large for a settings file)")
                                      .arg(MaxSettingsFileBytes >> 20));
    case FileReadStatus::Missing:
    case FileReadStatus::NotRegularFile:
    case FileReadStatus::ReadFailed: break;
    }
    throw RunTimeError(ErrorNumber::PathFileAccessError, path);
}

// Settings files may come from Windows or Linux editors: CR LF, LF and CR all end a line.
QStringList splitLines(const QString& text)
{
    QString normalised = text;
    // CR LF is replaced before a lone CR, so "a\r\nb" gives two lines, not three with an empty one
    // between.
    normalised.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = normalised.split(QLatin1Char('\n'));
    // Only one trailing empty piece is dropped: "a\nb\n" gives "a" and "b", but "a\n\n" gives "a"
    // and an empty line.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The file's lines as they are, each with its own line end (CR LF, LF or CR); the last
// one may have none.
QList<QByteArray> splitRawLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype from = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\n' && c != '\r')
            continue;
        // A CR followed by LF is one line end: "x\r\ny" gives "x\r\n" and "y".
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        lines << bytes.mid(from, i + 1 - from);
        from = i + 1;
    }
    if (from < bytes.size())
        lines << bytes.mid(from);
    return lines;
}

QByteArray lineEndOf(const QByteArray& line)
{
    if (line.endsWith("\r\n"))
        return QByteArrayLiteral("\r\n");
    if (line.endsWith('\n'))
        return QByteArrayLiteral("\n");
    if (line.endsWith('\r'))
        return QByteArrayLiteral("\r");
    return {};
}

QByteArray withoutLineEnd(const QByteArray& line)
{
    return line.first(line.size() - lineEndOf(line).size());
}

QString readSetting(const QString& path, const QString& key)
{
    // Copies, because ReadIniValue rewrites its section and key arguments in place.
    QString section = SettingsSection;
    QString name = key;
    return ReadIniValue(path, section, name);
}

} // namespace

bool INIinit(Settings& settings, const Services& services)
{
    try {
        const QString path = SystemFilePath(QStringLiteral("ctinit.ini"));
        // A hidden or non-regular file counts as missing here, so it gets the critical-file box
        // rather than a run-time error.
        if (!DirFileExists(path)) {
            services.messageBoxes->tell(joinLines({QStringLiteral("Cannot find a critical system file to open this program! "),
                                                   QStringLiteral("Program will be aborted"), fileLine(path)}),
                                        QStringLiteral("Warning - Critical File NOT Found"), MsgIcon::Exclamation);
            return false;
        }
        settings.home_path = readSetting(path, QStringLiteral("home_path"));
        settings.audio = readSetting(path, QStringLiteral("audio"));
        settings.pdfURL = readSetting(path, QStringLiteral("pdfURL"));
        settings.content_password = readSetting(path, QStringLiteral("content_password"));
        settings.history_path = readSetting(path, QStringLiteral("history_path"));
        // Problems in the speech keys are shown in one information box; loading still counts as
        // done.
        const QStringList speechProblems =
            applySpeechSettings(settings, readSetting(path, QStringLiteral("voice")),
                                readSetting(path, QStringLiteral("speech_rate")),
                                readSetting(path, QStringLiteral("prefer_voice")));
        if (!speechProblems.isEmpty())
            services.messageBoxes->tell(speechSettingsWarningText(speechProblems), SpeechSettingsWarningTitle,
                                        MsgIcon::Information);
        return true;
    } catch (const RunTimeError& error) {
        // The answer from HandleError is not used; every error path returns false.
        HandleError(*services.messageBoxes, *services.programEnd, error.number(), QStringLiteral("INIinit"),
                    error.file());
    } catch (const std::bad_alloc&) {
        HandleError(*services.messageBoxes, *services.programEnd, ErrorNumber::OutOfMemory, QStringLiteral("INIinit"));
    }
    return false;
}

QString ReadIniValue(const QString& path, QString& section, QString& key)
{
    // For example "CTINIT" becomes "[ctinit]" and "Audio" becomes "audio".
    section = QStringLiteral("[") + section.toLower() + QStringLiteral("]");
    key = key.toLower();
    const QString prefix = key + QLatin1Char('=');

    const QStringList lines = splitLines(QString::fromUtf8(readWholeFile(path)));

    bool inSection = false;
    for (const QString& line : lines) {
        const QString lower = line.toLower();
        // Any line holding a bracket closes the section and is never read as a key; only a line
        // equal to the header, with no blanks around it, opens it again.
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
    // A missing key and an empty value both give an empty string.
    return QString();
}

bool WriteIniValue(const QString& path, const QString& section, const QString& key, const QString& value,
                   MessageBoxService& dialogs)
{
    // Sizes count UTF-16 units, so 255 is the longest accepted.
    if (key.size() >= 256 || value.size() >= 256) {
        dialogs.tell(QStringLiteral("Can't write more than ") + QString::number(255)
                         + QStringLiteral(" characters for key or value."),
                     QString());
        return false;
    }

    // The file is handled as raw lines, each with its own line end, so every line this
    // call does not change is written back byte for byte, whatever its encoding.
    QList<QByteArray> lines;
    if (FsoFileExists(path)) {
        FileReadResult existing = readRegularFile(path, MaxSettingsFileBytes);
        // A file that exists but cannot be read is left alone, with no message.
        if (existing.status != FileReadStatus::Ok)
            return false;
        lines = splitRawLines(existing.bytes);
    }
    // New lines take the file's own line end; a new file gets CR LF.
    QByteArray lineEnd = lines.isEmpty() ? QByteArray() : lineEndOf(lines.first());
    if (lineEnd.isEmpty())
        lineEnd = QByteArrayLiteral("\r\n");

    const QString sectionLine = QStringLiteral("[") + section.toLower() + QStringLiteral("]");
    const QByteArray newLine = (key + QLatin1Char('=') + value).toUtf8();
    qsizetype sectionStart = -1;
    qsizetype sectionEnd = lines.size(); // one past the section's last line
    bool written = false;
    // The search stops at the first matching key or at the next header after the section; a later
    // section of the same name is never searched.
    for (qsizetype i = 0; i < lines.size() && !written; ++i) {
        const QString trimmed = QString::fromUtf8(withoutLineEnd(lines[i])).trimmed();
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
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        // The key is matched trimmed and in any case; the new line takes the caller's spelling and
        // drops any leading blanks of the old one.
        if (equals > 0 && trimmed.left(equals).trimmed().compare(key, Qt::CaseInsensitive) == 0) {
            const QByteArray ownEnd = lineEndOf(lines[i]);
            // The replaced line keeps its own line end, or none if it was the unterminated last
            // line.
            lines[i] = newLine + (ownEnd.isEmpty() ? QByteArray() : ownEnd);
            written = true;
        }
    }
    if (!written) {
        // The last line may lack a line end; it needs one before anything goes behind it.
        const auto endLast = [&](qsizetype upTo) {
            if (upTo > 0 && lineEndOf(lines[upTo - 1]).isEmpty())
                lines[upTo - 1] += lineEnd;
        };
        if (sectionStart < 0) {
            endLast(lines.size());
            // The new header keeps the section's case; later reads and writes still find it, as
            // both compare in lower case.
            lines << (QStringLiteral("[") + section + QStringLiteral("]")).toUtf8() + lineEnd << newLine + lineEnd;
        } else {
            // Add behind the section's last non-blank line, so a blank separator stays in place.
            qsizetype insertAt = sectionEnd;
            // For "[ctinit]", "a=1", "", "[x]", insertAt moves from 3 to 2, giving "[ctinit]",
            // "a=1", "b=2", "", "[x]".
            while (insertAt > sectionStart + 1 && withoutLineEnd(lines[insertAt - 1]).trimmed().isEmpty())
                --insertAt;
            endLast(insertAt);
            lines.insert(insertAt, newLine + lineEnd);
        }
    }

    // A folder or special file at the path is refused before anything is written.
    if (!isRegularFileOrMissing(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QByteArray& line : lines) {
        if (file.write(line) != line.size()) {
            // Cancelling leaves the earlier file as it was.
            file.cancelWriting();
            return false;
        }
    }
    return file.commit();
}

QString GetSystemDir()
{
    const QString fromEnvironment = qEnvironmentVariable("TARVELO_SYSTEM_DIR");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored, as the XDG base directory rules require.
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
    // On Linux a name starting with a dot counts as hidden.
    return info.isFile() && !info.isHidden();
}

bool FsoFileExists(const QString& path)
{
    // Also true for folders; WriteIniValue then fails at readRegularFile.
    return QFileInfo::exists(path);
}
