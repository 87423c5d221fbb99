/*
 * Loads a tab-separated word list into entries, indexes each under a case-folded, blank-collapsed
 * key, and builds one case-insensitive regular expression from every headword that is not
 * list-only. `read` checks the file and its UTF-8 before handing the text to `parse`, which vets
 * each line, calls `addEntry`, then calls `buildMatcher` once at the end. `spans` runs that
 * matcher over a text and maps each match back to an entry through `find`, which strips the plural
 * endings the pattern allows. `m_byKey` stores positions in `m_entries`, so the two must grow
 * together.
 */
#include "content/Glossary.h"

#include "core/FileAccess.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

// The form a word is looked up by: case folded, and any run of blanks (a line break
// too) as one blank, so "High  Court" and "high\ncourt" find "High Court".
QString keyOf(QStringView word)
{
    return word.toString().toCaseFolded().simplified();
}

bool hasLetterOrDigit(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

// A headword as a pattern: blanks between its words match any run of white space, and
// the last word may carry a plural ending.
QString patternOf(const QString& word)
{
    // Blank-separated words of the headword; each is escaped so characters such as "." or "("
    // match literally.
    const QStringList parts = word.simplified().split(QLatin1Char(' '));
    QStringList escaped;
    for (const QString& part : parts)
        escaped << QRegularExpression::escape(part);
    QString last = escaped.takeLast();
    const QString& lastWord = parts.last();
    // "Territory" ends in a consonant and "y", so it becomes "Territor(?:y|ies)". "Key" has a
    // vowel before the "y", so like "Act" it just takes an optional "s" or "es". A headword ending
    // in a digit or a sign takes no plural.
    const bool endsInConsonantY = lastWord.size() > 1 && lastWord.back().toLower() == QLatin1Char('y') &&
                                  !QStringLiteral("aeiou").contains(lastWord.at(lastWord.size() - 2).toLower());
    if (endsInConsonantY)
        last = QRegularExpression::escape(lastWord.chopped(1)) + QStringLiteral("(?:y|ies)");
    else if (lastWord.back().isLetter())
        last += QStringLiteral("(?:s|es)?");
    escaped << last;
    // "High Court" becomes "High\s+Court(?:s|es)?".
    return escaped.join(QStringLiteral("\\s+"));
}

} // namespace

void Glossary::addEntry(GlossaryEntry entry)
{
    // The index is taken before appending, so it is the position the new entry lands at.
    m_byKey.insert(keyOf(entry.word), int(m_entries.size()));
    m_entries.append(std::move(entry));
}

void Glossary::buildMatcher()
{
    // A default expression has an empty pattern, which `spans` treats as "nothing to mark".
    if (m_entries.isEmpty()) {
        m_matcher = QRegularExpression();
        return;
    }
    // Longer headwords first: the alternation takes the first that matches at a place,
    // so "rule of law" wins over "rule", and "Governor-General" over "Governor".
    QList<int> order;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (!m_entries.at(i).listOnly)
            order << i;
    }
    if (order.isEmpty()) {
        m_matcher = QRegularExpression();
        return;
    }
    // A stable sort keeps file order among headwords of equal length, so the earlier one wins a
    // tie.
    std::stable_sort(order.begin(), order.end(), [this](int a, int b) {
        return m_entries.at(a).word.simplified().size() > m_entries.at(b).word.simplified().size();
    });
    QStringList alternatives;
    for (int i : order)
        alternatives << patternOf(m_entries.at(i).word);
    // Whole words only: no letter, digit or "&" may touch the match on either side.
    m_matcher = QRegularExpression(QStringLiteral("(?<![\\p{L}\\p{N}\\p{M}&])(?:%1)(?![\\p{L}\\p{N}\\p{M}&])")
                                       .arg(alternatives.join(QLatin1Char('|'))),
                                   QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    // Compiles the pattern now rather than on its first use.
    m_matcher.optimize();
}

Glossary Glossary::parse(const QString& text, QStringList* problems)
{
    Glossary glossary;
    const auto complain = [problems](int line, const QString& what) {
        if (problems)
            *problems << QStringLiteral("glossary.tsv line %1: %2").arg(line).arg(what);
    };
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        QString line = lines.at(i);
        // Lines of a file saved with CRLF endings lose their trailing carriage return here.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char('\t'));
        // "word<TAB>meaning" gives two fields and an empty example. Five or more fields reject the
        // line.
        if (fields.size() < 2 || fields.size() > 4) {
            complain(lineNo, QStringLiteral("needs a word, a tab, its meaning and, after another tab, an example "
                                            "(found %1 field(s))")
                                 .arg(fields.size()));
            continue;
        }
        GlossaryEntry entry{fields.at(0).simplified(), fields.at(1).trimmed(),
                            fields.size() > 2 ? fields.at(2).trimmed() : QString()};
        if (fields.size() > 3) {
            const QString flag = fields.at(3).simplified();
            if (flag.compare(QLatin1String("list only"), Qt::CaseInsensitive) == 0) {
                entry.listOnly = true;
            } else if (!flag.isEmpty()) {
                complain(lineNo, QStringLiteral("\"%1\": after the example only \"list only\" may follow, not \"%2\"")
                                     .arg(entry.word, flag.left(40)));
                continue;
            }
        }
        if (!hasLetterOrDigit(entry.word)) {
            complain(lineNo, QStringLiteral("the word is empty"));
            continue;
        }
        if (entry.meaning.isEmpty()) {
            complain(lineNo, QStringLiteral("\"%1\" has no meaning").arg(entry.word));
            continue;
        }
        if (entry.word.contains(QLatin1Char('&'))) {
            complain(lineNo, QStringLiteral("\"%1\": a word with \"&\" cannot be marked").arg(entry.word));
            continue;
        }
        // `find` may reach an entry by stripping a plural. For example, "Acts" finds "Act". Only
        // an identical key counts as a repeat, so "Acts" may still be a headword of its own.
        const int earlier = glossary.find(entry.word);
        if (earlier >= 0 && keyOf(glossary.entry(earlier).word) == keyOf(entry.word)) {
            complain(lineNo, QStringLiteral("\"%1\" is already in the glossary").arg(entry.word));
            continue;
        }
        glossary.addEntry(std::move(entry));
    }
    glossary.buildMatcher();
    return glossary;
}

Glossary Glossary::read(const QString& path, QStringList* problems)
{
    const auto complain = [problems](const QString& what) {
        if (problems)
            *problems << QStringLiteral("glossary.tsv ") + what;
    };
    // A missing file is a normal home without a word list, so no problem is recorded.
    if (!QFileInfo::exists(path))
        return {};
    const FileReadResult read = readRegularFile(path, MaxBytes);
    switch (read.status) {
    case FileReadStatus::Ok: break;
    case FileReadStatus::TooLarge:
        complain(QStringLiteral("is larger than %1 KiB; it cannot be a glossary").arg(MaxBytes / 1024));
        return {};
    case FileReadStatus::NotRegularFile: complain(QStringLiteral("is not a plain file")); return {};
    case FileReadStatus::PermissionDenied: complain(QStringLiteral("may not be read")); return {};
    case FileReadStatus::Missing:
    case FileReadStatus::ReadFailed: complain(QStringLiteral("cannot be read")); return {};
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(read.bytes);
    // Invalid UTF-8 rejects the whole file rather than keeping the text with replacement
    // characters.
    if (decoder.hasError()) {
        complain(QStringLiteral("is not UTF-8 text"));
        return {};
    }
    // A leading byte order mark would otherwise become part of the first headword.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return parse(text, problems);
}

int Glossary::find(QStringView word) const
{
    const QString key = keyOf(word);
    if (const auto it = m_byKey.constFind(key); it != m_byKey.cend())
        return *it;
    // The plural endings the matcher allows, taken off again.
    if (key.endsWith(QLatin1String("ies"))) {
        if (const auto it = m_byKey.constFind(key.chopped(3) + QLatin1Char('y')); it != m_byKey.cend())
            return *it;
    }
    if (key.endsWith(QLatin1String("es"))) {
        if (const auto it = m_byKey.constFind(key.chopped(2)); it != m_byKey.cend())
            return *it;
    }
    if (key.endsWith(QLatin1Char('s'))) {
        if (const auto it = m_byKey.constFind(key.chopped(1)); it != m_byKey.cend())
            return *it;
    }
    return -1;
}

QList<GlossarySpan> Glossary::spans(QStringView text) const
{
    QList<GlossarySpan> found;
    // An empty text, or a glossary with no markable word, gives no spans.
    if (!m_matcher.isValid() || m_matcher.pattern().isEmpty() || text.isEmpty())
        return found;
    auto matches = m_matcher.globalMatch(text);
    while (matches.hasNext()) {
        // Global matching resumes after each match, which keeps the spans apart and left to right.
        const QRegularExpressionMatch match = matches.next();
        // The matched text may differ from the headword in case, blanks or plural, so the entry is
        // found again by key. A match that `find` cannot place is dropped.
        const int entry = find(match.capturedView());
        if (entry >= 0 && !m_entries.at(entry).listOnly)
            found.append({match.capturedStart(), match.capturedLength(), entry});
    }
    return found;
}

QList<int> Glossary::entriesIn(const QStringList& texts) const
{
    QList<int> entries;
    for (const QString& text : texts) {
        for (const GlossarySpan& span : spans(text)) {
            // The linear `contains` keeps each entry once, at the place it was first met.
            if (!entries.contains(span.entry))
                entries.append(span.entry);
        }
    }
    return entries;
}
