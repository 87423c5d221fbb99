#pragma once

#include "history/ProgressReport.h"

#include <QList>

class QChartView;
class QWidget;

/// The bar chart of the per cent right in each week, newest on the right.
namespace accuracychart {

/// How many weeks the chart shows: more bars than this get too thin to read.
inline constexpr int WeeksShown = 12;

/// Makes the chart of the last WeeksShown weeks of `weeks`; its accessible description
/// says the same figures in words, for those who cannot see the bars.
QChartView* make(const QList<ProgressReport::Week>& weeks, QWidget* parent);

/// "Week of 7 Dec 2026: 40 answers, 31 right (78 %)."
QString weekInWords(const ProgressReport::Week& week);

} // namespace accuracychart
