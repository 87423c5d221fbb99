#pragma once

#include "support/TempHome.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

namespace testsupport {

/// Compiles pages into a help file with chmcmd, the compiler the build uses for the sample
/// help. `files` are the file names and contents; the first page is the default topic.
/// `options` are further lines for the project's [OPTIONS] ("Contents file=x.hhc\r\n").
/// Returns the path of the compiled file, or an empty string when it could not be made.
inline QString compileHelp(const TempHome& folder, const QList<QPair<QString, QByteArray>>& files,
                           const QString& name = QStringLiteral("test"), const QByteArray& options = {})
{
    const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    if (chmcmd.isEmpty() || files.isEmpty())
        return QString();
    QByteArray project = "[OPTIONS]\r\nCompiled file=" + name.toUtf8() + ".chm\r\nDefault topic=" +
                         files.first().first.toUtf8() + "\r\nTitle=Test Help\r\n" + options + "\r\n[FILES]\r\n";
    for (const auto& [file, bytes] : files) {
        folder.write(file, bytes);
        project += file.toUtf8() + "\r\n";
    }
    folder.write(name + QStringLiteral(".hhp"), project);
    QProcess compile;
    compile.setWorkingDirectory(folder.path());
    compile.start(chmcmd, {QStringLiteral("--no-html-scan"), QStringLiteral("--verbosity"), QStringLiteral("0"),
                           name + QStringLiteral(".hhp")});
    if (!compile.waitForFinished(120000) || compile.exitStatus() != QProcess::NormalExit || compile.exitCode() != 0)
        return QString();
    return folder.filePath(name + QStringLiteral(".chm"));
}

} // namespace testsupport
