/*
 * Reads the tab-separated question banks into Question records and compares right answers with
 * hint paragraphs word by word. read turns rows of exactly eight fields from readRows into
 * questions. partsOfPages tallies the banks on each page and carries the last Part over pages that
 * answer none. The word checks share wordsOf and stem, so answer words and paragraph words are cut
 * down by the same rules before they are compared.
 */
#include "BookletQuestions.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace {

QString clean(const QString& text)
{
    return BookletQuestions::cleanField(text);
}

// The third option must be exactly "N/A" or "n/a", untrimmed. The first two, trimmed and
// lower-cased, must be "true" and "false" in either order: "False", "True", "N/A" qualifies,
// "Yes", "No", "N/A" does not.
bool isTrueFalse(const QString& first, const QString& second, const QString& third)
{
    const QString a = first.trimmed().toLower(), b = second.trimmed().toLower();
    const bool twoOptions = third == QLatin1String("N/A") || third == QLatin1String("n/a");
    return twoOptions && ((a == QLatin1String("true") && b == QLatin1String("false")) ||
                          (a == QLatin1String("false") && b == QLatin1String("true")));
}

// Words too common to say whether a paragraph is about an answer.
const QSet<QString>& commonWords()
{
    // Entries are matched against lower-cased words before stemming, so each must be a lower-case
    // whole word.
    static const QSet<QString> words{
        "the",   "and",   "for",   "are",   "was",  "were",  "with", "from", "that",  "this",  "its",
        "their", "they",  "them",  "has",   "have", "had",   "all",  "any",  "not",   "only",  "who",
        "what",  "which", "when",  "where", "one",  "can",   "may",  "must", "will",  "into",  "than",
        "then",  "there", "these", "those", "been", "being", "but",  "also", "each",  "every", "other",
        "some",  "such",  "very",  "more",  "most", "his",   "her",  "our",  "your",  "you",   "she",
        "him",   "out",   "about", "over",  "does", "did",   "yes",  "true", "false", "people"};
    return words;
}

// At most one ending comes off after a possessive, and the length guards spare short words:
// "colonies" gives "colony", "voted" gives "vot" and "laws" gives "law", while "class" and "bus"
// stay. Stems need not be real words; they only have to agree on the answer side and the paragraph
// side.
QString stem(QString word)
{
    if (word.endsWith(QLatin1String("'s")) || word.endsWith(QStringLiteral("\u2019s")))
        word.chop(2);
    if (word.size() > 4 && word.endsWith(QLatin1String("ies")))
        word = word.chopped(3) + u'y'; // "colonies" is "colony"
    else if (word.size() > 5 && word.endsWith(QLatin1String("ing")))
        word.chop(3);
    else if (word.size() > 4 && (word.endsWith(QLatin1String("ed")) || word.endsWith(QLatin1String("es"))))
        word.chop(2);
    else if (word.size() > 3 && word.endsWith(u's') && !word.endsWith(QLatin1String("ss")))
        word.chop(1);
    return word;
}

// A word starts with a letter or digit and runs on through letters, digits and straight or curly
// apostrophes, so "don't" is one word and "self-made" is two.
QStringList wordsOf(const QString& text)
{
    static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}][\\p{L}\\p{N}'\u2019]*"));
    QStringList words;
    for (auto it = word.globalMatch(text.toLower()); it.hasNext();)
        words << it.next().captured();
    return words;
}

} // namespace

// A lone quote character is kept. Doubled quotes are made single whether or not the field had an
// enclosing pair.
QString BookletQuestions::cleanField(QString text)
{
    if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"'))
        text = text.mid(1, text.size() - 2);
    return text.replace(QStringLiteral("\"\""), QStringLiteral("\""));
}

// Line numbers count blank lines too, so messages point at the file's own line. error is only ever
// set, never cleared, so a caller that tests it afterwards must pass it in empty.
QList<BookletQuestions::SourceRow> BookletQuestions::readRows(const QString& path, QString& error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return {};
    }
    QList<SourceRow> rows;
    int number = 0;
    while (!file.atEnd()) {
        ++number;
        QString line = QString::fromUtf8(file.readLine());
        while (line.endsWith(u'\n') || line.endsWith(u'\r'))
            line.chop(1);
        if (!line.trimmed().isEmpty())
            rows.append({number, line.split(u'\t')});
    }
    return rows;
}

QList<BookletQuestions::Question> BookletQuestions::read(const QStringList& paths, QString& error)
{
    // For example, files testQ2.tsv, extra.tsv and TESTQ5.TSV get banks 2, 3 and 5.
    static const QRegularExpression bankName(QStringLiteral("^testQ([1-5])\\.tsv$"),
                                             QRegularExpression::CaseInsensitiveOption);
    QList<Question> questions;
    int bank = 0;
    for (const QString& path : paths) {
        const QRegularExpressionMatch named = bankName.match(QFileInfo(path).fileName());
        bank = named.hasMatch() ? named.captured(1).toInt() : bank + 1;
        const QList<SourceRow> rows = readRows(path, error);
        if (!error.isEmpty())
            return {};
        for (const SourceRow& row : rows) {
            const int number = row.line;
            const QStringList& fields = row.fields;
            bool numberOk = false, rightOk = false, pageOk = false;
            Question question;
            // Any other field count leaves every flag false, so the row is rejected below. A right
            // option of 0, 1 or 2 picks field 2, 3 or 4 as the right answer.
            if (fields.size() == 8) {
                question.questNo = fields[0].trimmed().toInt(&numberOk);
                const int right = fields[5].trimmed().toInt(&rightOk);
                question.page = fields[6].trimmed().toInt(&pageOk);
                rightOk = rightOk && right >= 0 && right <= 2;
                if (rightOk)
                    question.rightAnswer = clean(fields[2 + right]);
            }
            if (!numberOk || !rightOk || !pageOk) {
                error = QStringLiteral("%1 line %2: not a question row (8 fields: number, question, three options, "
                                       "right option 0-2, page, explanation)")
                            .arg(path)
                            .arg(number);
                return {};
            }
            question.bank = bank;
            question.question = clean(fields[1]);
            question.trueFalse = isTrueFalse(clean(fields[2]), clean(fields[3]), clean(fields[4]));
            questions.append(question);
        }
    }
    return questions;
}

// The Part carries from page to page. If page 3 answers two bank-1 and two bank-3 questions, it is
// Part 1. A page 4 that answers none stays Part 1, and a page 5 with one bank-3 question becomes
// Part 3.
QMap<int, int> BookletQuestions::partsOfPages(const QList<Question>& questions, int firstPage, int lastPage)
{
    QMap<int, QMap<int, int>> banksOnPage; // page -> bank -> questions
    for (const Question& question : questions)
        ++banksOnPage[question.page][question.bank];
    QMap<int, int> parts;
    int part = 1;
    for (int page = firstPage; page <= lastPage; ++page) {
        const auto banks = banksOnPage.constFind(page);
        if (banks != banksOnPage.constEnd()) {
            int most = 0;
            for (auto it = banks->cbegin(); it != banks->cend(); ++it) {
                if (it.value() > most) { // keys ascend, so a tie keeps the lower bank
                    most = it.value();
                    part = it.key();
                }
            }
        }
        parts.insert(page, part);
    }
    return parts;
}

QString BookletQuestions::partTitle(int part)
{
    switch (part) {
    case 2:
        return QStringLiteral("Part 2 \u2014 Democratic beliefs, rights and liberties");
    case 3:
        return QStringLiteral("Part 3 \u2014 Government and the law in Australia");
    case 4:
        return QStringLiteral("Part 4 \u2014 Australia today and its stories");
    case 5:
        return QStringLiteral("Part 5 \u2014 Australian values");
    default:
        return QStringLiteral("Part 1 \u2014 Australia and its people");
    }
}

// Words under three characters are dropped unless they start with a digit, so "18" stays. Each
// stem is kept once, in first-seen order, so "law" and "laws" count as one word.
QStringList BookletQuestions::meaningfulWords(const QString& answer)
{
    QStringList words;
    for (const QString& word : wordsOf(answer)) {
        const bool number = word.front().isDigit();
        if ((word.size() < 3 && !number) || commonWords().contains(word))
            continue;
        const QString stemmed = stem(word);
        if (!words.contains(stemmed))
            words << stemmed;
    }
    return words;
}

int BookletQuestions::wordsFoundIn(const QString& answer, const QString& paragraph)
{
    QSet<QString> inParagraph;
    for (const QString& word : wordsOf(paragraph))
        inParagraph.insert(stem(word));
    int found = 0;
    for (const QString& word : meaningfulWords(answer)) {
        if (inParagraph.contains(word))
            ++found;
    }
    return found;
}

// The test is strictly fewer than half. With three meaningful words, finding one gives true and
// finding two gives false. An answer with no meaningful words never counts as few.
bool BookletQuestions::fewAnswerWordsIn(const QString& answer, const QString& paragraph)
{
    const qsizetype wanted = meaningfulWords(answer).size();
    return wanted > 0 && 2 * wordsFoundIn(answer, paragraph) < wanted;
}
