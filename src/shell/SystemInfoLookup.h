#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class DesktopLauncher;

/// Where the about box looks for the system-information tool. On Windows this was a
/// registry key holding the tool's path; here the same key is answered with the first of
/// the Linux system-information programs found on PATH.
namespace SystemInfoKeys {
inline constexpr std::uint32_t HKEY_LOCAL_MACHINE = 0x80000002u;
inline const QString MsInfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
inline const QString MsInfoPathValue = QStringLiteral("PATH");

/// The system-information programs of the Linux desktops, best first.
inline const QStringList Programs{QStringLiteral("hardinfo2"), QStringLiteral("hardinfo"),
                                  QStringLiteral("kinfocenter"), QStringLiteral("xfce4-about"),
                                  QStringLiteral("lshw-gtk")};
} // namespace SystemInfoKeys

/// The value types a key's value can have.
enum class KeyValueType : std::uint32_t { String = 1, Number32 = 4 };

/// A value as the look-up hands it back: its type and its bytes, with the size it reports.
struct RawKeyValue {
    std::uint32_t type = 0;
    QByteArray data;
};

/// The text of a 32-bit number value (little-endian bytes, possibly cut to three when the
/// top byte is zero) in decimal. Each byte's hexadecimal code is written with two digits,
/// from the last byte to the first, and the result read as an unsigned hexadecimal number.
QString formatNumber32Value(const QByteArray& bytes);

/// Steps 3 and 4 of the look-up: cuts the data to its reported size and one character
/// more when that is a zero byte, then turns it into text by its type. Other types give
/// no value.
std::optional<QString> keyValueText(const RawKeyValue& value);

/// The stand-in for the registry: answers the system-information keys from the programs
/// `desktop` finds on PATH. Unknown roots, keys and value names are not found.
std::optional<RawKeyValue> lookUpKey(const DesktopLauncher& desktop, std::uint32_t root, const QString& keyName,
                                     const QString& valueName);
