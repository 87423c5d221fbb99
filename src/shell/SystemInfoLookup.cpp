#include "shell/SystemInfoLookup.h"

#include "core/Services.h"

QString formatNumber32Value(const QByteArray& bytes)
{
    // Each byte gets two hex digits: with one digit for bytes under 16, 0x0102 would read as
    // 0x12. Read as unsigned, since the value is an unsigned 32-bit number.
    std::uint32_t value = 0;
    const qsizetype count = std::min<qsizetype>(bytes.size(), 4);
    for (qsizetype i = count - 1; i >= 0; --i)
        value = (value << 8) | std::uint8_t(bytes.at(i));
    return QString::number(value);
}

std::optional<QString> keyValueText(const RawKeyValue& value)
{
    QByteArray data = value.data;
    if (!data.isEmpty() && data.endsWith('\0'))
        data.chop(1);
    switch (value.type) {
    case std::uint32_t(KeyValueType::String): {
        const qsizetype nul = data.indexOf('\0');
        return QString::fromUtf8(nul < 0 ? data : data.left(nul));
    }
    case std::uint32_t(KeyValueType::Number32):
        return formatNumber32Value(data);
    default:
        return std::nullopt;
    }
}

std::optional<RawKeyValue> lookUpKey(const DesktopLauncher& desktop, std::uint32_t root, const QString& keyName,
                                     const QString& valueName)
{
    if (root != SystemInfoKeys::HKEY_LOCAL_MACHINE)
        return std::nullopt;
    if (keyName.compare(SystemInfoKeys::MsInfoKey, Qt::CaseInsensitive) != 0 ||
        valueName.compare(SystemInfoKeys::MsInfoPathValue, Qt::CaseInsensitive) != 0)
        return std::nullopt;
    for (const QString& program : SystemInfoKeys::Programs) {
        const QString path = desktop.findProgram(program);
        if (path.isEmpty())
            continue;
        // A string value reports its size with its closing zero byte.
        return RawKeyValue{std::uint32_t(KeyValueType::String), path.toUtf8() + '\0'};
    }
    return std::nullopt;
}
