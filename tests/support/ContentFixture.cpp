#include "ContentFixture.h"

#include "content/CRijndael.h"
#include "content/ContentFile.h"

#include <QtEndian>

#include <span>

namespace testsupport {

QByteArray contentFileOf(const QString& table, const QString& password)
{
    return encryptContent(contentTextToBytes(table), password.isEmpty() ? ContentPassword : password);
}

QByteArray blockWithLengthField(std::int32_t length)
{
    QByteArray block(32, '\x5A');
    qToLittleEndian<qint32>(length, block.data());
    const QByteArray key = contentPasswordBytes(ContentPassword).left(32);
    CRijndael cipher;
    cipher.gentables();
    cipher.gkey(8, 8, std::span(reinterpret_cast<const std::uint8_t*>(key.constData()), size_t(key.size())));
    cipher.Encrypt(std::span(reinterpret_cast<std::uint8_t*>(block.data()), size_t(block.size())));
    return block;
}

QString writeContentFile(const TempHome& home, const QString& name, const QStringList& rows, const QString& password)
{
    return home.write(name, contentFileOf(rows.join(QLatin1Char('\r')), password));
}

void writeSmallHome(const TempHome& home, int perPart)
{
    QStringList bookletRows;
    QStringList audioRows;
    int number = 1;
    for (int part = 1; part <= 4; ++part) {
        QStringList rows;
        for (int i = 0; i < perPart; ++i, ++number) {
            const QString wav = QStringLiteral("q%1").arg(number, 3, 10, QLatin1Char('0'));
            rows << QStringLiteral("%1\tQuestion %1?\tFirst\tSecond\tThird\t%2\t%3\tBecause %1.")
                        .arg(number)
                        .arg(number % 3)
                        .arg(2 + part);
            bookletRows << QStringLiteral("%1\t%2\t50\t110\t495\t160").arg(number).arg(2 + part);
            audioRows << QStringLiteral("%1\t%2.wav\t%2a1.wav\t%2a2.wav\t%2a3.wav").arg(number).arg(wav);
            for (const QString& suffix : {QString(), QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")})
                home.write(QStringLiteral("Audio/") + wav + suffix + QStringLiteral(".wav"), "RIFF");
        }
        writeContentFile(home, QStringLiteral("testQ%1.etf").arg(part), rows);
    }
    writeContentFile(home, QStringLiteral("pdfindx.etf"), bookletRows);
    writeContentFile(home, QStringLiteral("wavindx.etf"), audioRows);
}

void writeSettings(const TempHome& settingsFolder, const QString& homePath, const QString& audio)
{
    settingsFolder.write(QStringLiteral("ctinit.ini"),
                         (QStringLiteral("[CTINIT]\r\nhome_path=") + homePath + QStringLiteral("\r\naudio=") + audio
                          + QStringLiteral("\r\npdfURL=http://127.0.0.1:9/booklet.pdf\r\n"))
                             .toUtf8());
}

} // namespace testsupport
