#include "sampletest/RulesDraw.h"

#include "core/Services.h"
#include "sampletest/clsNoRepeat.h"

namespace RulesDraw {

QString shortageText(const TestRules& rules, const ContentTables& tables)
{
    for (int part = 1; part <= TestRules::PartCount; ++part) {
        const int wanted = rules.drawnFrom(part);
        if (wanted == 0)
            continue;
        const int available = int(tables.askableOf(part).size());
        if (available >= wanted)
            continue;
        if (part == 5 && !tables.hasPart5())
            return QStringLiteral("The test \"%1\" cannot start: it needs %2 questions on Australian values, but this "
                                  "home has no file of them (testQ5.etf).")
                .arg(rules.name)
                .arg(wanted);
        if (part == 5 && available == 0)
            return QStringLiteral("The test \"%1\" cannot start: it needs %2 questions on Australian values, but their "
                                  "file (testQ5.etf) is empty.")
                .arg(rules.name)
                .arg(wanted);
        return QStringLiteral("The test \"%1\" cannot start: it needs %2 questions from Part %3 of the booklet, "
                              "but the question bank holds only %4.")
            .arg(rules.name)
            .arg(wanted)
            .arg(part)
            .arg(available);
    }
    return QString();
}

QVector<int> drawQuestionIndexes(const TestRules& rules, const ContentTables& tables, const Services& services)
{
    // Checked first, so the generator never has a reason to refuse with a box of its own.
    if (!shortageText(rules, tables).isEmpty())
        return {};
    clsNoRepeat generator(services);
    QVector<std::int32_t> drawn;
    for (int part = 1; part <= TestRules::PartCount; ++part) {
        const int wanted = rules.drawnFrom(part);
        if (wanted == 0)
            continue;
        if (!drawFromPart(generator, tables, part, wanted, drawn))
            return {};
    }
    NumberList all(1, drawn);
    generator.Mix_The_Numbers(all);
    return QVector<int>(all.values.cbegin(), all.values.cend());
}

bool drawFromPart(clsNoRepeat& generator, const ContentTables& tables, int part, int quantity,
                  QVector<std::int32_t>& drawn)
{
    const bool sorted = false;
    const QVector<int> askable = tables.askableOf(part);
    NumberList numbers;
    if (askable.size() == tables.partSize(part)) {
        const int lowest = tables.partFirst(part);
        if (!generator.Non_Repeating_Numbers(quantity, tables.partEnd(part), numbers, lowest, sorted))
            return false;
        drawn += numbers.values;
        return true;
    }
    // Positions in the list of questions that can be asked, turned into their indexes.
    const int lowest = 0;
    if (!generator.Non_Repeating_Numbers(quantity, int(askable.size()), numbers, lowest, sorted))
        return false;
    for (std::int32_t position : numbers.values)
        drawn.append(askable.at(position));
    return true;
}

} // namespace RulesDraw
