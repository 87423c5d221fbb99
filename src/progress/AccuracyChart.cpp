#include "progress/AccuracyChart.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLocale>
#include <QValueAxis>

namespace accuracychart {

QString weekInWords(const ProgressReport::Week& week)
{
    return QStringLiteral("Week of %1: %2 answers, %3 right (%4 %).")
        .arg(QLocale().toString(week.monday, QStringLiteral("d MMM yyyy")))
        .arg(week.answers)
        .arg(week.right)
        .arg(week.percentRight());
}

QChartView* make(const QList<ProgressReport::Week>& weeks, QWidget* parent)
{
    const QList<ProgressReport::Week> shown = weeks.mid(std::max<qsizetype>(0, weeks.size() - WeeksShown));

    auto* percents = new QBarSet(QStringLiteral("Per cent right"));
    QStringList labels;
    QStringList words;
    int labelledYear = 0;
    for (const ProgressReport::Week& week : shown) {
        *percents << week.percentRight();
        // The year goes with the first week shown and with the first week of each new
        // year, so every bar can be placed in time without crowding the axis.
        const bool newYear = week.monday.year() != labelledYear;
        labelledYear = week.monday.year();
        labels << QLocale().toString(week.monday, newYear ? QStringLiteral("d MMM yyyy") : QStringLiteral("d MMM"));
        words << weekInWords(week);
    }
    percents->setColor(QColor(0x1d, 0x4e, 0x89));
    percents->setLabelColor(Qt::white);

    auto* series = new QBarSeries;
    series->append(percents);
    series->setLabelsVisible(true);
    // Inside the bar's top, so a full bar's label is not cut off at the chart's edge.
    series->setLabelsPosition(QAbstractBarSeries::LabelsInsideEnd);
    series->setLabelsFormat(QStringLiteral("@value %"));

    auto* chart = new QChart;
    chart->addSeries(series);
    chart->legend()->hide();
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(4, 4, 4, 4));
    auto* weekAxis = new QBarCategoryAxis;
    weekAxis->append(labels);
    weekAxis->setTitleText(QStringLiteral("Week starting"));
    auto* percentAxis = new QValueAxis;
    percentAxis->setRange(0, 100);
    percentAxis->setTickCount(6);
    percentAxis->setLabelFormat(QStringLiteral("%d"));
    percentAxis->setTitleText(QStringLiteral("% right"));
    chart->addAxis(weekAxis, Qt::AlignBottom);
    chart->addAxis(percentAxis, Qt::AlignLeft);
    series->attachAxis(weekAxis);
    series->attachAxis(percentAxis);

    auto* view = new QChartView(chart, parent);
    view->setObjectName(QStringLiteral("chtAccuracy"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setAccessibleName(QStringLiteral("Accuracy by week"));
    view->setAccessibleDescription(words.isEmpty() ? QStringLiteral("No answers yet.") : words.join(u' '));
    view->setToolTip(QStringLiteral("The per cent of right answers in each week, Monday to Sunday"));
    view->setFocusPolicy(Qt::StrongFocus);
    view->setMinimumHeight(190);
    return view;
}

} // namespace accuracychart
