#include "ContentFile.h"

#include "CRijndael.h"
#include "core/RunTimeError.h"

#include <QtEndian>

#include <array>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

#if defined(__SSE2__)
/// Decodes 32 hex digits into 16 bytes at once; false when any of them is not a hex
/// digit (the caller then finds it the slow way). SSE2 is part of every x86-64 processor.
inline bool decodeHex32(const char* text, std::uint8_t* out)
{
    const auto values = [](__m128i c, __m128i& valid) {
        const __m128i digit = _mm_sub_epi8(c, _mm_set1_epi8('0'));
        const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
        // Setting bit 5 folds capitals onto small letters and nothing else onto a..f.
        const __m128i letter = _mm_sub_epi8(_mm_or_si128(c, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
        const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(5)), letter);
        valid = _mm_and_si128(valid, _mm_or_si128(isDigit, isLetter));
        return _mm_or_si128(_mm_and_si128(isDigit, digit),
                            _mm_and_si128(isLetter, _mm_add_epi8(letter, _mm_set1_epi8(10))));
    };
    __m128i valid = _mm_set1_epi8(-1);
    const __m128i first = values(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text)), valid);
    const __m128i second = values(_mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16)), valid);
    if (_mm_movemask_epi8(valid) != 0xFFFF)
        return false;
    // Each 16-bit lane holds a pair: the high nibble's digit in its low byte.
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    const auto pairs = [&](__m128i v) {
        return _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, lowBytes), 4), _mm_srli_epi16(v, 8));
    };
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(pairs(first), pairs(second)));
    return true;
}
#endif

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
    qsizetype i = 0;
#if defined(__SSE2__)
    // Content files are megabytes of hex, so the common case goes 16 bytes at a time.
    if constexpr (std::is_same_v<Char, char>) {
        for (; i + 16 <= pairs; i += 16) {
            if (!decodeHex32(text + 2 * i, out + i))
                break;
        }
    }
#endif
    for (; i < pairs; ++i) {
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
