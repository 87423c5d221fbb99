#include "etf/ContentFigures.h"

#include <QHash>

#include <algorithm>

namespace {

std::optional<double> percent(int part, int whole)
{
    if (whole <= 0)
        return std::nullopt;
    return 100.0 * part / whole;
}

bool isThreeOption(const QuestionRecord& question)
{
    return question.hasThirdOption();
}

void count(ContentFigures& figures, const FigureQuestion& question, bool repeat)
{
    const QuestionRecord& record = question.record;
    ++figures.questions;
    if (isThreeOption(record)) {
        ++figures.threeOption;
        if (ContentFigures::rightIsLongest(record))
            ++figures.longestRight;
        if (record.CorrectAnswer >= 0 && record.CorrectAnswer <= 2)
            ++figures.rightAt[std::size_t(record.CorrectAnswer)];
    } else if (ContentFigures::isTrueFalse(record)) {
        ++figures.trueFalse;
        const QString& right = record.CorrectAnswer == 0 ? record.Answer1 : record.Answer2;
        if (right.trimmed().compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
            ++figures.trueRight;
    }
    if (repeat)
        ++figures.repeats;
    figures.text += TextCounts::of(record.Question);
    figures.text += TextCounts::of(record.Explanation);
    if (!question.hasHint)
        ++figures.withoutHint;
    if (!question.hasWaves)
        ++figures.withoutWaves;
}

} // namespace

std::optional<double> ContentFigures::longestShare() const
{
    return percent(longestRight, threeOption);
}

std::optional<double> ContentFigures::positionShare(int position) const
{
    if (position < 0 || position > 2)
        return std::nullopt;
    return percent(rightAt[std::size_t(position)], threeOption);
}

std::optional<double> ContentFigures::trueShare() const
{
    return percent(trueRight, trueFalse);
}

QStringList ContentFigures::repeatLines(const QVector<FigureQuestion>& questions)
{
    QStringList lines;
    QHash<QString, const FigureQuestion*> first;
    for (const FigureQuestion& question : questions) {
        const QString text = comparableText(question.record.Question);
        if (text.isEmpty())
            continue;
        const auto earlier = first.constFind(text);
        if (earlier == first.constEnd())
            first.insert(text, &question);
        else
            lines << QStringLiteral("%1: the same question as %2").arg(question.where, (*earlier)->where);
    }
    return lines;
}

QString ContentFigures::comparableText(const QString& question)
{
    QString text;
    bool space = false;
    for (QChar c : question) {
        if (c.isLetterOrNumber()) {
            if (space && !text.isEmpty())
                text.append(u' ');
            text.append(c.toLower());
            space = false;
        } else if (c.isSpace() || c == u'-' || c == u'/') {
            space = true;
        }
        // Other punctuation goes without a trace: "Australia's" is "australias".
    }
    return text;
}

bool ContentFigures::isTrueFalse(const QuestionRecord& question)
{
    if (question.hasThirdOption())
        return false;
    const QString first = question.Answer1.trimmed().toLower();
    const QString second = question.Answer2.trimmed().toLower();
    return (first == QLatin1String("true") && second == QLatin1String("false")) ||
           (first == QLatin1String("false") && second == QLatin1String("true"));
}

bool ContentFigures::rightIsLongest(const QuestionRecord& question)
{
    const std::array<qsizetype, 3> lengths{question.Answer1.trimmed().size(), question.Answer2.trimmed().size(),
                                           question.hasThirdOption() ? question.Answer3.trimmed().size() : 0};
    if (question.CorrectAnswer < 0 || question.CorrectAnswer > 2)
        return false;
    const qsizetype right = lengths[std::size_t(question.CorrectAnswer)];
    return std::all_of(lengths.begin(), lengths.end(), [right](qsizetype length) { return length <= right; });
}

QVector<ContentFigures> ContentFigures::of(const QVector<FigureQuestion>& questions)
{
    std::array<ContentFigures, 5> parts;
    ContentFigures testable;
    ContentFigures home;
    for (int p = 0; p < 5; ++p)
        parts[std::size_t(p)].name = QStringLiteral("Part %1").arg(p + 1);
    parts[3].name += QStringLiteral(" (not tested)");
    parts[4].name += QStringLiteral(" (values)");
    testable.name = QStringLiteral("Parts 1-3 (tested)");
    home.name = QStringLiteral("Home");

    QHash<QString, int> seen;
    for (const FigureQuestion& question : questions) {
        const QString text = comparableText(question.record.Question);
        const bool repeat = !text.isEmpty() && seen.contains(text);
        seen.insert(text, 1);
        if (question.part >= 1 && question.part <= 5)
            count(parts[std::size_t(question.part - 1)], question, repeat);
        if (question.part >= 1 && question.part <= 3)
            count(testable, question, repeat);
        count(home, question, repeat);
    }

    QVector<ContentFigures> rows;
    for (const ContentFigures& part : parts) {
        if (part.questions > 0)
            rows.append(part);
    }
    rows.append(testable);
    rows.append(home);
    return rows;
}
