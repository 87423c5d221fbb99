#include "ContentFixture.h"

#include "QuestionBank.h"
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
    QuestionBank().parts({perPart, perPart, perPart, perPart}).withBookletRows().withAudioRows(3).writeTo(home);
}

void writeSettings(const TempHome& settingsFolder, const QString& homePath, const QString& audio)
{
    settingsFolder.write(QStringLiteral("ctinit.ini"),
                         (QStringLiteral("[CTINIT]\r\nhome_path=") + homePath + QStringLiteral("\r\naudio=") + audio
                          + QStringLiteral("\r\npdfURL=http://127.0.0.1:9/booklet.pdf\r\n"))
                             .toUtf8());
}

} // namespace testsupport
