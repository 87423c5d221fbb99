#include "sampletest/ReadinessSummary.h"

#include <cmath>

namespace {

// Whole percent: the estimate is not exact enough for more.
QString percent(double chance)
{
    return QStringLiteral("%1 %").arg(int(std::lround(chance * 100)));
}

// The start of a question's text, enough to recognise it: long ones are cut at a word.
QString startOfText(const QString& text)
{
    constexpr int Longest = 70;
    const QString simple = text.simplified();
    if (simple.size() <= Longest)
        return simple;
    qsizetype cut = simple.lastIndexOf(u' ', Longest);
    if (cut < Longest / 2)
        cut = Longest;
    return simple.left(cut) + QStringLiteral("...");
}

} // namespace

QStringList readinessSummaryLines(const ReadinessEstimate::Result& result, const TestRules& rules,
                                  const ContentTables& tables)
{
    if (!result.problem.isEmpty())
        return {result.problem};
    QStringList lines;
    lines << QStringLiteral("Your chance of passing \"%1\": %2.").arg(rules.name, percent(result.passChance));
    if (rules.mustBeRightCount() > 0) {
        lines << QStringLiteral("Without the rule that all %1 %2 must be right, it would be %3: the rule takes %4 "
                                "points off. You have all of them right in %5 of tests.")
                     .arg(rules.mustBeRightCount())
                     .arg(mustBeRightPhrase(rules), percent(result.scoreChance))
                     // From the two whole percents shown, so the sentence adds up as read.
                     .arg(std::lround(result.scoreChance * 100) - std::lround(result.passChance * 100))
                     .arg(percent(result.allRightChance));
    }
    if (!result.studyFirst.isEmpty()) {
        lines << QStringLiteral("Study these questions first:");
        for (const ReadinessEstimate::Suggestion& suggestion : result.studyFirst) {
            const QuestionRecord& question = tables.Questions.value(suggestion.questionIndex);
            lines << QStringLiteral("Question %1: %2 (your chance rises by about %3 points)")
                         .arg(suggestion.questionIndex + 1)
                         .arg(startOfText(question.Question))
                         .arg(suggestion.gain * 100, 0, 'f', 1);
        }
    }
    return lines;
}
