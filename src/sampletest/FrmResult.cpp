/*
 * Shows the marked result of a finished sample test: a verdict frame, a grid of question rows, the
 * save outcome and three buttons. load() picks one of two paths by rule set: the built-in rules
 * mark through TestResult and name the file by its stem; any other rule set marks through
 * RulesResult under a stem holding the set's key. Both paths write the result file and report the
 * outcome in the save label. An event filter highlights row labels on hover or focus, and a click
 * opens a modal review. Repeat, Main Menu and the close box set one flag, so only one request is
 * emitted.
 */
#include "sampletest/FrmResult.h"

#include "core/ResultFileWriter.h"
#include "sampletest/ResultRowLabel.h"
#include "sampletest/RulesResult.h"
#include "sampletest/SampleTestControls.h"
#include "sampletest/frmPrintResult.h"
#include "widgets/NamedButton.h"

#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

using namespace SampleTestControls;

namespace {

// Dynamic property holding a row label's highlight; setRowHighlighted compares against it to skip
// unchanged calls, and isRowHighlighted reads it back.
const char* const HighlightProperty = "highlighted";
// A sign and words, so the mark does not rest on colour alone.
const QString MustBeRightMark = QStringLiteral("\u25C6 must be right");

} // namespace

FrmResult::FrmResult(const AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("FrmResult"));
    setWindowTitle(QStringLiteral("TarVELO (TM) - Sample Test Result"));
    setMouseTracking(true);

    auto* shape1 = named(new QFrame(this), QStringLiteral("Shape1"));
    auto* label22 = named(new QLabel(QStringLiteral("RESULT"), shape1), QStringLiteral("Label22"));
    m_lblSummary = named(new QLabel(shape1), QStringLiteral("LblSummary"));
    // A rule set's reason can be long: it wraps instead of widening the window past the
    // place it was centred for.
    m_lblSummary->setWordWrap(true);
    auto* label23 = named(new QLabel(QStringLiteral("SCORE"), shape1), QStringLiteral("Label23"));
    m_lblscore = named(new QLabel(shape1), QStringLiteral("Lblscore"));
    // Column 0 holds the headings and column 1 their values; rows 2 and 3 span both columns for
    // the rule set's name and the pass-mark note.
    auto* verdict = new QGridLayout(shape1);
    verdict->setContentsMargins(24, 12, 24, 12);
    verdict->setHorizontalSpacing(18);
    verdict->addWidget(label22, 0, 0);
    verdict->addWidget(m_lblSummary, 0, 1);
    verdict->addWidget(label23, 1, 0);
    verdict->addWidget(m_lblscore, 1, 1);
    // Only the value column takes spare width, so a long verdict wraps there instead of pushing
    // the headings.
    verdict->setColumnStretch(1, 1);
    m_lblRules = named(new QLabel(shape1), QStringLiteral("LblRules"));
    // Stays hidden on the built-in path; only loadUnderRules shows it.
    m_lblRules->hide();
    verdict->addWidget(m_lblRules, 2, 0, 1, 2);
    m_lblRulesNote = named(new QLabel(shape1), QStringLiteral("LblRulesNote"));
    m_lblRulesNote->setWordWrap(true);
    // Only load() on the built-in path fills and shows this note.
    m_lblRulesNote->hide();
    verdict->addWidget(m_lblRulesNote, 3, 0, 1, 2);

    auto* shape2 = named(new QFrame(this), QStringLiteral("Shape2"));
    shape2->setMouseTracking(true);
    auto* rows = new QGridLayout(shape2);
    rows->setContentsMargins(20, 10, 20, 10);
    rows->setHorizontalSpacing(24);
    rows->setVerticalSpacing(1);
    auto* label2 = named(new QLabel(QStringLiteral("Correct Answer"), shape2), QStringLiteral("Label2"));
    auto* label24 = named(new QLabel(QStringLiteral("Your Answer"), shape2), QStringLiteral("Label24"));
    auto* label25 = named(new QLabel(QStringLiteral("Result"), shape2), QStringLiteral("Label25"));
    rows->addWidget(label2, 0, 1);
    rows->addWidget(label24, 0, 2);
    rows->addWidget(label25, 0, 3);
    auto* line1 = named(new QFrame(shape2), QStringLiteral("Line1"));
    line1->setFixedHeight(2);
    rows->addWidget(line1, 1, 0, 1, 4);
    // One grid row per test slot, starting at grid row 2 below the headings and the line;
    // loadUnderRules hides the rows a shorter rule set never asks.
    for (int i = 0; i < SessionState::TestLength; ++i) {
        auto* rowLabel = named(new ResultRowLabel(QStringLiteral("Q%1").arg(i + 1), shape2),
                               QStringLiteral("Label1_%1").arg(i), QStringLiteral("Click Me!"));
        rowLabel->setAccessibleName(QStringLiteral("Review question %1").arg(i + 1));
        rowLabel->setAccessibleDescription(QStringLiteral("Click Me!"));
        rowLabel->setProperty("rowLabel", true);
        rowLabel->setProperty(HighlightProperty, false);
        // The filter lets eventFilter see Enter and FocusIn on this label and move the highlight
        // to it.
        rowLabel->installEventFilter(this);
        // The lambda captures the slot number, so the review opens the question drawn for that
        // row.
        connect(rowLabel, &ResultRowLabel::activated, this, [this, i] { Label1_Click(i); });
        m_rowLabels[i] = rowLabel;
        // m_lblanswer holds the correct-answer labels in its first 20 slots and each row's
        // chosen-answer label 20 slots on.
        m_lblanswer[i] = named(new QLabel(shape2), QStringLiteral("lblanswer_%1").arg(i));
        m_lblanswer[i + 20] = named(new QLabel(shape2), QStringLiteral("lblanswer_%1").arg(i + 20));
        m_lblresult[i] = named(new QLabel(shape2), QStringLiteral("lblresult_%1").arg(i));
        m_lblmustright[i] = named(new QLabel(MustBeRightMark, shape2), QStringLiteral("lblmustright_%1").arg(i));
        m_lblmustright[i]->setAccessibleName(QStringLiteral("Question %1 must be right").arg(i + 1));
        m_lblmustright[i]->hide();
        // The mark sits in column 4, outside the stretched columns 1 to 3, so it does not shift
        // the answer columns.
        rows->addWidget(m_lblmustright[i], i + 2, 4);
        rows->addWidget(rowLabel, i + 2, 0);
        rows->addWidget(m_lblanswer[i], i + 2, 1);
        rows->addWidget(m_lblanswer[i + 20], i + 2, 2);
        rows->addWidget(m_lblresult[i], i + 2, 3);
    }
    for (int column = 1; column <= 3; ++column)
        rows->setColumnStretch(column, 1);

    m_lblsave = named(new QLabel(this), QStringLiteral("Lblsave"));
    m_lblsave->setWordWrap(true);
    // Selectable, so the learner can copy the path of the result file.
    m_lblsave->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_repeat = widgets::makeButton(this, QStringLiteral("Repeat"), QStringLiteral("&Repeat Sample Test"),
                                   QStringLiteral("Repeat with new randomly selected questions from question 1"),
                                   widgets::AutoDefault::On);
    m_command1 = widgets::makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Main Menu"),
                                     QStringLiteral("Go back to the main menu display"), widgets::AutoDefault::On);
    m_exit = widgets::makeButton(this, QStringLiteral("Exit"), QStringLiteral("E&xit Program"),
                                 QStringLiteral("Exit program"), widgets::AutoDefault::On);
    connect(m_repeat, &QPushButton::clicked, this, &FrmResult::Repeat_Click);
    connect(m_command1, &QPushButton::clicked, this, &FrmResult::Command1_Click);
    connect(m_exit, &QPushButton::clicked, this, &FrmResult::Exit_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_repeat);
    buttons->addWidget(m_command1);
    buttons->addStretch(1);
    buttons->addWidget(m_exit);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 16, 24, 16);
    page->setSpacing(10);
    page->addWidget(shape1);
    page->addWidget(shape2, 1);
    page->addWidget(m_lblsave);
    page->addLayout(buttons);
    resize(640, 720);
    installSampleTestAccessibility();
}

// Delegates to TestResult with the loaded question table.
std::int16_t FrmResult::GetQIndex(const QString& s1) const
{
    return TestResult::GetQIndex(m_context.tables.Questions, s1);
}

QString FrmResult::resultFilePath() const
{
    return m_path;
}

// Call after setRules. A rule set other than the built-in one goes to loadUnderRules; the rest of
// this method marks under the built-in rules.
void FrmResult::load()
{
    if (!m_rules.isBuiltIn()) {
        loadUnderRules();
        return;
    }
    // The clock is read once: a test that ends at midnight names its file by the same
    // day that the file's first line gives.
    const ResultFileWriter file(m_context.settings.home_path, TestResult::FileStem,
                                m_context.services.clock->today());
    // The path is kept before writing, so showSaveOutcome can name it whether or not the write
    // succeeds.
    m_path = file.path();
    const TestResult::MarkedTest test = TestResult::markTest(m_context.state);
    // Only the rows the marking returns are filled; the labels of any other row keep their empty
    // text.
    for (int i = 0; i < test.rows.size(); ++i) {
        const TestResult::MarkedQuestion& row = test.rows.at(i);
        m_lblresult[i]->setText(row.right ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
        // The "pass" property is for the style; the polish calls at the end make the style pick up
        // the changed values.
        m_lblresult[i]->setProperty("pass", row.right);
        m_lblanswer[i]->setText(QStringLiteral("Answer %1").arg(row.rightOption));
        m_lblanswer[i + 20]->setText(QStringLiteral("Answer %1").arg(row.chosenOption));
    }
    m_lblSummary->setText(test.verdict());
    m_lblSummary->setProperty("pass", test.passed());
    m_lblscore->setText(test.score());
    // Beside the verdict, in plain words: what it takes to pass, and that today's real
    // test asks for more.
    m_lblRulesNote->setText(passMarkLine(m_rules) + u'\n' + rules2009Line());
    // The accessible name mirrors the text, so a screen reader gets the whole note.
    m_lblRulesNote->setAccessibleName(m_lblRulesNote->text());
    m_lblRulesNote->show();

    // The lines are dated with the writer's own date text, so the file's name and its contents
    // give the same day.
    const FileSaveOutcome saved = file.write(TestResult::resultLines(test, file.dateText()), *m_context.services.files);
    showSaveOutcome(saved);
    // Re-polishing lets each result label's style match its new "pass" value.
    for (QLabel* label : m_lblresult)
        style()->polish(label);
}

void FrmResult::loadUnderRules()
{
    const TestRules& rules = m_rules;
    // The window title carries the rule set's full name; the screen label below shows the short
    // one.
    setWindowTitle(QStringLiteral("TarVELO (TM) - %1 Result").arg(rules.name));
    // A long name is cut on screen, so the window stays within it; the tip and the
    // accessible name hold the whole name.
    m_lblRules->setText(rules.shortName());
    m_lblRules->setToolTip(rules.name);
    m_lblRules->setAccessibleName(QStringLiteral("Rules: ") + rules.name);
    m_lblRules->show();
    // One reading of the clock names the file and dates its lines. The stem keeps the
    // rule set's key in the name, so the file of the rules of 2009 is never replaced.
    const QDate today = m_context.services.clock->today();
    // The stem is "result-", the key in lower case, and a dash: a key "ABC" gives "result-abc-",
    // with the day added by the writer.
    const ResultFileWriter file(m_context.settings.home_path, QStringLiteral("result-%1-").arg(rules.key.toLower()),
                                today);
    m_path = file.path();
    // Unlike the built-in path, marking here needs the tables as well as the session state.
    const RulesResult::MarkedTest test = RulesResult::markTest(rules, m_context.state, m_context.tables);
    for (int i = 0; i < SessionState::TestLength; ++i) {
        // A slot past the rows marked was never asked: for a 15-question rule set, slots 15 onward
        // hide their row label, both answer labels and the result.
        const bool asked = i < test.rows.size();
        for (QLabel* label : {static_cast<QLabel*>(m_rowLabels[i]), m_lblanswer[i], m_lblanswer[i + 20], m_lblresult[i]})
            label->setVisible(asked);
        // The must-be-right mark of an unasked row is never shown, so it stays hidden from the
        // constructor.
        if (!asked)
            continue;
        const RulesResult::MarkedQuestion& row = test.rows.at(i);
        // A question that had to be right is marked in words on screen and told to a
        // screen reader on its row label, which is where the reader lands.
        m_lblmustright[i]->setVisible(row.mustBeRight);
        m_rowLabels[i]->setAccessibleName(row.mustBeRight
                                              ? QStringLiteral("Review question %1, must be right").arg(i + 1)
                                              : QStringLiteral("Review question %1").arg(i + 1));
        m_lblresult[i]->setText(row.right ? QStringLiteral("PASS") : QStringLiteral("FAIL"));
        m_lblresult[i]->setProperty("pass", row.right);
        m_lblanswer[i]->setText(QStringLiteral("Answer %1").arg(row.rightOption));
        m_lblanswer[i + 20]->setText(QStringLiteral("Answer %1").arg(row.chosenOption));
    }
    // The verdict text comes from the rule set's own marking and may be a long reason; the summary
    // label wraps it.
    m_lblSummary->setText(test.result.text);
    m_lblSummary->setProperty("pass", test.result.passed);
    // The accessible name carries the verdict, so a screen reader gets the reason as well as the
    // outcome.
    m_lblSummary->setAccessibleName(test.result.text);
    m_lblscore->setText(test.score());
    // The lines are dated with the same today that named the file.
    showSaveOutcome(file.write(RulesResult::resultLines(rules, test, today), *m_context.services.files));
    for (QLabel* label : m_lblresult)
        style()->polish(label);
}

// Fills the save label with one of three messages: saved, disk full, or failed with the writer's
// reason. Each failure message also says the results on screen still hold.
void FrmResult::showSaveOutcome(const FileSaveOutcome& saved)
{
    // Native separators, so the path reads as the platform writes it, for example with backslashes
    // on Windows.
    const QString shownPath = QDir::toNativeSeparators(m_path);
    if (saved.saved) {
        m_lblsave->setText(QStringLiteral("Results are saved in \"") + shownPath + QStringLiteral("\""));
    } else if (saved.diskFull) {
        m_lblsave->setText(QStringLiteral("Your results could not be saved in \"") + shownPath +
                           QStringLiteral("\": the disk is full. The results above are still correct; free some "
                                          "space on the disk so that the next result can be saved."));
    } else {
        m_lblsave->setText(QStringLiteral("Your results could not be saved in \"") + shownPath +
                           QStringLiteral("\": ") + saved.reason +
                           QStringLiteral(". The results above are still correct; please check that the home "
                                          "folder can be written to."));
    }
    // The "failed" property drives the style. Both the summary and the save label are re-polished,
    // since load() has just changed the summary's "pass" property too.
    m_lblsave->setProperty("failed", !saved.saved);
    m_lblsave->setAccessibleName(m_lblsave->text());
    for (QLabel* label : {m_lblSummary, m_lblsave})
        style()->polish(label);
}

// Opens the review of slot `index` with the question index drawn for that slot, the slot number
// and the correct answer. exec() blocks until the learner closes it; the dialog lives on the stack
// and goes away on return.
void FrmResult::Label1_Click(int index)
{
    frmPrintResult review(m_context, this);
    const auto k = std::int16_t(m_context.state.TestQuestionIndexes[std::size_t(index)]);
    review.SetDisplay(k, std::int16_t(index), m_context.state.TestAnswers[index].Correct);
    review.load();
    review.exec();
}

// Moves the highlight from the last row under the mouse to this one. m_hoverIndex starts at 0, so
// the first call clears row 0, which does nothing if it was not highlighted.
void FrmResult::Label1_MouseMove(int index)
{
    setRowHighlighted(m_hoverIndex, false);
    m_hoverIndex = index;
    setRowHighlighted(index, true);
}

// Returns early when the state is unchanged, so repeated Enter or FocusIn events do not rebuild
// the palette and restyle the label each time.
void FrmResult::setRowHighlighted(int index, bool highlighted)
{
    QLabel* label = m_rowLabels.at(index);
    if (label->property(HighlightProperty).toBool() == highlighted)
        return;
    label->setProperty(HighlightProperty, highlighted);
    // The colours come from the desktop palette: button text, and the highlight colour
    // for the row under the mouse.
    QPalette palette = label->palette();
    // A default-built QPalette gives the application's colours, not the label's current palette,
    // so the colour is taken fresh on every change.
    palette.setColor(QPalette::WindowText,
                     QPalette().color(highlighted ? QPalette::Highlight : QPalette::ButtonText));
    label->setPalette(palette);
    // Unpolish then polish, so style rules that depend on the highlight property are evaluated
    // again.
    style()->unpolish(label);
    style()->polish(label);
}

bool FrmResult::isRowHighlighted(int index) const
{
    return m_rowLabels.at(index)->property(HighlightProperty).toBool();
}

// Handles only the row labels; events for any other watched object go straight to the base class.
// Enter and FocusIn both move the highlight, so keyboard focus and the mouse mark a row alike.
// Events are never consumed, so the label still gets its clicks and focus.
bool FrmResult::eventFilter(QObject* watched, QEvent* event)
{
    const auto found = std::find(m_rowLabels.cbegin(), m_rowLabels.cend(), watched);
    if (found == m_rowLabels.cend())
        return QWidget::eventFilter(watched, event);
    const int index = int(found - m_rowLabels.cbegin());
    switch (event->type()) {
    case QEvent::Enter:
    case QEvent::FocusIn:
        Label1_MouseMove(index);
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// The window tracks the mouse, so a move over its own area clears every row's highlight.
// m_hoverIndex keeps the last row.
void FrmResult::mouseMoveEvent(QMouseEvent* event)
{
    for (int i = 0; i < SessionState::TestLength; ++i)
        setRowHighlighted(i, false);
    QWidget::mouseMoveEvent(event);
}

// m_leaving stops the close that follows from also emitting repeatRequested.
void FrmResult::Command1_Click()
{
    m_leaving = true;
    Q_EMIT backToMenuRequested();
}

// Yes ends the program with code 0 through the program-end service; No leaves the window as it
// was.
void FrmResult::Exit_Click()
{
    const MsgAnswer answer = m_context.services.messageBoxes->ask(
        {QStringLiteral("Do you really want to exit?"), QStringLiteral("Exit Program"), MsgButtons::YesNo,
         MsgIcon::Question, std::nullopt});
    if (answer == MsgAnswer::Yes)
        m_context.services.programEnd->endNow(0);
}

// Sets the same flag as Main Menu, so the close that follows adds no second repeat request.
void FrmResult::Repeat_Click()
{
    m_leaving = true;
    Q_EMIT repeatRequested();
}

// The close is always accepted. repeatRequested is emitted only if no button has already asked to
// leave, so each window sends at most one request.
void FrmResult::closeEvent(QCloseEvent* event)
{
    // The close box starts a new test, as Repeat does.
    event->accept();
    if (!m_leaving) {
        m_leaving = true;
        Q_EMIT repeatRequested();
    }
}
