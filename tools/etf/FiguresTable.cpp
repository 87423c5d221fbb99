/*
 * Lays out content figures as a fixed-width text table for a terminal. A heading row comes first,
 * then one row per ContentFigures entry, with shares as whole percents and text measures to one
 * decimal. Each column is as wide as its widest cell, and a closing note says what the shares and
 * text measures cover.
 */
#include "etf/FiguresTable.h"

#include <QStringList>

namespace {

// A missing share prints as "-". A present share is rounded to a whole percent, so 66.7 prints as
// "67%".
QString share(const std::optional<double>& value)
{
    return value ? QStringLiteral("%1%").arg(qRound(*value)) : QStringLiteral("-");
}

// When `any` is false the column shows "-". This keeps a row with no text apart from a real
// measure of 0.0.
QString decimal(double value, bool any)
{
    return any ? QString::number(value, 'f', 1) : QStringLiteral("-");
}

} // namespace

QString FiguresTable::text(const QVector<ContentFigures>& rows)
{
    const QStringList headings{QStringLiteral("figures"),        QStringLiteral("questions"),
                               QStringLiteral("longest right"),  QStringLiteral("right at 1/2/3"),
                               QStringLiteral("True right"),     QStringLiteral("repeats"),
                               QStringLiteral("words/sentence"), QStringLiteral("reading ease"),
                               QStringLiteral("no hint"),        QStringLiteral("no wave")};
    QList<QStringList> cells{headings};
    for (const ContentFigures& row : rows) {
        // A row with no words shows dashes for its two text measures instead of the zeros those
        // measures return.
        const bool anyText = row.text.words > 0;
        cells << QStringList{
            row.name,
            QString::number(row.questions),
            share(row.longestShare()),
            QStringLiteral("%1/%2/%3")
                .arg(share(row.positionShare(0)), share(row.positionShare(1)), share(row.positionShare(2))),
            share(row.trueShare()),
            QString::number(row.repeats),
            decimal(row.text.wordsPerSentence(), anyText),
            decimal(row.text.readingEase(), anyText),
            QString::number(row.withoutHint),
            QString::number(row.withoutWaves)};
    }
    // There is one width per heading, and every row built above has exactly as many cells as the
    // headings.
    QList<qsizetype> widths(headings.size(), 0);
    for (const QStringList& line : cells) {
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line[c].size());
    }
    QString text;
    for (const QStringList& line : cells) {
        QStringList padded;
        for (qsizetype c = 0; c < line.size(); ++c)
            padded << (c == 0 ? line[c].leftJustified(widths[c]) : line[c].rightJustified(widths[c]));
        text += padded.join(QStringLiteral("  ")) + u'\n';
    }
    text += QStringLiteral("(shares of the three-option and the true/false questions; sentences and reading ease "
                           "over the questions and explanations)\n");
    return text;
}
