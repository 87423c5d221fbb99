#pragma once

#include "core/ProjectVersion.h"

#include <QString>

/// The program's name and version as the user sees them.
namespace AppInfo {
inline const QString Title = QStringLiteral("Tarvelo2");
inline constexpr int Major = TARVELO_VERSION_MAJOR;
inline constexpr int Minor = TARVELO_VERSION_MINOR;
inline constexpr int Revision = TARVELO_VERSION_PATCH;
/// The maker's web address, quoted in support messages and tooltips.
inline const QString MakerWebAddress = QStringLiteral("www.tarvelo2.com.au");

/// The bare version number, "2.0.3".
inline QString versionNumber()
{
    return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Revision);
}

inline QString versionText()
{
    return QStringLiteral("Version ") + versionNumber();
}
} // namespace AppInfo
