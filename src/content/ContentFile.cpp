#include "ContentFile.h"

#include "CRijndael.h"
#include "core/RunTimeError.h"

#include <QtEndian>

#include <array>
#include <cstring>

namespace {

constexpr std::uint8_t NotHex = 0xFF;

constexpr std::array<std::uint8_t, 256> makeHexTable()
{
    std::array<std::uint8_t, 256> table{};
    for (auto& entry : table)
        entry = NotHex;
    for (int c = '0'; c <= '9'; ++c)
        table[c] = std::uint8_t(c - '0');
    for (int c = 'A'; c <= 'F'; ++c)
        table[c] = std::uint8_t(c - 'A' + 10);
    for (int c = 'a'; c <= 'f'; ++c)
        table[c] = std::uint8_t(c - 'a' + 10);
    return table;
}

constexpr std::array<std::uint8_t, 256> HexValue = makeHexTable();

inline std::uint8_t hexDigit(char c)
{
    return HexValue[static_cast<unsigned char>(c)];
}

inline std::uint8_t hexDigit(QChar c)
{
    return c.unicode() < 256 ? HexValue[c.unicode()] : NotHex;
}

// Pairs are read left to right, so a bad digit early on is found before an odd count at
// the end: the lone last character fails only when the loop gets there.
template <typename Char>
QByteArray decodeHex(const Char* text, qsizetype count)
{
    if (count < 2) {
        if (count == 1)
            throw RunTimeError(ErrorNumber::SubscriptOutOfRange);
        return {};
    }
    QByteArray bytes(count / 2, Qt::Uninitialized);
    auto* out = reinterpret_cast<std::uint8_t*>(bytes.data());
    const qsizetype pairs = count / 2;
    for (qsizetype i = 0; i < pairs; ++i) {
        const std::uint8_t high = hexDigit(text[2 * i]);
        const std::uint8_t low = hexDigit(text[2 * i + 1]);
        if ((high | low) > 0x0F)
            throw RunTimeError(ErrorNumber::TypeMismatch);
        out[i] = std::uint8_t((high << 4) | low);
    }
    if (count % 2 != 0)
        throw RunTimeError(ErrorNumber::SubscriptOutOfRange);
    return bytes;
}

QString decryptBytes(const QByteArray& cipherBytes, const QString& password)
{
    // No cipher bytes at all is a framing failure like any other: nothing to load.
    if (cipherBytes.isEmpty())
        return {};
    CRijndael cipher;
    const QByteArray plain = cipher.DecryptData(cipherBytes, contentPasswordBytes(password));
    return contentTextFromBytes(plain);
}

inline bool isFieldSpace(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\r' || u == u'\n';
}

} // namespace

QByteArray contentPasswordBytes(const QString& password)
{
    QByteArray bytes(password.size() * 2, '\0');
    for (qsizetype i = 0; i < password.size(); ++i) {
        const char16_t u = password.at(i).unicode();
        bytes[2 * i] = char(u < 256 ? u : u'?');
    }
    return bytes;
}

QByteArray decodeContentHex(QByteArrayView hexText)
{
    return decodeHex(hexText.data(), hexText.size());
}

QByteArray decodeContentHex(QStringView hexText)
{
    return decodeHex(hexText.data(), hexText.size());
}

QString contentTextFromBytes(QByteArrayView bytes)
{
    const qsizetype units = bytes.size() / 2;
    if (units == 0)
        return {};
    QString text(units, Qt::Uninitialized);
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        std::memcpy(text.data(), bytes.data(), size_t(units) * 2);
    } else {
        auto* out = reinterpret_cast<char16_t*>(text.data());
        for (qsizetype i = 0; i < units; ++i)
            out[i] = qFromLittleEndian<quint16>(bytes.data() + 2 * i);
    }
    return text;
}

QByteArray contentTextToBytes(QStringView text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        std::memcpy(bytes.data(), text.data(), size_t(text.size()) * 2);
    } else {
        for (qsizetype i = 0; i < text.size(); ++i)
            qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
    }
    return bytes;
}

QString DecryptContent(const QString& hexText, const QString& password)
{
    return decryptBytes(decodeContentHex(QStringView(hexText)), password);
}

QString DecryptContent(QByteArrayView hexText, const QString& password)
{
    return decryptBytes(decodeContentHex(hexText), password);
}

QByteArray encryptContent(const QByteArray& plainBytes, const QString& password)
{
    CRijndael cipher;
    QByteArray text = cipher.EncryptData(plainBytes, contentPasswordBytes(password)).toHex().toUpper();
    text.append("\r\n");
    return text;
}

QStringView StripChars(QStringView text, QStringView strip, bool right, bool left, CompareMode compare)
{
    if (text.isEmpty() || strip.isEmpty())
        return text;
    const Qt::CaseSensitivity cs = compare == CompareMode::Binary ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (left) {
        while (text.startsWith(strip, cs))
            text = text.mid(strip.size());
    }
    if (right) {
        while (text.endsWith(strip, cs))
            text.chop(strip.size());
    }
    return text;
}

QString StripChars(const QString& text, const QString& strip, bool right, bool left, CompareMode compare)
{
    const QStringView stripped = StripChars(QStringView(text), QStringView(strip), right, left, compare);
    if (stripped.size() == text.size())
        return text;
    return stripped.toString();
}

std::int16_t parseContentInt16(QStringView field)
{
    qsizetype begin = 0;
    qsizetype end = field.size();
    while (begin < end && isFieldSpace(field[begin]))
        ++begin;
    while (end > begin && isFieldSpace(field[end - 1]))
        --end;

    bool negative = false;
    if (begin < end && (field[begin] == u'+' || field[begin] == u'-')) {
        negative = field[begin] == u'-';
        ++begin;
    }
    if (begin == end)
        throw RunTimeError(ErrorNumber::TypeMismatch);

    // The magnitude stops growing once it is past the 16-bit range, so a long run of
    // digits is still read to the end (to find a stray character) without overflowing.
    constexpr std::int32_t Cap = 100000;
    std::int32_t magnitude = 0;
    for (qsizetype i = begin; i < end; ++i) {
        const char16_t u = field[i].unicode();
        if (u < u'0' || u > u'9')
            throw RunTimeError(ErrorNumber::TypeMismatch);
        if (magnitude < Cap)
            magnitude = magnitude * 10 + (u - u'0');
    }
    const std::int32_t value = negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767)
        throw RunTimeError(ErrorNumber::Overflow);
    return std::int16_t(value);
}
