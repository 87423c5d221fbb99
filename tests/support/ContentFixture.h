#pragma once

#include "TempHome.h"

#include <QString>
#include <QStringList>

namespace testsupport {

/// Writes a content file: the rows joined by CR, as UTF-16LE, encrypted under the
/// password, as hex text with its CR LF ending. Returns the file's path.
QString writeContentFile(const TempHome& home, const QString& name, const QStringList& rows,
                         const QString& password = QString());

/// Writes a complete small home: `perPart` questions in each of the four banks, numbered
/// from 1 on, with matching booklet and audio index rows and their wave files.
void writeSmallHome(const TempHome& home, int perPart = 2);

/// Writes ctinit.ini into `settingsFolder` pointing at `homePath`.
void writeSettings(const TempHome& settingsFolder, const QString& homePath, const QString& audio = QStringLiteral("true"));

} // namespace testsupport
