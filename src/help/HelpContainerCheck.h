#pragma once

#include <QByteArray>
#include <QString>

/// The largest help file that is read at all; a real one is a few hundred kilobytes.
inline constexpr qsizetype MaxHelpFileBytes = 64 * 1024 * 1024;

/// Checks the structure of a compiled help file (.chm) before chmlib is let near it.
/// chmlib trusts the file's headers and tables: a single wrong byte makes it divide by
/// zero, read past its buffers or walk its directory in a circle. This check walks the
/// same headers and tables with every bound tested: the file header (ITSF), the directory
/// header (ITSP), every directory chunk (PMGL listing and PMGI index chunks) with each of
/// their entries, the chain of listing chunks and the index tree, and, for the compressed
/// section, the LZX control data, the reset table and the content it points into.
/// Returns an empty string when the file is sound, else a short note of the first fault.
QString findHelpContainerFault(const QByteArray& file);

/// The file as chmlib must see it: the directory header names the first and last listing
/// chunks where the chain of listing chunks truly starts and ends (chmcmd names the wrong
/// first chunk in a file whose directory needs two or more, and chmlib would then list only
/// part of the file). The file itself when it needs no mending or is not sound.
QByteArray withTrueListingChain(const QByteArray& file);
