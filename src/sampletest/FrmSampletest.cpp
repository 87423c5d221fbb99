/*
 * Runs a sample test: draws the questions, shows one at a time with up to three options and
 * read-aloud buttons, and keeps a clock that ticks every second. load() draws through StartTest
 * with the built-in rules and TestClock, or through drawUnderRules with RulesDraw and a
 * RulesClock, then starts the ticker. Choices go into the session state; Next and Prev move
 * m_curIndex and redraw the question and the progress boxes. The test ends once, by Finish or by
 * time up, after which m_ended stops every handler and lets the window close. m_boxesOpen counts
 * open message boxes, so time up can close them.
 */
#include "sampletest/FrmSampletest.h"

#include "content/HomeFolder.h"
#include "core/ReadAloud.h"
#include "sampletest/SampleTestControls.h"
#include "sampletest/RulesDraw.h"
#include "sampletest/TestDraw.h"
#include "sampletest/TestResult.h"
#include "widgets/NamedButton.h"
#include "widgets/OptionGroupKeys.h"
#include "widgets/SpeakerButton.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SampleTestControls;

FrmSampletest::FrmSampletest(const AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("FrmSampletest"));
    setWindowTitle(QStringLiteral("TarVELO (TM) - Sample Test"));
    // The session's answers are cleared before anything shows or records them, so a new test never
    // shows an earlier test's choices.
    TestDraw::clearTestAnswers(m_context.state);

    auto* shape1 = named(new QFrame(this), QStringLiteral("Shape1"));
    auto* label2 = named(new QLabel(QStringLiteral("Sample Test"), shape1), QStringLiteral("Label2"));
    m_label2 = label2;
    auto* shape2 = named(new QFrame(shape1), QStringLiteral("Shape2"));
    auto* label3 = named(new QLabel(QStringLiteral("Time Remaining"), shape2), QStringLiteral("Label3"));
    m_lbltmr = named(new QLabel(QStringLiteral("45 min : 0 sec"), shape2), QStringLiteral("Lbltmr"));
    // At this point no rule clock exists yet, so the accessible time comes from the default
    // TestClock.
    showClock();
    auto* clockBox = new QVBoxLayout(shape2);
    clockBox->setContentsMargins(14, 6, 14, 6);
    clockBox->setSpacing(0);
    clockBox->addWidget(label3, 0, Qt::AlignHCenter);
    clockBox->addWidget(m_lbltmr, 0, Qt::AlignHCenter);
    auto* band = new QHBoxLayout(shape1);
    band->setContentsMargins(24, 10, 24, 10);
    band->addWidget(label2);
    band->addStretch(1);
    band->addWidget(shape2);

    auto* line2 = named(new QFrame(this), QStringLiteral("Line2"));
    line2->setFixedHeight(4);

    auto* shape3 = named(new QFrame(this), QStringLiteral("Shape3"));
    m_labelQuestion = named(new QLabel(QStringLiteral("Question here"), shape3), QStringLiteral("label_question"),
                            QStringLiteral("Question number"));
    m_label4 = named(new QLabel(QStringLiteral("Question here"), shape3), QStringLiteral("Label4"),
                     QStringLiteral("Randomly selected questions from practice questions"));
    m_label4->setWordWrap(true);
    // Plain text, so a question holding markup-like characters shows exactly as stored.
    m_label4->setTextFormat(Qt::PlainText);

    const QString readAloudTips[] = {QStringLiteral("Play first multiple choice audio answer"),
                                     QStringLiteral("Play second multiple choice audio answer"),
                                     QStringLiteral("Play third multiple choice audio answer"),
                                     QStringLiteral("Play audio question")};
    // The buttons show only their picture; the text carries their access keys.
    const QString readAloudKeys[] = {QStringLiteral("Play &first multiple choice audio answer"),
                                     QStringLiteral("Play &second multiple choice audio answer"),
                                     QStringLiteral("Play &third multiple choice audio answer"),
                                     QStringLiteral("Play audio &question")};
    // Speaker buttons 0 to 2 read the options and button 3 the question; readAloud uses the same
    // order in its text and file arrays.
    for (int i = 0; i < 4; ++i) {
        m_readAloud[i] = widgets::makeSpeakerButton(shape3, QStringLiteral("Command%1").arg(i + 1), readAloudKeys[i],
                                                    readAloudTips[i], style()->standardIcon(QStyle::SP_MediaVolume),
                                                    QSize(22, 22));
        connect(m_readAloud[i], &QToolButton::clicked, this, [this, i] { readAloud(i); });
    }

    const QString optionTips[] = {QStringLiteral("Select first multiple choice answer"),
                                  QStringLiteral("Select second multiple choice answer"),
                                  QStringLiteral("Select third multiple choice answer")};
    m_optionGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* option = named(new QRadioButton(shape3), QStringLiteral("Option1_%1").arg(i), optionTips[i]);
        // Alt with the option's number picks it: i = 2 gives Alt+3 for the third option.
        option->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + i)));
        m_options[i] = option;
        // The button id is the option index 0 to 2, which idToggled passes on to Option1_Click.
        m_optionGroup->addButton(option, i);
    }
    // Option1_Click asks this helper whether arrow keys are stepping through the group before
    // moving focus.
    m_optionKeys = new widgets::OptionGroupKeys(m_optionGroup);
    // Every way an option becomes selected counts: a click, a key, and the Toggle action
    // of a screen reader, which sends no click. A choice put back on the way to an
    // answered question is no new choice.
    connect(m_optionGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        // Unchecked toggles are ignored, and m_restoring is set while RestoreAnswer checks a
        // stored choice, so only a new choice is recorded and timed.
        if (checked && !m_restoring)
            Option1_Click(id);
    });

    m_cmdPrev = widgets::makeButton(shape3, QStringLiteral("CmdPrev"), QStringLiteral("< &Prev"), QString(),
                                    widgets::AutoDefault::On);
    m_cmdNext = widgets::makeButton(shape3, QStringLiteral("CmdNext"), QStringLiteral("&Next >"), QString(),
                                    widgets::AutoDefault::On);
    connect(m_cmdPrev, &QPushButton::clicked, this, &FrmSampletest::CmdPrev_Click);
    connect(m_cmdNext, &QPushButton::clicked, this, &FrmSampletest::CmdNext_Click);

    auto* card = new QVBoxLayout(shape3);
    card->setContentsMargins(28, 20, 28, 20);
    card->setSpacing(12);
    card->addWidget(m_labelQuestion);
    auto* questionRow = new QHBoxLayout;
    questionRow->addWidget(m_label4, 1);
    questionRow->addWidget(m_readAloud[3], 0, Qt::AlignTop);
    card->addLayout(questionRow);
    card->addSpacing(8);
    for (int i = 0; i < 3; ++i) {
        auto* row = new QHBoxLayout;
        row->addWidget(m_readAloud[i]);
        row->addSpacing(8);
        row->addWidget(m_options[i], 1);
        card->addLayout(row);
    }
    card->addStretch(1);
    auto* navigation = new QHBoxLayout;
    navigation->addWidget(m_cmdPrev);
    navigation->addStretch(1);
    navigation->addWidget(m_cmdNext);
    card->addLayout(navigation);

    auto* progressFrame = named(new QFrame(this), QStringLiteral("ProgressFrame"));
    auto* progress = new QGridLayout(progressFrame);
    progress->setContentsMargins(24, 8, 24, 8);
    progress->setHorizontalSpacing(10);
    progress->setVerticalSpacing(2);
    // Boxes are built for every slot; drawUnderRules hides those a shorter test does not use.
    for (int i = 0; i < SessionState::TestLength; ++i) {
        auto* box = named(new ProgressBox(progressFrame), QStringLiteral("Picture1_%1").arg(i));
        box->setNumber(i + 1);
        m_progress[i] = box;
        auto* number = named(new QLabel(QString::number(i + 1), progressFrame), QStringLiteral("Label1_%1").arg(i));
        m_progressNumbers[i] = number;
        progress->addWidget(box, 0, i, Qt::AlignHCenter);
        progress->addWidget(number, 1, i, Qt::AlignHCenter);
    }

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 12);
    page->setSpacing(0);
    page->addWidget(shape1);
    page->addWidget(line2);
    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(24, 18, 24, 12);
    middle->addWidget(shape3);
    page->addLayout(middle, 1);
    page->addWidget(progressFrame);

    // Tab runs through the three options, then Next, then Prev.
    setTabOrder(m_options[0], m_options[1]);
    setTabOrder(m_options[1], m_options[2]);
    setTabOrder(m_options[2], m_cmdNext);
    setTabOrder(m_cmdNext, m_cmdPrev);
    resize(900, 640);
    setMinimumSize(720, 520);
    installSampleTestAccessibility();
}

FrmSampletest::~FrmSampletest() = default;

// Returns false when the draw fails, leaving the timer unstarted. The close button is removed
// first, since the test cannot be closed until it ends.
bool FrmSampletest::load()
{
    setCloseCommand(false);
    if (audioHidden()) {
        for (QToolButton* button : m_readAloud)
            button->hide();
    }
    if (!StartTest())
        return false;
    showQuestionNumber();
    ShowQuestion();
    RestoreAnswer();
    // Both navigation buttons start hidden: Next appears once an answer is chosen, and Prev once
    // the learner has moved forward.
    m_cmdNext->hide();
    m_cmdPrev->hide();
    showProgress();
    focusOptions();

    // The clock starts only once the whole test is drawn: a tick can never meet a
    // half-drawn test.
    m_timer1 = m_context.services.timers->createTicker([this] { Timer1_Timer(); });
    m_timer1->start(1000);
    return true;
}

// Built-in path: resets the position, the clock and the options, then fails unless the draw
// returns exactly TestLength question indexes.
bool FrmSampletest::StartTest()
{
    if (!m_rules.isBuiltIn())
        return drawUnderRules();
    m_curIndex = 0;
    m_clock = TestClock();
    showClock();
    m_lbltmr->setText(QStringLiteral("45 min : 0 sec"));
    ClearOptions();
    const QVector<int> indexes = TestDraw::drawQuestionIndexes(m_context.tables, m_context.services);
    if (indexes.size() != SessionState::TestLength)
        return false;
    TestDraw::fillTestQuestions(m_context.state, m_context.tables, indexes);
    return true;
}

bool FrmSampletest::drawUnderRules()
{
    m_curIndex = 0;
    setWindowTitle(QStringLiteral("TarVELO (TM) - ") + m_rules.name);
    m_label2->setText(m_rules.shortName());
    m_label2->setToolTip(m_rules.name);
    m_label2->setAccessibleName(m_rules.name);
    // The rule clock is built from the rule set; from here showClock, Timer1_Timer and
    // secondsTaken read it instead of m_clock.
    m_rulesClock.emplace(m_rules);
    showClock();
    m_lbltmr->setText(QStringLiteral("%1 min : 0 sec").arg(m_rulesClock->minutesLeft()));
    ClearOptions();
    const QVector<int> indexes = RulesDraw::drawQuestionIndexes(m_rules, m_context.tables, m_context.services);
    // The draw fails when it is empty, differs from the rule set's question count, or has more
    // questions than the session's TestLength slots hold.
    if (indexes.isEmpty() || indexes.size() != m_rules.totalQuestions() || indexes.size() > SessionState::TestLength)
        return false;
    TestDraw::fillTestQuestions(m_context.state, m_context.tables, indexes);
    m_questionCount = int(indexes.size());
    // A shorter test shows only its own boxes.
    for (int i = 0; i < SessionState::TestLength; ++i) {
        m_progress[i]->setVisible(i < m_questionCount);
        m_progressNumbers[i]->setVisible(i < m_questionCount);
    }
    return true;
}

// An exclusive group will not uncheck its checked button, so exclusivity is switched off while all
// options are cleared and then switched back on.
void FrmSampletest::ClearOptions()
{
    m_optionGroup->setExclusive(false);
    for (QRadioButton* option : m_options)
        option->setChecked(false);
    m_optionGroup->setExclusive(true);
}

void FrmSampletest::ShowQuestion()
{
    // The moment the question appears, from which Option1_Click times the answer.
    m_shownAt = m_context.services.clock->now();
    const QuestionRecord& question = m_context.state.TestQuestions[m_curIndex];
    m_label4->setText(question.Question);
    showOptionText(0, question.Answer1);
    showOptionText(1, question.Answer2);
    // Every text can be read aloud, with its wave or by the voice; only audio=false hides the buttons.
    const bool audio = !audioHidden();
    // The two first options and the question always exist; the third option's button depends on
    // the question below.
    for (int i : {0, 1, 3})
        m_readAloud[i]->setVisible(audio);
    if (question.hasThirdOption()) {
        showOptionText(2, question.Answer3);
        m_options[2]->show();
        m_readAloud[2]->setVisible(audio);
    } else {
        // The same exclusivity switch, so a hidden third option never keeps a check.
        m_optionGroup->setExclusive(false);
        m_options[2]->setChecked(false);
        m_optionGroup->setExclusive(true);
        m_options[2]->hide();
        m_readAloud[2]->hide();
    }
}

void FrmSampletest::showOptionText(int index, const QString& text)
{
    // Answers are plain text: an "&" in one is shown, never taken for an access key.
    QRadioButton* option = m_options[index];
    // Each "&" is doubled, so an answer "Salt & pepper" shows as written instead of making "p" an
    // access key.
    option->setText(QString(text).replace(QLatin1Char('&'), QStringLiteral("&&")));
    // The accessible name gets the raw text, without the doubled ampersands.
    option->setAccessibleName(text);
    // Setting the text clears the access key; Alt with the option's number picks it.
    option->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_1 + index)));
}

// A stored choice of 0 to 2 means the question was answered: it is checked under m_restoring, so
// it is neither recorded nor timed again, and Next shows. Any other value clears the options and
// hides Next.
void FrmSampletest::RestoreAnswer()
{
    const int chosen = m_context.state.TestAnswers[m_curIndex].Chosen;
    if (chosen >= 0 && chosen <= 2) {
        m_restoring = true;
        m_options[chosen]->setChecked(true);
        m_restoring = false;
        m_pendingChoice = chosen;
        m_cmdNext->show();
    } else {
        ClearOptions();
        m_cmdNext->hide();
    }
}

// Ignored once the test has ended. The time since the question appeared is stored in seconds and
// clamped at 0 if the clock went back: shown at 10:00:00.000 and chosen at 10:00:07.250 gives
// 7.25. A later choice on the same question overwrites the time.
void FrmSampletest::Option1_Click(int index)
{
    if (m_ended)
        return;
    m_pendingChoice = index;
    m_answerSeconds[std::size_t(m_curIndex)] = std::max<qint64>(0, m_shownAt.msecsTo(m_context.services.clock->now())) / 1000.0;
    m_cmdNext->show();
    // Arrow keys walk through the options; sending the focus on would end the walk.
    if (!m_optionKeys->isSteppingWithArrows())
        m_cmdNext->setFocus();
    // The choice goes into the session state before showProgress, so the box for this question
    // shows as answered.
    TestDraw::chooseAnswer(m_context.state, m_curIndex, index);
    showProgress();
    Q_EMIT choiceRecorded(m_curIndex, index);
}

// Refuses to move on without an answer. Before the last question it advances and shows Prev; on
// the last it asks whether to finish.
void FrmSampletest::CmdNext_Click()
{
    if (m_ended)
        return;
    if (m_context.state.TestAnswers[m_curIndex].Chosen == TestAnswer::NoAnswer) {
        m_context.services.messageBoxes->tell(QStringLiteral("You have not selected an answer!"),
                                              QStringLiteral("Warning!-Answer not selected"), MsgIcon::Exclamation);
        return;
    }
    if (m_curIndex < m_questionCount - 1) {
        ++m_curIndex;
        m_cmdPrev->show();
    } else {
        // The question box runs its own event loop, during which the window can be deleted; the
        // guarded pointer shows whether it still exists.
        const QPointer<FrmSampletest> self(this);
        ++m_boxesOpen;
        const MsgAnswer answer = m_context.services.messageBoxes->ask(
            {joinLines({QStringLiteral("Have you finish? "),
                        QStringLiteral("Press OK to see Results and Cancel to Continue")}),
             QStringLiteral("Finish"), MsgButtons::OkCancel, MsgIcon::Question, MsgAnswer::Cancel});
        // The count is lowered only on a window that still exists; a deleted one has no count left
        // to keep.
        if (self)
            --m_boxesOpen;
        // The clock may have ended the test while the question was open, and the window
        // may already be gone: its result has taken its place.
        if (!self || m_ended)
            return;
        // Ok ends the test. Cancel falls through with m_curIndex unchanged and draws the last
        // question again.
        if (answer == MsgAnswer::Ok) {
            endTest();
            return;
        }
    }
    // The box of the question now shown becomes current and the one before it passed.
    m_progress[m_curIndex]->setColour(CurrentColour);
    if (m_curIndex > 0)
        m_progress[m_curIndex - 1]->setColour(PassedColour);
    showQuestionNumber();
    ShowQuestion();
    RestoreAnswer();
    showProgress();
    // On to the new question's answers: Enter pressed again must not go anywhere.
    focusOptions();
}

// Steps back, never below the first question, where Prev hides itself. The box just left goes back
// to the open colour.
void FrmSampletest::CmdPrev_Click()
{
    if (m_ended)
        return;
    m_curIndex = std::max(0, m_curIndex - 1);
    if (m_curIndex == 0)
        m_cmdPrev->hide();
    showQuestionNumber();
    m_progress[m_curIndex]->setColour(CurrentColour);
    m_progress[m_curIndex + 1]->setColour(OpenColour);
    ShowQuestion();
    RestoreAnswer();
    showProgress();
    // Focus moves to the options only when Prev has hidden itself, because the focus was on that
    // button.
    if (m_cmdPrev->isHidden())
        focusOptions();
}

// Each tick advances whichever clock is in use, shows its caption and picks out a warning or
// time-up event. Once the test has ended, ticks do nothing.
void FrmSampletest::Timer1_Timer()
{
    if (m_ended)
        return;
    bool warning = false;
    bool timeUp = false;
    if (m_rulesClock) {
        const RulesClock::Event event = m_rulesClock->tick();
        m_lbltmr->setText(m_rulesClock->caption());
        warning = event == RulesClock::Event::Warning;
        timeUp = event == RulesClock::Event::TimeUp;
    } else {
        const TestClock::Event event = m_clock.tick();
        m_lbltmr->setText(m_clock.caption());
        warning = event == TestClock::Event::TenMinutesLeft;
        timeUp = event == TestClock::Event::TimeUp;
    }
    showClock();
    // The box opens once this tick is over: a timer does not tick again while its
    // own handler waits, and the clock must keep running while the box is open.
    if (warning && m_rulesClock) {
        QMetaObject::invokeMethod(this, &FrmSampletest::showRulesWarning, Qt::QueuedConnection);
    } else if (warning) {
        QMetaObject::invokeMethod(this, &FrmSampletest::showTenMinuteWarning, Qt::QueuedConnection);
    } else if (timeUp) {
        // Marked as ended before the box opens, so nothing that runs while it is open
        // (a Finish box under it returning, a late tick) can end the test a second time.
        m_ended = true;
        m_timer1->stop();
        // Open Finish or warning boxes are closed first, so the time-up box stands alone over the
        // test.
        closeOpenBoxes();
        const QPointer<FrmSampletest> self(this);
        m_context.services.messageBoxes->tell(
            joinLines({QStringLiteral("Your time is up! "), QStringLiteral("You have not completed the test!")}),
            QStringLiteral("Warning - Times Up"), MsgIcon::Exclamation);
        // testEnded is emitted only if the window survived the time-up box.
        if (self)
            Q_EMIT testEnded();
    }
}

// Rejects every visible dialog parented to this window, and, while a box of ours is counted as
// open, the top modal dialog if it is not among them.
void FrmSampletest::closeOpenBoxes()
{
    // The test a box asks about is over: Finish or a warning still open closes with its
    // gentlest answer, so only the time-up box stands over the test.
    QList<QDialog*> boxes = findChildren<QDialog*>();
    // A box opened while another program was the active one stands over no window of
    // ours; it is the one on top of the modal boxes.
    if (m_boxesOpen > 0) {
        if (auto* top = qobject_cast<QDialog*>(QApplication::activeModalWidget()); top && !boxes.contains(top))
            boxes.append(top);
    }
    for (QDialog* box : boxes) {
        if (box->isVisible())
            box->reject();
    }
}

// Arrives through a queued call, so the test may have ended since the tick that asked for it.
void FrmSampletest::showTenMinuteWarning()
{
    if (m_ended)
        return;
    const QPointer<FrmSampletest> self(this);
    ++m_boxesOpen;
    m_context.services.messageBoxes->tell(
        joinLines({QStringLiteral("You have 10 mins remaining!"), QStringLiteral("Press OK to continue")}),
        QStringLiteral("Warning - 10 mins remaining"), MsgIcon::Exclamation);
    if (self)
        --m_boxesOpen;
}

// Same as the ten-minute warning, with the title and text the rule clock gives.
void FrmSampletest::showRulesWarning()
{
    if (m_ended)
        return;
    const QPointer<FrmSampletest> self(this);
    ++m_boxesOpen;
    m_context.services.messageBoxes->tell(m_rulesClock->warningText(), m_rulesClock->warningTitle(),
                                          MsgIcon::Exclamation);
    if (self)
        --m_boxesOpen;
}

// Sets only the accessible name; callers set the visible text. 9 minutes and 5 seconds left reads
// "Time remaining: 9 minutes 5 seconds".
void FrmSampletest::showClock()
{
    const int minutes = m_rulesClock ? m_rulesClock->minutesLeft() : m_clock.minutesLeft();
    const int seconds = m_rulesClock ? m_rulesClock->secondsLeft() : m_clock.secondsLeft();
    m_lbltmr->setAccessibleName(QStringLiteral("Time remaining: %1 minutes %2 seconds").arg(minutes).arg(seconds));
}

// Each box learns whether it is the current question and whether its question has an answer.
void FrmSampletest::showProgress()
{
    for (int i = 0; i < SessionState::TestLength; ++i)
        m_progress[i]->setState(i == m_curIndex, m_context.state.TestAnswers[i].Chosen != TestAnswer::NoAnswer);
}

// Focus goes to the chosen option, or to the first option when the question has no answer.
void FrmSampletest::focusOptions()
{
    const int chosen = m_context.state.TestAnswers[m_curIndex].Chosen;
    m_options[chosen >= 0 && chosen <= 2 ? chosen : 0]->setFocus();
}

// The timer can be missing when load() failed before starting it, so it is checked before
// stopping.
void FrmSampletest::endTest()
{
    m_ended = true;
    if (m_timer1)
        m_timer1->stop();
    Q_EMIT testEnded();
}

// `button` is 0 to 2 for an option and 3 for the question. With an audio row for the question
// index, the matching wave file in the home folder is played; without one the wave stays empty and
// the voice reads the text.
void FrmSampletest::readAloud(int button)
{
    const QuestionRecord& question = m_context.state.TestQuestions[m_curIndex];
    const int k = m_context.state.TestQuestionIndexes[std::size_t(m_curIndex)];
    const QString texts[] = {question.Answer1, question.Answer2, question.Answer3, question.Question};
    // Without the list of sound files (audio is not exactly "true") the voice reads the text.
    const bool indexed = m_context.tables.hasAudioRow(k);
    QString wave;
    if (indexed) {
        const AudioIndexRecord& row = m_context.tables.AudioIndex.at(k);
        const QString files[] = {row.Answer1Wav, row.Answer2Wav, row.Answer3Wav, row.QuestionWav};
        wave = HomeFolder(m_context.settings.home_path).wave(files[button]);
    }
    ::readAloud(m_context.services, m_context.settings, indexed, wave, texts[button]);
}

void FrmSampletest::showQuestionNumber()
{
    m_labelQuestion->setText(QStringLiteral("Question %1").arg(m_curIndex + 1));
}

// Only the exact value "false" hides the speaker buttons; any other setting shows them.
bool FrmSampletest::audioHidden() const
{
    return m_context.settings.audio == QLatin1String("false");
}

// Seconds used so far: the rule set's minutes less the time left, clamped at 0. A 45-minute rule
// with 12:30 left gives 2700 - 750 = 1950.
int FrmSampletest::secondsTaken() const
{
    const int left = m_rulesClock ? m_rulesClock->minutesLeft() * 60 + m_rulesClock->secondsLeft()
                                  : m_clock.minutesLeft() * 60 + m_clock.secondsLeft();
    return std::max(0, m_rules.minutes * 60 - left);
}

// A slot outside the test gives 0 seconds.
double FrmSampletest::answerSeconds(int testIndex) const
{
    return testIndex >= 0 && testIndex < SessionState::TestLength ? m_answerSeconds[std::size_t(testIndex)] : 0.0;
}

QColor FrmSampletest::progressColour(int index) const
{
    return m_progress.at(index)->colour();
}

// Changing window flags hides a visible widget, so a window that was showing is shown again.
void FrmSampletest::setCloseCommand(bool enable)
{
    // The title bar's close button goes where the window manager honours the hint;
    // closeEvent refuses a close request in any case.
    const bool wasVisible = isVisible();
    setWindowFlags((windowFlags() & ~Qt::WindowCloseButtonHint) | Qt::Window | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                   (enable ? Qt::WindowCloseButtonHint : Qt::WindowFlags()));
    if (wasVisible)
        show();
}

// Every close request is refused until the test has ended, by Finish or by time up.
void FrmSampletest::closeEvent(QCloseEvent* event)
{
    if (!m_ended) {
        event->ignore();
        return;
    }
    event->accept();
}
