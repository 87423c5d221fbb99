/*
 * Counts sentences, words and syllables in English text, and derives words per sentence and the
 * Flesch reading ease from them. `of` scans the text one character at a time. It joins word
 * characters, inner hyphens and digit separators into words, and scores each word with
 * syllablesOf. A sentence closes at ., ! or ? followed by space or the end of the text. `+=` pools
 * counts from several texts before the ratios are taken, and both ratios return 0 when their
 * divisor is zero.
 */
#include "etf/TextCounts.h"

#include <QString>

#include <algorithm>

namespace {

// Straight and curly apostrophes count as word characters, so "don't" stays one word.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'\'' || c == u'\u2019';
}

// Only matches lowercase letters, and syllablesOf lowers letters before asking.
bool isVowel(QChar c)
{
    switch (c.unicode()) {
    case u'a':
    case u'e':
    case u'i':
    case u'o':
    case u'u':
    case u'y':
        return true;
    default:
        return false;
    }
}

} // namespace

// Each digit adds one syllable, so "60,000" gives 5. Punctuation inside the word is ignored.
int TextCounts::syllablesOf(QStringView word)
{
    QString letters;
    int digits = 0;
    for (QChar c : word) {
        if (c.isDigit())
            ++digits;
        else if (c.isLetter())
            letters.append(c.toLower());
    }
    if (letters.isEmpty())
        return digits > 0 ? digits : 0;
    // Words of three letters or fewer count as one syllable, and any digits in them are not added.
    if (letters.size() <= 3)
        return 1;

    // A silent final e ("made", "state"), but not in "-le" after a consonant ("people").
    if (letters.endsWith(u'e') && !isVowel(letters[letters.size() - 2])) {
        const bool consonantLe =
            letters.endsWith(QLatin1String("le")) && letters.size() > 2 && !isVowel(letters[letters.size() - 3]);
        if (!consonantLe)
            letters.chop(1);
    } else if (letters.endsWith(QLatin1String("es")) || letters.endsWith(QLatin1String("ed"))) {
        // "votes", "joined": the ending adds no syllable after most letters, but it does
        // after t and d ("voted", "needed") and after s-like sounds ("laws" aside, "places").
        const QChar before = letters[letters.size() - 3];
        const bool sounded = letters.endsWith(QLatin1String("ed"))
                                 ? (before == u't' || before == u'd')
                                 : (before == u's' || before == u'x' || before == u'z' || before == u'c' ||
                                    before == u'g' || letters.endsWith(QLatin1String("hes")));
        if (!sounded && !isVowel(before))
            letters.chop(2);
    }

    // Each run of consecutive vowels is one syllable. For example, "year" has one run, "ea",
    // because its leading y is a consonant.
    int groups = 0;
    bool inVowels = false;
    for (qsizetype i = 0; i < letters.size(); ++i) {
        // A y that starts a word is a consonant ("year", "young").
        const bool vowel = isVowel(letters[i]) && !(i == 0 && letters[i] == u'y');
        if (vowel && !inVowels)
            ++groups;
        inVowels = vowel;
    }
    // At least one syllable is counted, and digits are added on top. For example, "covid19" gives
    // 2 + 2 = 4.
    return std::max(groups, 1) + digits;
}

TextCounts TextCounts::of(QStringView text)
{
    TextCounts counts;
    bool sentenceOpen = false;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text[i];
        if (isWordCharacter(c)) {
            // A word: letters, digits, apostrophes, and the hyphens, commas and points
            // inside it ("well-known", "60,000", "1.5").
            const qsizetype start = i;
            // A hyphen joins letters or digits, as in "well-known". A comma or point joins only
            // digit to digit, as in "1.5" or "60,000", so "end.Next" splits at the point. text[i -
            // 1] is in range because i is past the word's start here.
            while (i < text.size()) {
                if (isWordCharacter(text[i])) {
                    ++i;
                } else if ((text[i] == u'-' || text[i] == u',' || text[i] == u'.') && i + 1 < text.size() &&
                           text[i + 1].isLetterOrNumber() &&
                           (text[i] == u'-' || (text[i - 1].isDigit() && text[i + 1].isDigit()))) {
                    ++i;
                } else {
                    break;
                }
            }
            const QStringView word = text.mid(start, i - start);
            // A word of apostrophes alone is a quotation mark.
            const bool real = std::any_of(word.begin(), word.end(), [](QChar w) { return w.isLetterOrNumber(); });
            if (real) {
                ++counts.words;
                counts.syllables += syllablesOf(word);
                sentenceOpen = true;
            }
            continue;
        }
        // A terminator ends a sentence only after a word. It must also be followed, after any
        // further terminators and closing quotes or parentheses, by whitespace or the end of the
        // text. For example, in "e.g. so" only the second point ends a sentence. In "Stop!" Then,
        // the scan jumps past the closing quote.
        if ((c == u'.' || c == u'!' || c == u'?') && sentenceOpen) {
            qsizetype next = i + 1;
            while (next < text.size() &&
                   (text[next] == u'.' || text[next] == u'!' || text[next] == u'?' || text[next] == u'"' ||
                    text[next] == u')' || text[next] == u'\'' || text[next] == u'\u201d' || text[next] == u'\u2019'))
                ++next;
            if (next == text.size() || text[next].isSpace()) {
                ++counts.sentences;
                sentenceOpen = false;
                i = next;
                continue;
            }
        }
        ++i;
    }
    // Text that ends without a terminator still counts as one more sentence, so "Yes" is one
    // sentence of one word.
    if (sentenceOpen)
        ++counts.sentences;
    return counts;
}

TextCounts& TextCounts::operator+=(const TextCounts& other)
{
    sentences += other.sentences;
    words += other.words;
    syllables += other.syllables;
    return *this;
}

double TextCounts::wordsPerSentence() const
{
    return sentences > 0 ? double(words) / sentences : 0.0;
}

double TextCounts::readingEase() const
{
    if (sentences == 0 || words == 0)
        return 0.0;
    // For 20 words, 2 sentences and 30 syllables, this gives 206.835 - 10.15 - 126.9 = 69.785.
    return 206.835 - 1.015 * double(words) / sentences - 84.6 * double(syllables) / words;
}
