/*
 * Shows a learner's study history in two tabs: counts per Part, a weekly goal, an accuracy chart
 * and finished sample tests on the first, and the chance of passing each rule set on a chosen day
 * on the second. It also moves answers to and from CSV files. Slow work runs on worker threads
 * behind four QFutureWatchers. readHistory starts the read; historyRead stores the result, fills
 * the first tab through showProgress and starts estimateReadiness, whose result showReadiness
 * turns into HTML. Each worker gets copies, paths or the loaded tables and opens any store itself.
 * The pending flags and isRunning checks stop the date edit and the file buttons from starting a
 * second piece of the same work, and a finished import calls readHistory again so the figures
 * include the new answers.
 */
#include "progress/FrmProgress.h"

#include "core/ResultFileWriter.h"
#include "history/HistoryExport.h"
#include "history/HistoryImport.h"
#include "history/HistoryPath.h"
#include "history/HistoryStore.h"
#include "progress/AccuracyChart.h"
#include "progress/ReadinessStudy.h"
#include "sampletest/ReadinessSummary.h"
#include "session/WindowAccessibility.h"
#include "widgets/CentreOnScreen.h"
#include "widgets/NamedButton.h"

#include <QChartView>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QKeyEvent>
#include <QStandardPaths>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

// Shown on both pages when the history read has no answers; historyRead puts it back after
// ReadingText has stood in during the read.
const QString FrmProgress::NoHistoryText =
    QStringLiteral("No answers are kept yet. Practise a few questions and come back.");
// Shown on both pages from readHistory until historyRead, in place of the content, so the window
// can appear before the history is read.
const QString FrmProgress::ReadingText = QStringLiteral("Reading your answers...");

namespace {

// Far enough ahead for anyone booking a test; the model's figures mean little beyond.
constexpr int LatestTestDayAhead = 365;
// Sample test rows the list always has room for.
constexpr int TestRowsShown = 5;

// Maps Part numbers 1 to 5 to their titles; any other number, such as 6, falls back to "Part 6",
// so an unexpected Part still gets a row label.
QString partTitle(int part)
{
    switch (part) {
    case 1: return PartTitles::Part1;
    case 2: return PartTitles::Part2;
    case 3: return PartTitles::Part3;
    case 4: return PartTitles::Part4;
    case 5: return PartTitles::Part5;
    default: return QStringLiteral("Part %1").arg(part);
    }
}

// Builds a read-only table that selects one whole row at a time and shows no row numbers. Only the
// column whose index equals widestColumn stretches; every other column sizes to its contents, so
// passing -1, which matches no column, makes them all fit their text. The column count comes from
// headers, so adding a header label adds a column.
QTableWidget* makeTable(const QString& name, const QString& accessibleName, const QStringList& headers,
                        int widestColumn, QWidget* parent)
{
    auto* table = new QTableWidget(0, int(headers.size()), parent);
    table->setObjectName(name);
    table->setAccessibleName(accessibleName);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the next control; the arrow keys move inside it.
    table->setTabKeyNavigation(false);
    table->setWordWrap(false);
    for (int column = 0; column < headers.size(); ++column)
        table->horizontalHeader()->setSectionResizeMode(
            column, column == widestColumn ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    return table;
}

// Makes a table item with the given text; numbers are right-aligned so their digits line up down a
// column.
QTableWidgetItem* cell(const QString& text, bool number = false)
{
    auto* item = new QTableWidgetItem(text);
    if (number)
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return item;
}

// Makes a section heading label; the "heading" dynamic property lets a style sheet pick out
// headings without knowing their object names.
QLabel* heading(const QString& text, const QString& name, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setProperty("heading", true);
    return label;
}

// Splits whole seconds into minutes and leftover seconds: 125 becomes "2 min 5 s", and 59 becomes
// "0 min 59 s".
QString minutesAndSeconds(int seconds)
{
    return QStringLiteral("%1 min %2 s").arg(seconds / 60).arg(seconds % 60);
}

} // namespace

// Builds both tabs, the status line and the buttons, wires the four watchers to their handlers and
// starts reading the history at once. makeReadinessPage must run before the dateChanged connection
// because it creates m_testDate; its setDate(today) also comes before that connection, so building
// the page starts no estimate.
FrmProgress::FrmProgress(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("FrmProgress"));
    setWindowTitle(QStringLiteral("TarVELO (TM) - My Progress"));
    windowaccessibility::exposeWindowsAsWindows();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("tabProgress"));
    m_tabs->setAccessibleName(QStringLiteral("My Progress"));
    m_tabs->tabBar()->setAccessibleName(QStringLiteral("Pages of My Progress"));
    // The & marks give the tabs the ALT+P and ALT+A mnemonics named in their tool tips.
    m_tabs->addTab(makeProgressPage(), QStringLiteral("My &Progress"));
    m_tabs->addTab(makeReadinessPage(), QStringLiteral("&Am I ready?"));
    m_tabs->setTabToolTip(0, QStringLiteral("Your answers by Part and by week, your sample tests and your goal - ALT+P"));
    m_tabs->setTabToolTip(1, QStringLiteral("Your chance of passing each test, today or on a day you choose - ALT+A"));

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setAccessibleName(QStringLiteral("Status"));
    m_status->setWordWrap(true);
    m_export = widgets::makeButton(this, QStringLiteral("cmdExport"), QStringLiteral("&Export..."),
                                   QStringLiteral("Save all your answers as a CSV file for a spreadsheet - ALT+E"));
    m_import = widgets::makeButton(this, QStringLiteral("cmdImport"), QStringLiteral("&Import..."),
                                   QStringLiteral("Bring back answers saved earlier with Export - ALT+I"));
    m_return = widgets::makeButton(this, QStringLiteral("cmdReturn"), QStringLiteral("&Return"),
                                   QStringLiteral("Back to the main menu (Esc) - ALT+R"));

    // The status text takes all spare width (stretch 1), which pushes the three buttons to the
    // right.
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addWidget(m_status, 1);
    buttonRow->addWidget(m_export);
    buttonRow->addWidget(m_import);
    buttonRow->addWidget(m_return);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 10);
    layout->setSpacing(8);
    // The tabs take the stretch, so the button row keeps its natural height when the window grows.
    layout->addWidget(m_tabs, 1);
    layout->addLayout(buttonRow);

    connect(m_export, &QPushButton::clicked, this, &FrmProgress::exportAnswers);
    connect(m_import, &QPushButton::clicked, this, &FrmProgress::importAnswers);
    // Return only closes the window; closeEvent brings back the main menu, so Return, Escape and
    // the window's own close button all end the same way.
    connect(m_return, &QPushButton::clicked, this, &QWidget::close);
    // A watcher's finished signal is delivered on the thread the watcher lives in, here the
    // window's, so the handlers may touch widgets.
    connect(&m_reading, &QFutureWatcherBase::finished, this, &FrmProgress::historyRead);
    connect(&m_estimate, &QFutureWatcherBase::finished, this, &FrmProgress::showReadiness);
    connect(&m_exporting, &QFutureWatcherBase::finished, this, &FrmProgress::exportDone);
    connect(&m_importing, &QFutureWatcherBase::finished, this, &FrmProgress::importDone);
    connect(m_testDate, &QDateEdit::dateChanged, this, [this] {
        // A day changed while one is worked out is taken up when that one is done.
        if (!m_estimatePending && !m_readingPending)
            estimateReadiness();
    });

    // Returns before the read finishes; historyRead fills the pages later.
    readHistory();

    resize(960, 700);
    setMinimumSize(760, 560);
}

FrmProgress::~FrmProgress()
{
    // The work holds copies of everything it reads; waiting only keeps it from
    // outliving the window by a moment.
    m_reading.waitForFinished();
    m_estimate.waitForFinished();
    m_exporting.waitForFinished();
    m_importing.waitForFinished();
}

// Builds the first tab: a placeholder label and a content widget stacked in one layout, with
// showProgress showing one and hiding the other. The chart starts empty and is swapped for a
// filled one in showProgress, which finds it through its grid cell (row 4).
QWidget* FrmProgress::makeProgressPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageProgress"));
    m_noHistory = new QLabel(NoHistoryText, page);
    m_noHistory->setObjectName(QStringLiteral("lblNoHistory"));
    m_noHistory->setWordWrap(true);
    m_noHistory->setAlignment(Qt::AlignCenter);

    m_progressContent = new QWidget(page);
    m_progressContent->setObjectName(QStringLiteral("progressContent"));
    m_parts = makeTable(QStringLiteral("tblParts"), QStringLiteral("Questions by Part"),
                        {QStringLiteral("Part"), QStringLiteral("Questions"), QStringLiteral("Seen"),
                         QStringLiteral("Remembered"), QStringLiteral("Due today")},
                        0, m_progressContent);
    m_parts->setToolTip(QStringLiteral("Seen: answered at least once. Remembered: last answered right, and likely "
                                       "to be recalled today. Due today: best practised again today."));
    m_goal = new QLabel(m_progressContent);
    m_goal->setObjectName(QStringLiteral("lblGoal"));
    m_goal->setWordWrap(true);
    m_chartHeading = heading(QStringLiteral("Accuracy by week"), QStringLiteral("lblAccuracyHeading"), m_progressContent);
    // An empty list makes a chart with no bars; it only holds row 4 until the report arrives.
    m_chart = accuracychart::make({}, m_progressContent);
    m_testsHeading = heading(QStringLiteral("Sample tests"), QStringLiteral("lblTestsHeading"), m_progressContent);
    // Every column as wide as its longest text, the verdict taking what is left: a rule
    // set's name is never cut to "...", and a window too narrow scrolls instead.
    m_tests = makeTable(QStringLiteral("tblTests"), QStringLiteral("Sample tests"),
                        {QStringLiteral("Date"), QStringLiteral("Rules"), QStringLiteral("Score"),
                         QStringLiteral("Verdict"), QStringLiteral("Time taken")},
                        -1, m_progressContent);
    // With the last header section stretched, the columns fill the table's width even when all of
    // them together are narrower than the table.
    m_tests->horizontalHeader()->setStretchLastSection(true);
    m_tests->setTextElideMode(Qt::ElideNone);
    // Five rows at least, so the last few tests show without scrolling even at 1024x768.
    m_tests->setMinimumHeight(m_tests->horizontalHeader()->sizeHint().height() +
                              TestRowsShown * m_tests->verticalHeader()->defaultSectionSize() +
                              2 * m_tests->frameWidth());

    // One column of seven rows, each heading above its content. The chart (row 4) and the sample
    // tests (row 6) share spare height 3 to 2, while the parts table keeps the fixed height
    // showProgress gives it.
    auto* content = new QGridLayout(m_progressContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->setHorizontalSpacing(14);
    content->setVerticalSpacing(6);
    content->addWidget(heading(QStringLiteral("Questions by Part"), QStringLiteral("lblPartsHeading"), m_progressContent),
                       0, 0);
    content->addWidget(m_parts, 1, 0);
    content->addWidget(m_goal, 2, 0);
    content->addWidget(m_chartHeading, 3, 0);
    content->addWidget(m_chart, 4, 0);
    content->addWidget(m_testsHeading, 5, 0);
    content->addWidget(m_tests, 6, 0);
    content->setRowStretch(4, 3);
    content->setRowStretch(6, 2);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    // Both children sit in the same layout, and showProgress keeps only one of them visible.
    layout->addWidget(m_noHistory);
    layout->addWidget(m_progressContent, 1);
    return page;
}

// Builds the second tab: the test-day picker, a working label, the Practise button and the HTML
// view of the chances. Like the first tab, it has a placeholder and a content widget that
// showProgress toggles.
QWidget* FrmProgress::makeReadinessPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("pageReadiness"));
    m_readyNoHistory = new QLabel(NoHistoryText, page);
    m_readyNoHistory->setObjectName(QStringLiteral("lblReadyNoHistory"));
    m_readyNoHistory->setWordWrap(true);
    m_readyNoHistory->setAlignment(Qt::AlignCenter);

    m_readinessContent = new QWidget(page);
    m_readinessContent->setObjectName(QStringLiteral("readinessContent"));
    auto* dateLabel = new QLabel(QStringLiteral("&Day of the test:"), m_readinessContent);
    dateLabel->setObjectName(QStringLiteral("lblTestDate"));
    m_testDate = new QDateEdit(m_readinessContent);
    m_testDate->setObjectName(QStringLiteral("dtTestDate"));
    m_testDate->setAccessibleName(QStringLiteral("Day of the test"));
    m_testDate->setToolTip(QStringLiteral("The day you will sit the test; the arrow keys change the day, month or year"
                                          " - ALT+D"));
    m_testDate->setCalendarPopup(true);
    m_testDate->setDisplayFormat(QStringLiteral("d MMMM yyyy"));
    // The range runs from today to LatestTestDayAhead days later. setDateRange comes first, so the
    // following setDate lands on today, the earliest day allowed.
    const QDate today = m_context.services.clock->today();
    m_testDate->setDateRange(today, today.addDays(LatestTestDayAhead));
    m_testDate->setDate(today);
    // The buddy ties the label's &D mnemonic to the date edit, so ALT+D gives it the focus.
    dateLabel->setBuddy(m_testDate);
    m_readyWorking = new QLabel(QStringLiteral("Working it out..."), m_readinessContent);
    m_readyWorking->setObjectName(QStringLiteral("lblWorking"));
    m_readiness = new QTextBrowser(m_readinessContent);
    m_readiness->setObjectName(QStringLiteral("txtReadiness"));
    m_readiness->setAccessibleName(QStringLiteral("Am I ready?"));
    // Links in the HTML are not followed, so clicking one leaves the view in place.
    m_readiness->setOpenLinks(false);

    m_practise = widgets::makeButton(m_readinessContent, QStringLiteral("cmdPractise"), QStringLiteral("Practise &these"),
                                     QStringLiteral("Practise the questions suggested here, one after another - ALT+T"));
    // Stays disabled until showReadiness finds at least one suggested question.
    m_practise->setEnabled(false);
    connect(m_practise, &QPushButton::clicked, this, &FrmProgress::practiseSuggested);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(dateLabel);
    dateRow->addWidget(m_testDate);
    dateRow->addWidget(m_readyWorking);
    dateRow->addStretch(1);
    dateRow->addWidget(m_practise);
    auto* content = new QVBoxLayout(m_readinessContent);
    content->setContentsMargins(0, 0, 0, 0);
    content->addLayout(dateRow);
    content->addWidget(m_readiness, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(m_readyNoHistory);
    layout->addWidget(m_readinessContent, 1);
    return page;
}

// Centres the window on the screen that the screen service gives, then shows and raises it. The
// focus goes to the tabs, so keyboard users start on the page switcher.
void FrmProgress::load()
{
    widgets::centreOnScreen(*this, m_context.services.screen.get());
    show();
    raise();
    activateWindow();
    m_tabs->setFocus();
}

// Set in readHistory and cleared at the start of historyRead.
bool FrmProgress::isReading() const
{
    return m_readingPending;
}

// Stays true across a rerun for a changed date; it is cleared only when showReadiness shows a
// result for the date now chosen.
bool FrmProgress::isEstimating() const
{
    return m_estimatePending;
}

// Starts a fresh read. It resolves the history path and the rule sets, rebuilds the readiness bank
// from the loaded tables and picks a seed. It then hides both pages' content behind ReadingText
// and hands the read to a worker. Runs when the window opens and again after each import.
void FrmProgress::readHistory()
{
    m_historyPath = HistoryPath::resolve(m_context.settings);
    m_ruleSets = ReadinessReport::ruleSetsOf(m_context.settings.home_path);
    m_readinessBank = ReadinessEstimate::Bank::of(m_context.tables);
    // One seed per opening: moving the date then changes only what the date changes.
    m_seed = m_context.services.random ? std::uint32_t(m_context.services.random->engine()()) : ReadinessEstimate::DefaultSeed;

    // The window shows at once and fills in when the history has been read.
    for (QLabel* label : {m_noHistory, m_readyNoHistory}) {
        label->setText(ReadingText);
        label->show();
    }
    m_progressContent->hide();
    m_readinessContent->hide();
    // Raised before enableFileButtons, so Export and Import stay disabled during the read; the
    // dateChanged handler also checks it, so no estimate starts from the old history.
    m_readingPending = true;
    enableFileButtons();
    // The content tables are only read once loaded, so the reading may look at them too.
    m_reading.setFuture(QtConcurrent::run([path = m_historyPath, tables = &m_context.tables,
                                           now = m_context.services.clock->now()] {
        // The worker gets a copy of the path, a pointer to the loaded tables and the current time
        // taken on this thread.
        return HistoryReading::read(path, *tables, now);
    }));
}

// Takes the worker's result and moves its history, bank and report into members. It restores
// NoHistoryText for the empty case, fills the first tab and starts the first estimate, which reads
// whatever day the picker shows by now.
void FrmProgress::historyRead()
{
    // Cleared first, so that the enableFileButtons call inside showProgress can enable the buttons
    // again.
    m_readingPending = false;
    HistoryReading reading = m_reading.result();
    m_hasHistory = reading.hasHistory;
    m_history = std::move(reading.history);
    m_bank = std::move(reading.bank);
    m_report = std::move(reading.report);
    for (QLabel* label : {m_noHistory, m_readyNoHistory})
        label->setText(NoHistoryText);
    showProgress();
    estimateReadiness();
}

// Shows either content or placeholder on both tabs, going by m_hasHistory. When it is false it
// stops there and leaves the tables and chart as they were.
void FrmProgress::showProgress()
{
    m_noHistory->setVisible(!m_hasHistory);
    m_progressContent->setVisible(m_hasHistory);
    m_readyNoHistory->setVisible(!m_hasHistory);
    m_readinessContent->setVisible(m_hasHistory);
    enableFileButtons();
    if (!m_hasHistory)
        return;

    m_parts->setRowCount(int(m_report.parts.size()));
    for (int row = 0; row < m_report.parts.size(); ++row) {
        const ProgressReport::PartNumbers& part = m_report.parts.at(row);
        m_parts->setItem(row, 0, cell(partTitle(part.part)));
        m_parts->setItem(row, 1, cell(QString::number(part.questions), true));
        m_parts->setItem(row, 2, cell(QString::number(part.seen), true));
        m_parts->setItem(row, 3, cell(QString::number(part.remembered), true));
        m_parts->setItem(row, 4, cell(QString::number(part.due), true));
    }
    // Fixed at header plus all row heights plus both frame edges, so every Part shows with no
    // scroll bar and spare height goes to the chart and the tests.
    m_parts->setFixedHeight(m_parts->horizontalHeader()->height() + m_parts->verticalHeader()->length() +
                            2 * m_parts->frameWidth());

    const ProgressReport::Goal& goal = m_report.goal;
    // With goal 50, weeksCounted 2 and average 37.5, the text reads "Weekly goal: 50 answers. Your
    // average over your first 2 weeks: 37.5 answers a week." Four or more weeks always read "over
    // the last 4 weeks". The first arg fills %1, and the two-string arg then fills %2 and %3; the
    // decimal separator follows the locale.
    const QString period = goal.weeksCounted >= 4 ? QStringLiteral("over the last 4 weeks")
                           : goal.weeksCounted == 1 ? QStringLiteral("in your first week")
                                                    : QStringLiteral("over your first %1 weeks").arg(goal.weeksCounted);
    QString goalText = QStringLiteral("Weekly goal: %1 answers. Your average %2: %3 answers a week.")
                           .arg(goal.answersPerWeek)
                           .arg(period, QLocale().toString(goal.averagePerWeek, 'f', 1));
    if (goal.met())
        goalText += QStringLiteral(" You are keeping to your goal.");
    m_goal->setText(goalText);

    // A new chart is built for each report instead of updating the old one.
    auto* chart = accuracychart::make(m_report.weeks, m_progressContent);
    auto* layout = static_cast<QGridLayout*>(m_progressContent->layout());
    // replaceWidget puts the new chart in the old one's grid cell but does not delete the old
    // widget, hence the delete below. The tab order is set again so that focus still runs from
    // parts to chart to tests.
    layout->replaceWidget(m_chart, chart);
    QWidget::setTabOrder(m_parts, chart);
    QWidget::setTabOrder(chart, m_tests);
    delete m_chart;
    m_chart = chart;
    m_chart->show(); // made after the window was shown: a new child is not shown by itself

    // Newest first: the last test is the one the learner looks for.
    const QList<TestRow>& tests = m_report.tests;
    // Row i shows tests[size-1-i]: with three tests, row 0 holds tests[2] and row 2 holds
    // tests[0].
    m_tests->setRowCount(int(tests.size()));
    for (int i = 0; i < tests.size(); ++i) {
        const TestRow& test = tests.at(tests.size() - 1 - i);
        // The time is converted to local time before the day is taken, so a test finished near
        // midnight UTC shows the learner's own day.
        m_tests->setItem(i, 0, cell(QLocale().toString(test.finished.toLocalTime().date(), QLocale::ShortFormat)));
        // simplified() collapses line breaks and runs of whitespace in the rule set's name, so it
        // fits one line.
        m_tests->setItem(i, 1, cell(test.rules.simplified()));
        m_tests->setItem(i, 2, cell(QStringLiteral("%1 of %2").arg(test.score).arg(test.total), true));
        m_tests->setItem(i, 3, cell(test.verdict));
        m_tests->setItem(i, 4, cell(minutesAndSeconds(test.seconds), true));
    }
    // With no tests the table hides and the heading alone says so.
    m_tests->setVisible(!tests.isEmpty());
    m_testsHeading->setText(tests.isEmpty() ? QStringLiteral("Sample tests: none finished yet.")
                                            : QStringLiteral("Sample tests"));
}

// Asks for the chances on the picked day. It does nothing before a history with answers has been
// read, so an empty history never starts a worker.
void FrmProgress::estimateReadiness()
{
    if (!m_hasHistory)
        return;
    m_estimatedFor = m_testDate->date();
    // The test time is now with its date swapped for the picked day, keeping the current time of
    // day. At 14:20 on the 3rd with the 10th picked, the study is judged at 14:20 on the 10th.
    QDateTime testTime = m_context.services.clock->now();
    testTime.setDate(m_estimatedFor);
    m_readyWorking->show();
    // Set before the worker starts, so the dateChanged handler waits for showReadiness.
    m_estimatePending = true;
    // The history and the bank are copied into the work, so the window may change or
    // go while it runs.
    m_estimate.setFuture(QtConcurrent::run(
        [history = m_history, bank = m_bank, ruleSets = m_ruleSets, readinessBank = m_readinessBank, seed = m_seed,
         testTime] {
            const auto study = ReadinessStudy::of(history, bank, testTime);
            return ReadinessReport::compute(ruleSets, readinessBank, study, seed);
        }));
}

// Runs when an estimate finishes. If the picker has moved since the estimate started, the result
// is dropped and a new estimate starts for the current day, with m_estimatePending left true.
// Example: an estimate for the 3rd runs while the learner steps to the 4th and then the 5th. The
// handler ignores both changes; when the 3rd's result comes back, the 5th differs from it, so one
// estimate for the 5th runs and the 3rd's figures are never shown.
void FrmProgress::showReadiness()
{
    if (m_estimatedFor != m_testDate->date()) {
        // The day was changed while the last one was being worked out.
        estimateReadiness();
        return;
    }
    // Only now, with figures for the shown day, does the estimate count as finished.
    m_estimatePending = false;
    m_readyWorking->hide();
    // Kept so that readiness() returns exactly the figures on screen.
    m_shownReadiness = m_estimate.result();

    // Every text put into the HTML is escaped, so names or messages containing < or & show as
    // written.
    QString html = QStringLiteral("<p>If the test were on <b>%1</b>:</p>")
                       .arg(QLocale().toString(m_estimatedFor, QStringLiteral("dddd d MMMM yyyy")).toHtmlEscaped());
    // The largest number of simulated tests any rule set drew, quoted in the closing note.
    int testsDrawn = 0;
    // The suggestions are rebuilt from scratch for each result shown.
    m_suggested.clear();
    for (const ReadinessReport::RuleSetChance& chance : m_shownReadiness) {
        TestRules rules = chance.rules;
        rules.name = rules.name.simplified();
        const ReadinessSummary summary = ReadinessSummary::of(chance.result, rules, m_context.tables);
        testsDrawn = std::max(testsDrawn, chance.result.testsDrawn);
        html += QStringLiteral("<h3>%1</h3>").arg(rules.name.toHtmlEscaped());
        // A rule set with a problem shows only that message, with no figure and no suggestions.
        if (!summary.problem.isEmpty()) {
            html += QStringLiteral("<p>%1</p>").arg(summary.problem.toHtmlEscaped());
            continue;
        }
        // What to do next comes first, the figure after it.
        for (const QString& line : summary.notPractised)
            html += QStringLiteral("<p><b>%1</b></p>").arg(line.toHtmlEscaped());
        if (!summary.studyHeading.isEmpty()) {
            html += QStringLiteral("<p>%1</p>").arg(summary.studyHeading.toHtmlEscaped());
            for (const QString& line : summary.studyLines)
                html += QStringLiteral("<p style=\"margin-left: 24px\">%1</p>").arg(line.toHtmlEscaped());
        }
        html += QStringLiteral("<p><b>%1</b></p>").arg(summary.figure.toHtmlEscaped());
        if (!summary.allRightRule.isEmpty())
            html += QStringLiteral("<p>%1</p>").arg(summary.allRightRule.toHtmlEscaped());
        // Suggestions are merged across rule sets without duplicates, first seen first: A
        // suggesting 4 and 9 and B suggesting 9 and 2 give 4, 9, 2.
        for (int index : summary.studyQuestions) {
            if (!m_suggested.contains(index))
                m_suggested.append(index);
        }
    }
    m_practise->setEnabled(!m_suggested.isEmpty());
    html += QStringLiteral("<p><i>Worked out from %1 simulated tests of each kind, from your answers so far and how "
                           "well you are likely to remember them on that day. A question you have not answered yet "
                           "counts as a guess, a little better when you know its Part well.</i></p>")
                .arg(QLocale().toString(testsDrawn));
    m_readiness->setHtml(html);
}

// Opens a study list of the suggested questions after closing this window; it does nothing when
// there are none.
void FrmProgress::practiseSuggested()
{
    if (m_suggested.isEmpty())
        return;
    // Copied first, so the call after close() does not rely on this window's member.
    const QList<int> questions = m_suggested;
    // The menu comes back when this window closes; the practice window then takes its place.
    close();
    m_context.windows.openStudyList(StudyMode::Suggested, questions);
}

// Asks for a target file, then hands the reading and writing to a worker; exportDone reports the
// result. The suggested name carries today's date in ISO form and sits in the Documents folder or,
// when there is none, the home folder.
void FrmProgress::exportAnswers()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString suggested =
        QDir(documents.isEmpty() ? QDir::homePath() : documents)
            .filePath(QStringLiteral("tarvelo-answers-%1.csv")
                          .arg(m_context.services.clock->today().toString(Qt::ISODate)));
    // Without a file-dialog service no file can be chosen, so export stops without a message.
    if (!m_context.services.fileDialogs)
        return;
    const QString path = m_context.services.fileDialogs->saveFileName(QStringLiteral("Export your answers"), suggested,
                                                                      QStringLiteral("CSV files (*.csv)"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;

    // A long history takes seconds to read and turn into text, and a large file (about
    // 100 MB for a million answers) a while to write and flush: all of it happens on a
    // worker thread, so the window never stops answering.
    m_exportPath = path;
    m_status->setText(QStringLiteral("Saving your answers..."));
    // The texts of the loaded questions go beside the keys, so the file reads on its own.
    QHash<QString, HistoryExport::QuestionTexts> texts;
    // Index i in the loaded bank is matched with index i in the Questions table. Each key maps to
    // that question's text, its three answers and its correct answer number.
    for (int i = 0; i < m_bank.size(); ++i) {
        const QuestionRecord& question = m_context.tables.Questions.at(i);
        texts.insert(m_bank.at(i).key, {question.Question, {question.Answer1, question.Answer2, question.Answer3},
                                        int(question.CorrectAnswer)});
    }
    // The worker gets copies of the history path, the texts and the target path, plus the file
    // service. It opens its own read-only store and writes the CSV in one call. If the store does
    // not open, read stays false and nothing is written.
    m_exporting.setFuture(QtConcurrent::run([historyPath = m_historyPath, texts, path,
                                             files = m_context.services.files]() -> ExportOutcome {
        ExportOutcome outcome;
        HistoryStore store;
        if (store.open(historyPath, HistoryStore::Access::ReadOnly) != HistoryStore::Status::Open)
            return outcome;
        outcome.read = true;
        outcome.saved = ResultFileWriter::saveWhole(path, HistoryExport::answersCsv(store.answers(), texts), *files);
        return outcome;
    }));
    // Called after setFuture, so the new export counts as busy.
    enableFileButtons();
}

// Clears the progress text, re-enables the buttons and reports the outcome. A failed read names
// the history path; a failed save names the chosen file and the writer's reason. Success stays in
// the status line rather than in a message box.
void FrmProgress::exportDone()
{
    m_status->clear();
    enableFileButtons();
    const ExportOutcome outcome = m_exporting.result();
    const QString title = QStringLiteral("Warning - Export");
    if (!outcome.read) {
        m_context.services.messageBoxes->tell(QStringLiteral("Your answers could not be read from \"%1\".")
                                                  .arg(QDir::toNativeSeparators(m_historyPath)),
                                              title, MsgIcon::Exclamation);
        return;
    }
    if (!outcome.saved.saved) {
        m_context.services.messageBoxes->tell(QStringLiteral("Your answers could not be saved in \"%1\": %2.")
                                                  .arg(QDir::toNativeSeparators(m_exportPath), outcome.saved.reason),
                                              title, MsgIcon::Exclamation);
        return;
    }
    m_status->setText(QStringLiteral("Your answers were saved in \"%1\".").arg(QDir::toNativeSeparators(m_exportPath)));
}

// Follows the same steps as export: a guard, a file dialog starting in Documents or the home
// folder, a worker, and importDone to report. A second import is refused while one runs.
void FrmProgress::importAnswers()
{
    if (!m_context.services.fileDialogs || m_importing.isRunning())
        return;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString path = m_context.services.fileDialogs->openFileName(
        QStringLiteral("Import your answers"), documents.isEmpty() ? QDir::homePath() : documents,
        QStringLiteral("CSV files (*.csv)"));
    if (path.isEmpty())
        return;

    // The same reading and adding as "tarvelo-etf history import": the whole file or
    // nothing. On a worker thread, since an export of a long history is large.
    m_importPath = path;
    m_status->setText(QStringLiteral("Bringing back your answers..."));
    // The worker opens its own store with the default access (export asks for ReadOnly). It
    // reports either a problem, or the count added out of the count parsed.
    m_importing.setFuture(QtConcurrent::run([historyPath = m_historyPath, path]() -> ImportOutcome {
        ImportOutcome outcome;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            outcome.problem = QStringLiteral("The file \"%1\" could not be read.").arg(QDir::toNativeSeparators(path));
            return outcome;
        }
        const HistoryImport::Parsed parsed = HistoryImport::parse(file.readAll());
        if (!parsed.problem.isEmpty()) {
            outcome.problem = parsed.problem;
            return outcome;
        }
        HistoryStore store;
        // When the store gives no reason of its own, the message names the history path instead.
        if (store.open(historyPath) != HistoryStore::Status::Open) {
            outcome.problem = store.problem().isEmpty()
                                  ? QStringLiteral("Your study history \"%1\" could not be opened.")
                                        .arg(QDir::toNativeSeparators(historyPath))
                                  : store.problem();
            return outcome;
        }
        outcome.total = int(parsed.answers.size());
        outcome.added = store.importAnswers(parsed.answers);
        // A negative count from importAnswers means the adding failed; the store's last error goes
        // into the message.
        if (outcome.added < 0)
            outcome.problem = QStringLiteral("The answers could not be added to your study history (%1).")
                                  .arg(store.lastError());
        return outcome;
    }));
    enableFileButtons();
}

void FrmProgress::importDone()
{
    m_status->clear();
    enableFileButtons();
    const ImportOutcome outcome = m_importing.result();
    if (!outcome.problem.isEmpty()) {
        m_context.services.messageBoxes->tell(outcome.problem + QStringLiteral(" Nothing was changed."),
                                              QStringLiteral("Warning - Import"), MsgIcon::Exclamation);
        return;
    }
    // kept counts the answers in the file that the store already had. With 120 answers in the file
    // and 100 added, the text reads "100 answers were added from ... 20 were already kept." In the
    // plural, arg(added) fills %1 and the path then fills %2, the lowest marker left.
    const int kept = outcome.total - outcome.added;
    QString text = outcome.added == 1 ? QStringLiteral("1 answer was added from \"%1\".")
                                      : QStringLiteral("%1 answers were added from \"%2\".").arg(outcome.added);
    text = text.arg(QDir::toNativeSeparators(m_importPath));
    if (kept > 0)
        text += kept == 1 ? QStringLiteral(" 1 was already kept.") : QStringLiteral(" %1 were already kept.").arg(kept);
    // The figures are read again, with the answers just added.
    readHistory();
    // Set after readHistory, which leaves the status line alone, so the message stays while the
    // figures are read again.
    m_status->setText(text);
}

// Export needs answers to export and nothing else running. Import needs only that nothing runs, so
// an empty history can still be filled from a file. An estimate in progress blocks neither button.
void FrmProgress::enableFileButtons()
{
    const bool busy = m_readingPending || m_exporting.isRunning() || m_importing.isRunning();
    m_export->setEnabled(m_hasHistory && !busy);
    m_import->setEnabled(!busy);
}

// Escape with any modifier, such as Shift+Escape, passes on to the base class.
void FrmProgress::keyPressEvent(QKeyEvent* event)
{
    // Escape reaches the window from any control that has no use for it (an open
    // calendar closes itself first).
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Accepts every close and shows the main menu, whatever started the close.
void FrmProgress::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_context.windows.showMainMenu();
}
