#include "sampletest/TestRules.h"

#include <QLocale>

#include <numeric>

TestRules TestRules::rules2009()
{
    TestRules rules;
    rules.key = BuiltInKey;
    rules.name = QStringLiteral("Sample  Test");
    rules.perPart = {3, 7, 10, 0, 0};
    rules.minutes = 45;
    rules.warningMinutesLeft = 10;
    rules.passMark = 15;
    rules.inForceFrom = QDate(2009, 10, 19);
    return rules;
}

int TestRules::totalQuestions() const
{
    return std::accumulate(perPart.cbegin(), perPart.cend(), 0);
}

int TestRules::drawnFrom(int part) const
{
    return part >= 1 && part <= PartCount ? perPart[part - 1] : 0;
}

bool TestRules::mustAllBeRight(int part) const
{
    return part >= 1 && part <= PartCount && allRight[part - 1];
}

int TestRules::mustBeRightCount() const
{
    int count = 0;
    for (int part = 1; part <= PartCount; ++part) {
        if (mustAllBeRight(part))
            count += drawnFrom(part);
    }
    return count;
}

QString mustBeRightPhrase(const TestRules& rules)
{
    QVector<int> parts;
    for (int part = 1; part <= TestRules::PartCount; ++part) {
        if (rules.mustAllBeRight(part))
            parts.append(part);
    }
    if (parts.size() != 1)
        return QStringLiteral("questions that must all be right");
    if (parts.first() == 5)
        return QStringLiteral("Australian values questions");
    return QStringLiteral("questions from Part %1").arg(parts.first());
}

namespace {

QString partPhrase(int part, int count)
{
    if (part == 5)
        return QStringLiteral("%1 on Australian values").arg(count);
    return QStringLiteral("%1 from Part %2").arg(count).arg(part);
}

// "a, b and c"
QString listed(const QStringList& items)
{
    if (items.size() <= 1)
        return items.join(QString());
    return QStringList(items.mid(0, items.size() - 1)).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           items.last();
}

} // namespace

QStringList rulesBoxLines(const TestRules& rules)
{
    QStringList pieces;
    for (int part = 1; part <= TestRules::PartCount; ++part) {
        if (rules.drawnFrom(part) > 0)
            pieces << partPhrase(part, rules.drawnFrom(part));
    }
    QStringList lines;
    lines << QStringLiteral("This test has %1 questions: %2.").arg(rules.totalQuestions()).arg(listed(pieces));
    lines << QStringLiteral("You have %1 minutes.").arg(rules.minutes) +
                 (rules.warningMinutesLeft > 0
                      ? QStringLiteral(" A message tells you when %1 minutes are left.").arg(rules.warningMinutesLeft)
                      : QString());
    QString pass = QStringLiteral("To pass, you need at least %1 right answers").arg(rules.passMark);
    if (rules.mustBeRightCount() > 0)
        pass += QStringLiteral(", and all %1 %2 right").arg(rules.mustBeRightCount()).arg(mustBeRightPhrase(rules));
    lines << pass + u'.';
    return lines;
}

namespace {

// The program's texts are English, whatever the desktop's language.
QString longDate(const QDate& date)
{
    return QLocale(QLocale::English, QLocale::Australia).toString(date, QStringLiteral("d MMMM yyyy"));
}

} // namespace

QString realTestLine(const TestRules& rules, const QDate& today, const QDate& until)
{
    if (!rules.inForceFrom.isValid())
        return QString();
    QString when;
    if (until.isValid())
        when = QStringLiteral("from %1 until %2").arg(longDate(rules.inForceFrom), longDate(until));
    else if (today.isValid() && rules.inForceFrom > today)
        when = QStringLiteral("from %1").arg(longDate(rules.inForceFrom));
    else
        when = QStringLiteral("since %1").arg(longDate(rules.inForceFrom));
    QStringList mustRight;
    for (int part = 1; part <= TestRules::PartCount; ++part) {
        if (rules.mustAllBeRight(part) && rules.drawnFrom(part) > 0)
            mustRight << partPhrase(part, rules.drawnFrom(part));
    }
    QString line = QStringLiteral("Like the real test %1: %2 questions").arg(when).arg(rules.totalQuestions());
    if (rules.mustBeRightCount() > 0)
        line += QStringLiteral(", %1, all %2 must be right").arg(listed(mustRight)).arg(rules.mustBeRightCount());
    return line;
}

QString rules2009Line()
{
    return QStringLiteral("These are the test rules of 2009. Today's real test also needs every Australian values "
                          "question right.");
}

QString passMarkLine(const TestRules& rules)
{
    return QStringLiteral("%1 of %2 are needed to pass.").arg(rules.passMark).arg(rules.totalQuestions());
}
