#pragma once

#include <QString>

/// The program's name and version as the user sees them.
namespace AppInfo {
inline const QString Title = QStringLiteral("Tarvelo2");
inline constexpr int Major = 2;
inline constexpr int Minor = 0;
inline constexpr int Revision = 3;
/// The maker's web address, quoted in support messages and tooltips.
inline const QString MakerWebAddress = QStringLiteral("www.tarvelo2.com.au");

inline QString versionText()
{
    return QStringLiteral("Version %1.%2.%3").arg(Major).arg(Minor).arg(Revision);
}
} // namespace AppInfo
