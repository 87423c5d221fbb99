#pragma once

#include "TempHome.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace testsupport {

/// The bytes of a content file holding `table` (rows joined by CR): UTF-16LE, encrypted
/// under the password (the built-in one when empty), as hex text with its CR LF ending.
QByteArray contentFileOf(const QString& table, const QString& password = QString());

/// One encrypted 32-byte block whose decrypted length field says `length`, whatever the
/// data behind it: the framing layer never makes such a block, a damaged file or a wrong
/// password can.
QByteArray blockWithLengthField(std::int32_t length);

/// Writes a content file: the rows joined by CR, as UTF-16LE, encrypted under the
/// password, as hex text with its CR LF ending. Returns the file's path.
QString writeContentFile(const TempHome& home, const QString& name, const QStringList& rows,
                         const QString& password = QString());

/// Writes a complete small home: `perPart` questions in each of the four banks, numbered
/// from 1 on, with matching booklet and audio index rows and their wave files. A short
/// name for the QuestionBank call it makes, kept for tests written before it.
void writeSmallHome(const TempHome& home, int perPart = 2);

/// Writes ctinit.ini into `settingsFolder` pointing at `homePath`.
void writeSettings(const TempHome& settingsFolder, const QString& homePath, const QString& audio = QStringLiteral("true"));

} // namespace testsupport
