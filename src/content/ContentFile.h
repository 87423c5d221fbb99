#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>

/// Content files larger than this are refused as out of memory: real ones are a few
/// megabytes, and reading a huge file whole could take the machine down with it.
inline constexpr qint64 MaxContentFileBytes = qint64(256) * 1024 * 1024;

/// The password every content file is encrypted with. Only its first 16 characters
/// reach the cipher key (see contentPasswordBytes).
inline const QString ContentPassword = QStringLiteral("Gv4=Tq8)Lm2;Wz6]Pk9<Xr3(Hn7>Cb5?");

/// The password as the cipher gets it: each character's single-byte code followed by a
/// zero byte. Characters without a single-byte code become '?', as a code-page
/// conversion would make them.
QByteArray contentPasswordBytes(const QString& password);

/// Turns hex text into bytes, two digits per byte, high nibble first, either case.
/// A character that is not a hex digit raises RunTimeError 13; with an odd count the
/// lone last character raises RunTimeError 9 once it is reached.
QByteArray decodeContentHex(QByteArrayView hexText);
QByteArray decodeContentHex(QStringView hexText);

/// Bytes read as raw UTF-16LE code units, without any conversion; an odd last byte is dropped.
QString contentTextFromBytes(QByteArrayView bytes);
/// The inverse: the text's UTF-16 code units as little-endian bytes.
QByteArray contentTextToBytes(QStringView text);

/// The plain text of a content file's hex text: hex digits to bytes, decrypted, read as
/// UTF-16LE. An empty string when the cipher's framing check fails (a length that is not
/// a multiple of 32 bytes, or a length field larger than the data). Raises RunTimeError
/// 13 or 9 for bad hex, and lets the cipher's RunTimeError 9 (a zero or negative length
/// field) pass through.
QString DecryptContent(const QString& hexText, const QString& password);
/// The same for hex text taken straight from the file's bytes.
QString DecryptContent(QByteArrayView hexText, const QString& password);

/// The content-file text for plain bytes: the encrypted bytes as upper-case hex,
/// followed by CR LF (the two bytes the loader never looks at).
QByteArray encryptContent(const QByteArray& plainBytes, const QString& password);

enum class CompareMode { Binary, Text };

/// Removes every leading occurrence of `strip` from `text` when `left` is set, then every
/// trailing occurrence when `right` is set. An empty text or an empty `strip` leaves the
/// text as it is. Binary compares exactly; Text ignores case.
QString StripChars(const QString& text, const QString& strip, bool right, bool left,
                   CompareMode compare = CompareMode::Binary);
/// The same on a view, for the loaders: no copy is made.
QStringView StripChars(QStringView text, QStringView strip, bool right, bool left,
                       CompareMode compare = CompareMode::Binary);

/// A 16-bit numeric field: spaces, tabs, CR and LF around it are ignored, then an
/// optional sign and decimal digits. Anything else raises RunTimeError 13; a value
/// outside -32768..32767 raises RunTimeError 6.
std::int16_t parseContentInt16(QStringView field);
