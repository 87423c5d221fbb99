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

QString points(long value)
{
    return value == 1 || value == -1 ? QStringLiteral("%1 point").arg(value) : QStringLiteral("%1 points").arg(value);
}

QString partName(int part)
{
    return part == 5 ? QStringLiteral("the Australian values") : QStringLiteral("Part %1").arg(part);
}

} // namespace

ReadinessSummary ReadinessSummary::of(const ReadinessEstimate::Result& result, const TestRules& rules,
                                      const ContentTables& tables)
{
    ReadinessSummary summary;
    if (!result.problem.isEmpty()) {
        summary.problem = result.problem;
        return summary;
    }
    for (const ReadinessEstimate::UnpractisedPart& part : result.unpractised)
        summary.notPractised << QStringLiteral("You have not practised %1 yet: %2.")
                                    .arg(partName(part.part),
                                         part.questions == 1 ? QStringLiteral("1 question")
                                                             : QStringLiteral("%1 questions").arg(part.questions));
    for (const ReadinessEstimate::Suggestion& suggestion : result.studyFirst) {
        // Shown to a tenth of a point: a gain that rounds to nothing is no advice.
        const double tenths = std::round(suggestion.gain * 1000.0) / 10.0;
        if (tenths <= 0.0)
            continue;
        const QuestionRecord& question = tables.Questions.value(suggestion.questionIndex);
        summary.studyLines << QStringLiteral("Question %1: %2 (your chance rises by about %3 points)")
                                  .arg(suggestion.questionIndex + 1)
                                  .arg(startOfText(question.Question))
                                  .arg(tenths, 0, 'f', 1);
        summary.studyQuestions << suggestion.questionIndex;
    }
    if (!summary.studyLines.isEmpty())
        summary.studyHeading = summary.notPractised.isEmpty() ? QStringLiteral("Study these questions first:")
                                                              : QStringLiteral("Then study these questions:");
    summary.figure = QStringLiteral("Your chance of passing \"%1\": %2.").arg(rules.name, percent(result.passChance));
    if (rules.mustBeRightCount() > 0) {
        summary.allRightRule =
            QStringLiteral("Without the rule that all %1 %2 must be right, it would be %3: the rule takes %4 "
                           "off. You have all of them right in %5 of tests.")
                .arg(rules.mustBeRightCount())
                .arg(mustBeRightPhrase(rules), percent(result.scoreChance))
                // From the two whole percents shown, so the sentence adds up as read.
                .arg(points(std::lround(result.scoreChance * 100) - std::lround(result.passChance * 100)))
                .arg(percent(result.allRightChance));
    }
    return summary;
}

QStringList ReadinessSummary::lines() const
{
    if (!problem.isEmpty())
        return {problem};
    QStringList all = notPractised;
    if (!studyHeading.isEmpty())
        all << studyHeading << studyLines;
    all << figure;
    if (!allRightRule.isEmpty())
        all << allRightRule;
    return all;
}

QStringList readinessSummaryLines(const ReadinessEstimate::Result& result, const TestRules& rules,
                                  const ContentTables& tables)
{
    return ReadinessSummary::of(result, rules, tables).lines();
}
