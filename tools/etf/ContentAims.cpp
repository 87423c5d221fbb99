#include "etf/ContentAims.h"

namespace {

QString percentText(int part, int whole)
{
    return QStringLiteral("%1% (%2 of %3)").arg(qRound(100.0 * part / whole)).arg(part).arg(whole);
}

// Exact: no rounding decides whether a share meets its aim.
bool atMost(int part, int whole, int percent)
{
    return 100LL * part <= qint64(percent) * whole;
}

bool atLeast(int part, int whole, int percent)
{
    return 100LL * part >= qint64(percent) * whole;
}

} // namespace

QStringList ContentAims::shortfalls(const ContentFigures& figures)
{
    QStringList lines;
    const QString& name = figures.name;
    if (figures.threeOption > 0) {
        if (!atMost(figures.longestRight, figures.threeOption, LongestRightMostPercent)) {
            lines << QStringLiteral("%1: longest option right in %2 of the three-option questions; the aim is at most "
                                    "%3%")
                         .arg(name, percentText(figures.longestRight, figures.threeOption))
                         .arg(LongestRightMostPercent);
        }
        for (int position = 0; position < 3; ++position) {
            const int right = figures.rightAt[std::size_t(position)];
            if (!atLeast(right, figures.threeOption, PositionLeastPercent) ||
                !atMost(right, figures.threeOption, PositionMostPercent)) {
                lines << QStringLiteral("%1: right answer at position %2 in %3 of the three-option questions; the "
                                        "aim is %4-%5%")
                             .arg(name)
                             .arg(position + 1)
                             .arg(percentText(right, figures.threeOption))
                             .arg(PositionLeastPercent)
                             .arg(PositionMostPercent);
            }
        }
    }
    if (figures.trueFalse > 0 && (!atLeast(figures.trueRight, figures.trueFalse, TrueLeastPercent) ||
                                  !atMost(figures.trueRight, figures.trueFalse, TrueMostPercent))) {
        lines << QStringLiteral("%1: True right in %2 of the true/false questions; the aim is %3-%4%")
                     .arg(name, percentText(figures.trueRight, figures.trueFalse))
                     .arg(TrueLeastPercent)
                     .arg(TrueMostPercent);
    }
    const TextCounts& text = figures.text;
    if (text.sentences > 0 && text.words > qint64(WordsPerSentenceMost) * text.sentences) {
        lines << QStringLiteral("%1: sentence length %2 words on average over the questions and explanations; the aim "
                                "is %3 or fewer")
                     .arg(name)
                     .arg(text.wordsPerSentence(), 0, 'f', 1)
                     .arg(WordsPerSentenceMost);
    }
    if (text.words > 0 && text.readingEase() < ReadingEaseLeast) {
        lines << QStringLiteral("%1: reading ease %2 over the questions and explanations; the aim is %3 or more")
                     .arg(name)
                     .arg(text.readingEase(), 0, 'f', 1)
                     .arg(ReadingEaseLeast);
    }
    return lines;
}

QStringList ContentAims::faults(const ContentFigures& figures)
{
    QStringList lines;
    if (figures.repeats > 0) {
        lines << QStringLiteral("%1: %2 question(s) repeat the text of an earlier question (case and punctuation "
                                "aside)")
                     .arg(figures.name)
                     .arg(figures.repeats);
    }
    if (figures.withoutHint > 0) {
        lines << QStringLiteral("%1: %2 question(s) without a hint in the booklet index")
                     .arg(figures.name)
                     .arg(figures.withoutHint);
    }
    if (figures.withoutWaves > 0) {
        lines << QStringLiteral("%1: %2 question(s) without all their wave files")
                     .arg(figures.name)
                     .arg(figures.withoutWaves);
    }
    return lines;
}
