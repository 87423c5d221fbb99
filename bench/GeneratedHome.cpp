/*
 * Builds a generated content home. Question numbers run on across four banks; each bank's rows
 * become one encrypted testQ file. A booklet index row and an audio index row are gathered for
 * every question and written after all banks. The text is picked from a fixed vocabulary by
 * question number, so a given count always yields the same rows.
 */
#include "GeneratedHome.h"

#include "content/ContentFile.h"

#include <QFile>
#include <QStringList>

namespace {

// Texts of about the length real questions have, varied a little per row.
QString words(int questNo, int count)
{
    static const QStringList vocabulary{
        QStringLiteral("Australia"), QStringLiteral("citizens"), QStringLiteral("parliament"),
        QStringLiteral("the"),       QStringLiteral("government"), QStringLiteral("law"),
        QStringLiteral("vote"),      QStringLiteral("elections"), QStringLiteral("freedom"),
        QStringLiteral("of"),        QStringLiteral("Commonwealth"), QStringLiteral("state")};
    QStringList picked;
    for (int i = 0; i < count; ++i)
        picked << vocabulary[(questNo * 7 + i * 3) % vocabulary.size()];
    return picked.join(u' ');
}

bool writeContentFile(const QString& path, const QStringList& rows)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly)
        && file.write(encryptContent(contentTextToBytes(rows.join(u'\r')), ContentPassword)) > 0;
}

} // namespace

bool writeGeneratedHome(const QString& home, int questions)
{
    constexpr int Banks = 4;
    QStringList booklet;
    QStringList audio;
    int questNo = 1;
    for (int bank = 0; bank < Banks; ++bank) {
        QStringList rows;
        // The remainder goes to the first banks: 10 questions give 3, 3, 2, 2.
        const int inBank = questions / Banks + (bank < questions % Banks ? 1 : 0);
        for (int i = 0; i < inBank; ++i, ++questNo) {
            // Pages cycle through 1 to 60.
            const int page = questNo % 60 + 1;
            // The correct answer is one of the first two, so a two-option question stays answerable.
            rows << QStringLiteral("%1\t\"%2?\"\t\"%3\"\t\"%4\"\t\"%5\"\t%6\t%7\t\"%8.\"")
                        .arg(questNo)
                        .arg(words(questNo, 10), words(questNo + 1, 4), words(questNo + 2, 4),
                             questNo % 5 == 0 ? QStringLiteral("N/A") : words(questNo + 3, 4))
                        .arg(questNo % 2)
                        .arg(page)
                        .arg(words(questNo + 4, 20));
            booklet << QStringLiteral("%1\t%2\t%3\t%4\t400\t60").arg(questNo).arg(page).arg(questNo % 500).arg(questNo % 700);
            audio << QStringLiteral("%1\t\"q%1.wav\"\t\"q%1a1.wav\"\t\"q%1a2.wav\"\t\"q%1a3.wav\"").arg(questNo);
        }
        // A bank that fails to write stops here, before either index file is written.
        if (!writeContentFile(QStringLiteral("%1/testQ%2.etf").arg(home).arg(bank + 1), rows))
            return false;
    }
    // The index files are written only after every bank, so they hold rows for all questions.
    return writeContentFile(home + QStringLiteral("/pdfindx.etf"), booklet)
        && writeContentFile(home + QStringLiteral("/wavindx.etf"), audio);
}
