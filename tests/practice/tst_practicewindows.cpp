/*
 * Drives the practice-question window and the dialogs it opens (answer feedback, explanation,
 * jump, result and word list) with simulated clicks, access keys, key presses and accessibility
 * actions. Each test compares what they show, play, speak and write to disk with expected values.
 * Each test builds a Practice fixture, which fills a temporary home with a generated question
 * bank, pictures and sounds, and then creates the Application over the fixture's fake services. A
 * modal dialog is handled by a callback registered with whenModalAppears before the action that
 * opens it, because that action does not return until the dialog closes. Message boxes go to a
 * fake that must first be told, through expect, which box comes and what to answer. After every
 * test, cleanup fails it if an access key did nothing or a window was left open.
 */
#include "app/Application.h"
#include "practice/AnswerOption.h"
#include "practice/FrmExplain.h"
#include "practice/FrmPracQuest.h"
#include "practice/FrmPracResult.h"
#include "practice/frmAns.h"
#include "practice/frmGoto.h"
#include "support/FakeServices.h"
#include "support/ModalWindows.h"
#include "support/OptionFocus.h"
#include "support/QuestionBank.h"
#include "support/ScopedFilePermissions.h"
#include "support/TempHome.h"
#include "support/TestMain.h"
#include "support/UserInput.h"
#include "support/WidgetLookup.h"
#include "session/StudyHistory.h"
#include "shell/ProgramStyle.h"
#include "support/WindowFixture.h"
#include "words/WordListWindow.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QKeySequence>
#include <QScrollArea>
#include <QScrollBar>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QHelpEvent>
#include <QToolTip>
#include <QToolButton>

using namespace testsupport;

namespace {

// Passed to the fake message boxes with the answer to give, for the box that appears on Next past
// the last question of a range and on the Result button.
const QString EndOfRange = QStringLiteral("Finish - Goto Result!");
// Differs from EndOfRange by one word. It is expected only for the box that the non-testable
// button raises while the window is in the testable mode.
const QString NonTestableEnd = QStringLiteral("Finished - Goto Result!");
// The hint flow's first question on a machine the test says has no reader: answering
// Cancel shows that the Hints buttons reached the booklet's hint flow.
const QString ReaderMissing = QStringLiteral("Warning - Adobe Acrobat Reader not found");
// Expected when the jump window refuses what was typed: zero, a negative number, a word or an
// empty field.
const QString InputError = QStringLiteral("Warning - Input Error!");

// Returns the file's bytes. An unopenable file gives a marker that no expected result equals, so
// the comparison fails and shows a readable value.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    // The marker is returned in place of an empty array, so a missing file fails the check and
    // cannot pass as an empty result.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Counts access keys that left their dialog open. cleanup reads and resets it after every test, so
// the failure is charged to the test that pressed the key.
int g_keysThatDidNothing = 0;

/// Presses an access key that must close the dialog. A key that does nothing would leave
/// it open for ever: it is then hidden and counted, so the test fails instead of hanging.
void leaveWithAccessKey(QWidget* dialog, Qt::Key key)
{
    // The QPointer turns null if the dialog is deleted as it closes, so the wait below treats
    // deletion and hiding alike.
    QPointer<QWidget> guard = dialog;
    userAccessKey(dialog, key);
    // qWaitFor keeps the event loop running for up to 5000 ms, which lets the delayed press of an
    // access key take effect before the dialog's state is read.
    if (!QTest::qWaitFor([&] { return !guard || !guard->isVisible(); }, 5000)) {
        ++g_keysThatDidNothing;
        // Hiding the dialog ends its modal loop, so the handler returns and the test reaches its
        // cleanup check instead of blocking.
        guard->hide();
    }
}

/// Problems a keyboard or screen-reader user meets in one window: a window not exposed
/// as a window or dialog, a focus stop without an accessible name, a button without an
/// access key, two controls on the same access key.
QStringList accessProblems(QWidget* window)
{
    QStringList problems;
    // The window itself must be announced as a Window or a Dialog. Any other role is reported with
    // its number.
    const QAccessible::Role role = QAccessible::queryAccessibleInterface(window)->role();
    if (role != QAccessible::Window && role != QAccessible::Dialog)
        problems << QStringLiteral("%1: role %2").arg(window->objectName()).arg(int(role));

    // Walks the focus chain from the window's first stop until it comes back round to the window,
    // or until the chain ends at null.
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        // Only controls a Tab can reach count: those with Tab focus, shown inside this window and
        // enabled.
        if (!(w->focusPolicy() & Qt::TabFocus) || !w->isVisibleTo(window) || !w->isEnabled())
            continue;
        // A reachable control whose accessible name is empty gives a screen reader nothing to
        // announce.
        if (QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
            problems << QStringLiteral("%1: focus stop %2 (%3) has no name")
                            .arg(window->objectName(), w->objectName(), QLatin1String(w->metaObject()->className()));
    }

    // Maps each access key, as one combined integer, to the object name of the last control that
    // claimed it. A third claimant is reported against the second, not the first.
    QHash<int, QString> keys;
    auto claim = [&](QWidget* control, const QString& caption) {
        // mnemonic reads the letter after '&' as an Alt shortcut: "&Next >" gives Alt+N and
        // "Re&sult" gives Alt+S. A caption with no '&' gives an empty sequence, and the lambda
        // returns false.
        const QKeySequence key = QKeySequence::mnemonic(caption);
        if (key.isEmpty())
            return false;
        // toCombined folds key and modifiers into one int, so the clash check compares whole
        // shortcuts.
        const int combined = key[0].toCombined();
        if (keys.contains(combined))
            problems << QStringLiteral("%1: %2 and %3 share %4")
                            .arg(window->objectName(), keys.value(combined), control->objectName(), key.toString());
        // The insert runs even after a clash, so the next clash on the same key names this
        // control.
        keys.insert(combined, control->objectName());
        return true;
    };
    // Only push buttons must have an access key. Other buttons and buddy labels below are only
    // checked against clashes.
    for (QPushButton* button : window->findChildren<QPushButton*>()) {
        if (button->isVisibleTo(window) && !claim(button, button->text()))
            problems << QStringLiteral("%1: button %2 (\"%3\") has no access key")
                            .arg(window->objectName(), button->objectName(), button->text());
    }
    // Round options and tool buttons join the clash check but may go without a key.
    for (QAbstractButton* other : window->findChildren<QAbstractButton*>()) {
        if (!qobject_cast<QPushButton*>(other) && other->isVisibleTo(window))
            claim(other, other->text());
    }
    for (QLabel* label : window->findChildren<QLabel*>()) {
        // A plain-text label shows '&' as a character, so only a label with a buddy whose text
        // format is not PlainText can claim a key.
        if (label->buddy() && label->isVisibleTo(window) && label->textFormat() != Qt::PlainText)
            claim(label, label->text());
    }
    return problems;
}

// The window's own focus widget, or null when nothing in it has focus.
// theExplanationOpensOnItsText checks for null before using it.
QWidget* focusedIn(QWidget* window)
{
    return window->focusWidget();
}

/// A home with three questions in each Part (twelve in all), the feedback pictures and
/// sounds, and the program's window owner around it.
// The whole program's windows over a window fixture's fakes and tables.
struct Practice : WindowFixture {
    // The temporary home that settings.home_path points at. It holds the pictures, sounds and
    // result file.
    TempHome home;
    // Created last in the constructor, once the tables and settings it is given are filled in.
    std::unique_ptr<Application> app;

    /// `valuesQuestions` adds an Australian values bank of that many questions behind
    /// the four Parts.
    explicit Practice(int perPart = 3, const QString& audio = QStringLiteral("true"), int valuesQuestions = 0)
    {
        // The shape callback gets each record with its Part and its position i inside the Part,
        // which is zero-based.
        QuestionBank bank;
        bank.parts({perPart, perPart, perPart, perPart})
            .shape([](QuestionRecord& q, int part, int i) {
                // Question numbers run from 1 across all Parts, so question 4 sits at index 3, the
                // first question of Part 2.
                const int n = q.QuestNo;
                q.Question = QStringLiteral("Question text %1?").arg(n);
                q.Answer1 = QStringLiteral("First %1").arg(n);
                q.Answer2 = QStringLiteral("Second %1").arg(n);
                // The second question of each Part has two options only.
                q.Answer3 = i == 1 ? (part % 2 ? QStringLiteral("N/A") : QStringLiteral("n/a"))
                                   : QStringLiteral("Third %1").arg(n);
                // CorrectAnswer is a zero-based option index. Question 1 (i 0) is right with
                // option 2, question 2 (i 1) with option 1 and question 3 (i 2) with option 0. The
                // first option, selected on showing, is therefore wrong for questions 1 and 2.
                q.CorrectAnswer = std::int16_t(i == 1 ? 1 : (i == 0 ? 2 : 0));
                // Question 4 gets page 14, which the explanation text quotes.
                q.PageNo = std::int16_t(10 + n);
                q.Explanation = QStringLiteral("Because of %1.").arg(n);
            })
            .withBookletRows([](const QuestionRecord& q) {
                // One booklet row per question, built from its number and page.
                return BookletIndexRecord{q.QuestNo, q.PageNo, q.QuestNo, std::int16_t(2 * q.QuestNo), 300, 40};
            });
        // The values questions form Part 5, after the four Parts, at indexes 12 and up when there
        // are three per Part.
        if (valuesQuestions > 0)
            bank.part(5, valuesQuestions);
        // Only the exact text "true" loads the sound list. "True" leaves it unloaded, and
        // readAloudFollowsTheAudioSetting expects the voice then.
        if (audio == QLatin1String("true"))
            bank.withAudioRows();
        tables = bank.tables();
        settings.home_path = home.path();
        settings.audio = audio;
        // The tick and cross pictures that the feedback window shows for right and wrong answers.
        home.write(QStringLiteral("greentick1.gif"), TinyGif);
        home.write(QStringLiteral("redcross1.gif"), TinyGif);
        // chimes.wav plays for a right answer and chord.wav for a wrong one. q2a1.wav is the only
        // read-aloud wave (question 2, first option), so every other read-aloud button falls back
        // to the voice.
        home.write(QStringLiteral("Audio/chimes.wav"), "RIFF");
        home.write(QStringLiteral("Audio/chord.wav"), "RIFF");
        home.write(QStringLiteral("Audio/q2a1.wav"), "RIFF");
        app = std::make_unique<Application>(fakes.services(), tables, settings, state);
    }

    // The flag picks the mode (0 for the testable range, 1 for the whole bank) and the number is
    // 1-based: open(1, 10) shows index 9.
    FrmPracQuest* open(int flag, int number)
    {
        app->openPractice(flag, number);
        return window();
    }

    // Returns the first practice window among the top-level widgets, or null once a close has
    // deleted it.
    FrmPracQuest* window() const
    {
        // The window is looked up afresh each time because the application, not the fixture,
        // creates it and may delete it.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* practice = qobject_cast<FrmPracQuest*>(top))
                return practice;
        return nullptr;
    }

    QWidget* menu() const { return app->mainMenu(); }
    // Indexed like the question table: entry 3 belongs to question 4.
    const PracticeAnswer& entry(int index) const { return state.PracticeAnswers.at(index); }
    QString shownQuestion() const { return labelText(window(), QStringLiteral("LblQuest")); }
    // Returns the zero-based index of the checked option among the three, or -1 when none is
    // checked.
    int checkedOption() const
    {
        for (int i = 0; i < 3; ++i)
            if (window()->findChild<QRadioButton*>(QStringLiteral("Option1_%1").arg(i))->isChecked())
                return i;
        return -1;
    }
    // A mouse click on the option, which records the choice like a learner's pick.
    void pick(int option) { userClick(window(), QStringLiteral("Option1_%1").arg(option)); }
    // The result file path that the tests expect in the home folder.
    QString resultFile() const { return home.filePath(QStringLiteral("prac_result131226.txt")); }
};

/// What a result window showed before it was closed.
struct ShownResult {
    // The totals as the result labels show them: right, wrong, percentage, and the saved-or-failed
    // line.
    QString right, wrong, percentage, saved;
    // Eight per-Part counts: right for Parts 1 to 4, then wrong for Parts 1 to 4.
    QStringList counts;
};

/// Reads the result window and leaves it with `button` (a button name, or "close").
void readResultAndLeave(ShownResult& shown, const QString& button)
{
    // Registered before the click that opens the result, since that click returns only after the
    // result window has closed.
    whenModalAppears<FrmPracResult>([&shown, button](FrmPracResult* result) {
        shown.right = labelText(result, QStringLiteral("Label1_0"));
        shown.wrong = labelText(result, QStringLiteral("Label1_1"));
        shown.percentage = labelText(result, QStringLiteral("Label1_2"));
        shown.saved = labelText(result, QStringLiteral("Lblsave"));
        // Labels 0 to 3 hold the right counts and 5 to 8 the wrong counts of Parts 1 to 4. Labels
        // 4 and 9 belong to the values Part and are read only by
        // valuesArePractisedAsATopicOfTheirOwn.
        for (int i : {0, 1, 2, 3, 5, 6, 7, 8})
            shown.counts << labelText(result, QStringLiteral("LblResult_%1").arg(i));
        // "close" leaves through the window's close box and no button. The tests then check where
        // the practice window stands.
        if (button == QLatin1String("close"))
            result->close();
        else
            userClick(result, button);
    });
}

} // namespace

class TestPracticeWindows : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        // Reads and resets the counter before comparing, because a failing QCOMPARE returns at
        // once and would otherwise leave the count for the next test.
        const int keysThatDidNothing = std::exchange(g_keysThatDidNothing, 0);
        QCOMPARE(keysThatDidNothing, 0);
        // Fails when a window is still shown, which is why every test hides the windows it opened.
        verifyNoWindowsLeft();
    }

    void controlsCarryTheirCaptionsTipsAndNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        // Each caption's '&' marks the access key. accessProblems depends on every button having
        // one, and on no two sharing one.
        QTest::newRow("topic 1") << "CmdTopic1" << "A&ustralia and its people" << "Testable section 1";
        QTest::newRow("topic 2") << "CmdTopic2" << "Australia's &democratic beliefs" << "Testable section 2";
        QTest::newRow("topic 3") << "CmdTopic3" << "&Government and the laws in Australia" << "Testable section 3";
        QTest::newRow("non-testable") << "CmdNonTest" << "N&on-testable Sections"
                                      << "Non-testable section - about Australia geography and history";
        // The tool tip is compared as the window sets it, letter for letter.
        QTest::newRow("answer") << "CmdCheckAns" << "&Answer" << "Check wether selected answer is correct";
        QTest::newRow("hints") << "CmdHints" << "H&ints"
                               << "Open and jump to the relevant highlighted sections in the official booklet";
        QTest::newRow("prev") << "CmdPrev" << "< &Prev" << "Previous question and multiple choice answers";
        QTest::newRow("next") << "CmdNext" << "&Next >" << "Next question and multiple choice answers";
        QTest::newRow("result") << "CmdResult" << "Re&sult"
                                << "Jump to the last question and display result when confirmed";
        QTest::newRow("return") << "CmdReturn" << "&Return Menu" << "Return to main menu display";
        QTest::newRow("exit") << "CmdExit" << "E&xit" << "Exit Program";
        // The read-aloud buttons have no caption, so their accessible name must come from the tool
        // tip.
        QTest::newRow("read question") << "CmdSnd1" << "" << "Play Audio Question";
        QTest::newRow("read option 1") << "CmdSnd2" << "" << "Play first audio answer";
        QTest::newRow("read option 2") << "CmdSnd3" << "" << "Play second audio answer";
        QTest::newRow("read option 3") << "CmdSnd4" << "" << "Play third audio answer";
        // The option captions are question 1's answers from the generated bank.
        QTest::newRow("option 1") << "Option1_0" << "First 1" << "Select answer 1";
        QTest::newRow("option 2") << "Option1_1" << "Second 1" << "Select answer 2";
        QTest::newRow("option 3") << "Option1_2" << "Third 1" << "Select answer 3";
    }

    void controlsCarryTheirCaptionsTipsAndNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        Practice practice;
        // Mode 0 at question 1, so all topic, navigation and read-aloud buttons are shown.
        FrmPracQuest* window = practice.open(0, 1);
        QCOMPARE(window->windowTitle(), QStringLiteral("TarVELO(TM) - Practice Question"));
        auto* control = child<QAbstractButton>(window, name);
        QVERIFY(control);
        // The control is checked as shown on screen, not just created, so a hidden button fails
        // here.
        QVERIFY(control->isVisible());
        QCOMPARE(control->text(), caption);
        QCOMPARE(control->toolTip(), tooltip);
        // A screen reader announces the caption, or the tool tip where there is none.
        QCOMPARE(control->accessibleName(), caption.isEmpty() ? tooltip : QString(caption).remove(QLatin1Char('&')));
        QCOMPARE(labelText(window, QStringLiteral("LblHeader")), QStringLiteral("Practice Question"));
        QCOMPARE(child<QLabel>(window, QStringLiteral("LblQuest"))->toolTip(),
                 QStringLiteral("Click HERE to jump to other question!"));
        QCOMPARE(child<QLabel>(window, QStringLiteral("Label4"))->toolTip(),
                 QStringLiteral("Practice Questions from Citizenship test booklet"));
        window->hide();
    }

    void menuOpensTheWindowSizedForTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("window");
        // At 800 x 600 the window takes 99 % by 90 %: 792 x 540. At 1024 x 768 it takes 80 % by 70
        // %, 819.2 and 537.6 rounded to 819 x 538. The same shares give 1536 x 756 at 1920 x 1080.
        QTest::newRow("800 x 600: 99 % by 90 %") << QSize(800, 600) << QSize(792, 540);
        QTest::newRow("1024 x 768: 80 % by 70 %") << QSize(1024, 768) << QSize(819, 538);
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QSize(1536, 756);
    }

    void menuOpensTheWindowSizedForTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, window);
        Practice practice;
        // Set before the menu and window are shown, so the window sizes itself from this screen.
        practice.fakes.screen->size = screen;
        practice.app->showMainMenu();
        FrmPracQuest* practiceWindow = practice.open(0, 1);
        // The practice window replaces the menu: the menu is hidden while it shows.
        QVERIFY(practiceWindow->isVisible());
        QVERIFY(!practice.menu()->isVisible());
        QCOMPARE(practiceWindow->size(), window);
        // Asking for another size gives the same size back.
        practiceWindow->resize(window.width() - 100, window.height() - 50);
        // The earlier resize to 100 by 50 less is refused, and the size stays fixed.
        QCOMPARE(practiceWindow->size(), window);
        // The controls follow: the Next button keeps its distance from the right and bottom.
        QWidget* next = child<QWidget>(practiceWindow, QStringLiteral("CmdNext"));
        // 17 px from the right and 21 px from the bottom, the margins at 800 x 600. The same
        // margins must hold on every screen row.
        QCOMPARE(window.width() - next->geometry().right(), 800 - 783);
        QCOMPARE(window.height() - next->geometry().bottom(), 540 - 519);

        QCOMPARE(practice.shownQuestion(), QStringLiteral("Question 1"));
        QCOMPARE(labelText(practiceWindow, QStringLiteral("Label4")), QStringLiteral("Question text 1?"));
        QCOMPARE(labelText(practiceWindow, QStringLiteral("LblSubHeader")), PartTitles::Part1);
        // The answer table covers the whole question table; the first question counts
        // with its first option as soon as it is shown.
        QCOMPARE(practice.state.PracticeAnswers.size(), practice.tables.Questions.size() + 1);
        // Question 1 shows with option 0 checked. Its entry is already stored as Part 1, choice 0,
        // not correct, because its right option is 2.
        QCOMPARE(practice.checkedOption(), 0);
        QCOMPARE(practice.entry(0).Part, std::int16_t(1));
        QCOMPARE(practice.entry(0).Chosen, std::int16_t(0));
        QCOMPARE(practice.entry(0).Correct, std::int16_t(0));
        practiceWindow->hide();
    }

    void aTopicRunsWithRightAndWrongAnswers()
    {
        Practice practice;
        // The whole-bank mode at question 10, which is index 9, the first non-testable question.
        FrmPracQuest* window = practice.open(1, 10); // whole bank, at the first non-testable question
        // Topic 2 switches to the testable mode at index 3, the first question of Part 2, three
        // Parts of three in.
        userClick(window, QStringLiteral("CmdTopic2")); // back to the testable mode, first question of Part 2
        QCOMPARE(window->get_mode(), std::int16_t(0));
        QCOMPARE(window->Get_index(), std::int16_t(3));
        QCOMPARE(labelText(window, QStringLiteral("LblSubHeader")), PartTitles::Part2);

        // Question 4 has its third option right: the first one, selected on showing, is wrong.
        QString verdict, explanation;
        // Set inside the feedback handler to show that the cross picture, not an empty pixmap,
        // appeared for the wrong answer.
        bool crossShown = false;
        // The handlers nest. The feedback's handler registers the explanation's before clicking
        // Command1, which opens the explanation on top of the feedback.
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            verdict = labelText(feedback, QStringLiteral("Label1"));
            crossShown = !child<QLabel>(feedback, QStringLiteral("Picture1"))->pixmap().isNull();
            QCOMPARE(feedback->windowTitle(), QStringLiteral("TarVELO(TM) - Answers"));
            whenModalAppears<FrmExplain>([&](FrmExplain* explain) {
                explanation = labelText(explain, QStringLiteral("Label1"));
                QCOMPARE(explain->windowTitle(), QStringLiteral("TarVELO(TM) - Explanation "));
                // Queued before Command1 in the explanation, because that click raises the box at
                // once. Cancel ends the hint flow there.
                practice.fakes.messageBoxes->expect(ReaderMissing, MsgAnswer::Cancel);
                userClick(explain, QStringLiteral("Command1"));
                userClick(explain, QStringLiteral("CmdExit"));
            });
            userClick(feedback, QStringLiteral("Command1"));
        });
        // Question 4's first option is still selected from showing, so this check is the wrong
        // answer.
        userClick(window, QStringLiteral("CmdCheckAns"));
        QCOMPARE(verdict, QStringLiteral("Answer is INCORRECT!"));
        QVERIFY(crossShown);
        QCOMPARE(explanation, QStringLiteral("Your answer was INCORRECT! Because of 4. Further information and "
                                             "explanation can be found in page 14 of the official booklet."));
        // A wrong answer plays only the chord wave, from the home folder.
        QCOMPARE(practice.fakes.sound->played, QStringList{practice.home.filePath(QStringLiteral("Audio/chord.wav"))});
        QCOMPARE(window->Get_index(), std::int16_t(3)); // a wrong answer stays
        // The first answered box is the one the explanation's Command1 raised, and its text is
        // compared whole.
        QCOMPARE(practice.fakes.messageBoxes->answered().at(0).request.text,
                 QStringLiteral("Acrobat Reader not found! \r\nPress OK to install Adobe Acrobat Reader from this program!"));

        // Question 4 is right with option 2, so the stored entry becomes choice 2, correct 1, in
        // Part 2.
        practice.pick(2);
        QCOMPARE(practice.entry(3).Chosen, std::int16_t(2));
        QCOMPARE(practice.entry(3).Correct, std::int16_t(1));
        QCOMPARE(practice.entry(3).Part, std::int16_t(2));
        // After a mouse pick the test expects the focus on Next.
        QCOMPARE(window->focusWidget(), child<QWidget>(window, QStringLiteral("CmdNext")));
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            verdict = labelText(feedback, QStringLiteral("Label1"));
            // cmdBack leaves the feedback without the explanation.
            userClick(feedback, QStringLiteral("cmdBack"));
        });
        userClick(window, QStringLiteral("CmdCheckAns"));
        QCOMPARE(verdict, QStringLiteral("Answer is CORRECT!"));
        QCOMPARE(practice.fakes.sound->played.last(), practice.home.filePath(QStringLiteral("Audio/chimes.wav")));
        // After a right answer the window itself moves to index 4, question 5.
        QCOMPARE(window->Get_index(), std::int16_t(4)); // a right answer moves on by itself

        // Question 5 has two options: the third and its read-aloud button are hidden.
        QVERIFY(!child<QWidget>(window, QStringLiteral("Option1_2"))->isVisible());
        // Index 4 is Part 2's second question, marked "n/a", so its third option and that option's
        // read-aloud button are hidden.
        QVERIFY(!child<QWidget>(window, QStringLiteral("CmdSnd4"))->isVisible());
        // Question 5 shows with its first option, which is wrong, since option 1 is right.
        QCOMPARE(practice.entry(4).Correct, std::int16_t(0));
        practice.pick(1);
        QCOMPARE(practice.entry(4).Correct, std::int16_t(1));
        userClick(window, QStringLiteral("CmdNext"));
        // Question 6 has three options again, so the third comes back.
        QVERIFY(child<QWidget>(window, QStringLiteral("Option1_2"))->isVisible());
        userClick(window, QStringLiteral("CmdPrev"));
        // Back on question 5, the stored choice 1 is shown checked, not the default first option.
        QCOMPARE(practice.checkedOption(), 1); // the pick is remembered
        window->hide();
    }

    void endOfRangeAsksBeforeTheResult_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<int>("indexAfter");
        // Index 8 is the last testable question and 11 the last of the whole bank. After Yes, the
        // testable mode restarts at 0 and the whole bank at 9, the first non-testable question.
        QTest::newRow("testable, No stays") << 0 << false << 8;
        QTest::newRow("testable, Yes starts again at question 1") << 0 << true << 0;
        QTest::newRow("whole bank, No stays") << 1 << false << 11;
        QTest::newRow("whole bank, Yes goes to the first non-testable") << 1 << true << 9;
    }

    void endOfRangeAsksBeforeTheResult()
    {
        QFETCH(int, mode);
        QFETCH(bool, yes);
        QFETCH(int, indexAfter);
        Practice practice;
        FrmPracQuest* window = practice.open(mode, 1);
        // The last index of the range in this mode.
        const int last = mode == 0 ? 8 : 11;
        // The index is placed one past the range's end before Next. The rows expect No to leave
        // the window at the last question itself.
        window->set_index(std::int16_t(last + 1));
        window->refresh();
        // Queued before the click, since Next raises the box at once.
        practice.fakes.messageBoxes->expect(EndOfRange, yes ? MsgAnswer::Yes : MsgAnswer::No);
        ShownResult shown;
        if (yes)
            readResultAndLeave(shown, QStringLiteral("Command1")); // Repeat
        userClick(window, QStringLiteral("CmdNext"));
        const MessageBoxRequest& box = practice.fakes.messageBoxes->answered().at(0).request;
        QCOMPARE(box.text, QStringLiteral("You have finish practice question. \r\nDo you want to see the results and "
                                          "start again?\r\nClick YES to see result and NO to continue with the "
                                          "practice question."));
        QCOMPARE(box.buttons, MsgButtons::YesNo);
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        // No is the default, so Enter on the box keeps the learner practising.
        QCOMPARE(box.defaultButton, std::optional<MsgAnswer>(MsgAnswer::No));
        QCOMPARE(int(window->Get_index()), indexAfter);
        QCOMPARE(int(window->get_mode()), mode);
        // The result window appears only after Yes, so its right count is read only then.
        QCOMPARE(!shown.right.isEmpty(), yes);
        if (yes) {
            // The answers were cleared; only the question now on display counts.
            const auto answered = std::count_if(practice.state.PracticeAnswers.cbegin(),
                                                practice.state.PracticeAnswers.cend(),
                                                [](const PracticeAnswer& a) { return a.Part != 0; });
            // After the restart, only the question now on display has a stored entry with a Part
            // set.
            QCOMPARE(answered, 1);
            // The restart shows that question with its first option, as on a first showing.
            QCOMPARE(practice.checkedOption(), 0);
        }
        // The Result button brings the same question at once, from any question.
        window->set_index(2);
        // From index 2 the Result button raises the same end-of-range box. No leaves the window at
        // the last question of the range.
        practice.fakes.messageBoxes->expect(EndOfRange, MsgAnswer::No);
        userClick(window, QStringLiteral("CmdResult"));
        QCOMPARE(window->Get_index(), std::int16_t(last));
        window->hide();
    }

    void nonTestableButtonOffersThreeWays_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("indexAfter");
        QTest::addColumn<int>("modeAfter");
        // Yes shows the result and restarts at 0 in the testable mode. No switches to the
        // whole-bank mode at index 9. Cancel stays at question 5, index 4.
        QTest::newRow("Yes: result, then question 1") << int(MsgAnswer::Yes) << 0 << 0;
        QTest::newRow("No: the non-testable section") << int(MsgAnswer::No) << 9 << 1;
        QTest::newRow("Cancel: stay") << int(MsgAnswer::Cancel) << 4 << 0;
    }

    void nonTestableButtonOffersThreeWays()
    {
        QFETCH(int, answer);
        QFETCH(int, indexAfter);
        QFETCH(int, modeAfter);
        Practice practice;
        // Question 5 is shown, with its wrong first option counted.
        FrmPracQuest* window = practice.open(0, 5);
        practice.fakes.messageBoxes->expect(NonTestableEnd, MsgAnswer(answer));
        ShownResult shown;
        if (MsgAnswer(answer) == MsgAnswer::Yes)
            readResultAndLeave(shown, QStringLiteral("close"));
        userClick(window, QStringLiteral("CmdNonTest"));
        const MessageBoxRequest& box = practice.fakes.messageBoxes->answered().at(0).request;
        // The box offers three choices, and the text names all three.
        QCOMPARE(box.text, QStringLiteral("You have finished the practice questions for testable section. \r\n1) Click "
                                          "YES to see the results and start again.\r\n2) Click NO to continue with "
                                          "Non-testable section.\r\n3) Click CANCEL to remain at this question."));
        QCOMPARE(box.buttons, MsgButtons::YesNoCancel);
        QCOMPARE(box.defaultButton, std::optional<MsgAnswer>(MsgAnswer::No));
        QCOMPARE(int(window->Get_index()), indexAfter);
        QCOMPARE(int(window->get_mode()), modeAfter);
        // Only question 5 was shown, with its wrong first option, so a shown result reports 0
        // right. Without Yes, no result was read.
        QCOMPARE(shown.right, MsgAnswer(answer) == MsgAnswer::Yes ? QStringLiteral("0") : QString());

        // In the whole-bank mode the button goes straight to the non-testable section.
        window->set_flag(1);
        // In the whole-bank mode no box is queued: the button goes straight to index 9.
        window->set_index(2);
        userClick(window, QStringLiteral("CmdNonTest"));
        QCOMPARE(window->Get_index(), std::int16_t(9));
        window->hide();
    }

    void valuesArePractisedAsATopicOfTheirOwn()
    {
        {
            Practice withoutValues;
            FrmPracQuest* window = withoutValues.open(0, 1);
            // Without a values Part, the values button stays hidden.
            QVERIFY(!child<QWidget>(window, QStringLiteral("CmdValues"))->isVisible());
            window->hide();
        }
        Practice practice(3, QStringLiteral("true"), 3); // values questions at indexes 12 to 14
        FrmPracQuest* window = practice.open(0, 1);      // question 1 shown: its first option is wrong
        QWidget* values = child<QWidget>(window, QStringLiteral("CmdValues"));
        QVERIFY(values->isVisible());
        // Alt+V presses the values button. The press comes after a short flash, hence the QTRY
        // below.
        userAccessKey(window, Qt::Key_V);
        QTRY_COMPARE(int(window->get_mode()), 2);
        // Mode 2 starts at index 12, the first values question, whose entry is then stored under
        // Part 5.
        QCOMPARE(int(window->Get_index()), 12);
        QCOMPARE(labelText(window, QStringLiteral("LblSubHeader")), PartTitles::Part5);
        QCOMPARE(practice.entry(12).Part, std::int16_t(5));
        userClick(window, QStringLiteral("CmdPrev"));
        // Prev does not leave the values range to go back into Part 4.
        QCOMPARE(int(window->Get_index()), 12); // going back stops at the first values question

        // Question 13: right with its third option; 14 shows a wrong first option; 15 a right one.
        practice.pick(2);
        // The two Nexts pass index 13 (question 14, first option wrong) to index 14 (question 15,
        // first option right).
        userClick(window, QStringLiteral("CmdNext"));
        userClick(window, QStringLiteral("CmdNext"));
        QCOMPARE(int(window->Get_index()), 14);
        // Next past the last values question raises the end-of-range box, and Yes shows the
        // result.
        practice.fakes.messageBoxes->expect(EndOfRange, MsgAnswer::Yes);
        QStringList rows;
        whenModalAppears<FrmPracResult>([&rows](FrmPracResult* result) {
            rows << labelText(result, QStringLiteral("Label12")) << labelText(result, QStringLiteral("LblResult_4"))
                 << labelText(result, QStringLiteral("LblResult_9")) << labelText(result, QStringLiteral("Label1_0"))
                 << labelText(result, QStringLiteral("Label1_1"));
            userClick(result, QStringLiteral("Command1"));
        });
        userClick(window, QStringLiteral("CmdNext"));
        // The values row shows 2 right and 1 wrong. The totals also count question 1's wrong first
        // option from opening, giving 2 right and 2 wrong.
        QCOMPARE(rows, (QStringList{QStringLiteral("Australian values"), "2", "1", "2", "2"}));
        // One CRLF line per total, then one line per Part from 1 to 5. Each Correct figure runs
        // straight into the word Incorrect with no separator.
        QCOMPARE(readFile(practice.resultFile()),
                 QByteArray("Practice test on 13/12/26\r\nCorrect =  2 \r\nIncorrect =  2 \r\nPercentage = 50%\r\n"
                            "Section1Correct = 0Incorrect = 1\r\nSection2Correct = 0Incorrect = 0\r\n"
                            "Section3Correct = 0Incorrect = 0\r\nSection4Correct = 0Incorrect = 0\r\n"
                            "Section5Correct = 2Incorrect = 1\r\n"));
        // Starting again starts at the first values question.
        QCOMPARE(int(window->Get_index()), 12);
        // After the restart the window stays in the values mode.
        QCOMPARE(int(window->get_mode()), 2);

        // From the values the non-testable button goes to the non-testable section, and a
        // screen reader's press brings the values back.
        userClick(window, QStringLiteral("CmdNonTest"));
        // From the values mode the non-testable button raises no box. It goes to the whole-bank
        // mode at index 9.
        QCOMPARE(int(window->get_mode()), 1);
        QCOMPARE(int(window->Get_index()), 9);
        // A screen reader's Press on the same values button returns to index 12. QTRY waits for
        // the delayed press.
        userAccessibleAction(values, QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(int(window->Get_index()), 12);
        window->hide();

        // A study list has no ranges: the values topic goes with the others.
        practice.app->openStudyList(StudyMode::Mistakes, {12, 1});
        // The study list opens a practice window, which practice.window() finds among the
        // top-level widgets.
        QVERIFY(practice.window()->isVisible());
        // In a study list the values and topic buttons are hidden, and the topics run together.
        QVERIFY(!values->isVisible());
        QVERIFY(!child<QWidget>(window, QStringLiteral("CmdTopic1"))->isVisible());
        practice.window()->hide();
    }

    void prevStopsAtTheFirstQuestionOnly()
    {
        Practice practice;
        FrmPracQuest* window = practice.open(0, 1);
        // At index 0, Prev neither moves nor wraps round.
        userClick(window, QStringLiteral("CmdPrev"));
        QCOMPARE(window->Get_index(), std::int16_t(0));
        QCOMPARE(practice.shownQuestion(), QStringLiteral("Question 1"));
        // Opened at the first non-testable question, it walks back into Part 3.
        window->hide();
        // open returns the hidden window shown again, as returnHidesAndCloseUnloads checks, so the
        // window pointer is still good.
        practice.open(1, 10);
        userClick(window, QStringLiteral("CmdPrev"));
        // From index 9, Prev crosses back into Part 3 at index 8.
        QCOMPARE(window->Get_index(), std::int16_t(8));
        QCOMPARE(labelText(window, QStringLiteral("LblSubHeader")), PartTitles::Part3);
        window->hide();
    }

    void jumpGoesToTheNumberTyped_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("indexAfter"); // -1: refused
        // The typed number is 1-based. Numbers beyond the range clamp to its last index: 8 in the
        // testable mode, 11 in the whole bank.
        QTest::newRow("12 in the whole bank") << 1 << "12" << 11;
        QTest::newRow("1") << 0 << "1" << 0;
        QTest::newRow("blanks around") << 0 << " 7 " << 6;
        // Halves round to the even number: 2.5 goes to question 2 (index 1) and 3.5 to question 4
        // (index 3).
        QTest::newRow("2.5 to 2") << 0 << "2.5" << 1;
        QTest::newRow("3.5 to 4") << 0 << "3.5" << 3;
        QTest::newRow("last testable") << 0 << "9" << 8;
        QTest::newRow("beyond the testable section") << 0 << "99" << 8;
        QTest::newRow("beyond the bank") << 1 << "99" << 11;
        // Question 8 lies in Part 3, inside the testable range, so the mode stays 0.
        QTest::newRow("into Part 3 keeps the mode") << 0 << "8" << 7;
        // An indexAfter of -1 marks refused input. The window is then expected to stay at index 4,
        // where it was opened.
        QTest::newRow("zero") << 0 << "0" << -1;
        QTest::newRow("negative") << 0 << "-3" << -1;
        QTest::newRow("word") << 0 << "ten" << -1;
        QTest::newRow("empty") << 0 << "" << -1;
    }

    void jumpGoesToTheNumberTyped()
    {
        QFETCH(int, mode);
        QFETCH(QString, typed);
        QFETCH(int, indexAfter);
        Practice practice;
        // Opened at question 5, so the jump field first offers "5" and a refusal leaves index 4.
        FrmPracQuest* window = practice.open(mode, 5);
        QString offered, afterRefusal;
        whenModalAppears<frmGoto>([&](frmGoto* jump) {
            QCOMPARE(jump->windowTitle(), QStringLiteral("TarVELO(TM) - Jump Question"));
            auto* text1 = child<QLineEdit>(jump, QStringLiteral("Text1"));
            offered = text1->text();
            // The offered number is cleared first, so the field holds only the typed text.
            text1->clear();
            QTest::keyClicks(text1, typed);
            // The input box is queued before Return, which raises it at once.
            if (indexAfter < 0)
                practice.fakes.messageBoxes->expect(InputError, MsgAnswer::Ok);
            // Return acts as the jump window's button.
            QTest::keyClick(text1, Qt::Key_Return); // Enter jumps, as the button does
            if (indexAfter < 0) {
                // After the refusal, the field is expected to hold "5" again.
                afterRefusal = text1->text();
                // A refusal leaves the jump window open, so the handler closes it to end its modal
                // loop.
                jump->close(); // the close box leaves the practice where it was
            }
        });
        // The question label opens the jump window.
        userClick(child<QWidget>(window, QStringLiteral("LblQuest")));
        QCOMPARE(offered, QStringLiteral("5"));
        // A refused or closed jump leaves the window at index 4, in the mode it had.
        QCOMPARE(int(window->Get_index()), indexAfter < 0 ? 4 : indexAfter);
        QCOMPARE(int(window->get_mode()), mode);
        if (indexAfter < 0) {
            QCOMPARE(afterRefusal, QStringLiteral("5"));
            const MessageBoxRequest& box = practice.fakes.messageBoxes->answered().at(0).request;
            QCOMPARE(box.text, QStringLiteral("Please insert a number greater than 0!"));
            // The refusal box has OK and Cancel buttons, and the fake answers OK.
            QCOMPARE(box.buttons, MsgButtons::OkCancel);
            QCOMPARE(box.icon, MsgIcon::Exclamation);
        }
        window->hide();
    }

    void jumpTakesFourCharactersAtMost()
    {
        Practice practice;
        FrmPracQuest* window = practice.open(0, 1);
        QString typed;
        whenModalAppears<frmGoto>([&](frmGoto* jump) {
            auto* text1 = child<QLineEdit>(jump, QStringLiteral("Text1"));
            text1->clear();
            // Five digits are typed, but the field keeps at most four.
            QTest::keyClicks(text1, QStringLiteral("12345"));
            typed = text1->text();
            jump->close();
        });
        userClick(child<QWidget>(window, QStringLiteral("LblQuest")));
        QCOMPARE(typed, QStringLiteral("1234"));
        window->hide();
    }

    void questionLabelLightsUpUnderTheMouse()
    {
        Practice practice;
        FrmPracQuest* window = practice.open(0, 1);
        QWidget* label = child<QWidget>(window, QStringLiteral("LblQuest"));
        // The question label uses the pointing-hand cursor of a link.
        QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        // The "hot" property marks the label as lit up. It is false until the mouse is over it.
        QVERIFY(!label->property("hot").toBool());
        QTest::mouseMove(label);
        // QTRY because the enter event is handled from the event queue.
        QTRY_VERIFY(label->property("hot").toBool());
        // Five pixels from the right edge, halfway down, is a point away from the label, so the
        // light goes out.
        QTest::mouseMove(window, QPoint(window->width() - 5, window->height() / 2));
        QTRY_VERIFY(!label->property("hot").toBool());
        window->hide();
    }

    void resultFileIsWrittenByteForByte_data()
    {
        QTest::addColumn<int>("right");
        QTest::addColumn<QString>("percentage");
        // Halves round to the even number: 12.5 becomes 12, 37.5 becomes 38 and 62.5 becomes 62.
        QTest::newRow("1 of 8 is 12.5: 12") << 1 << "12";
        QTest::newRow("3 of 8 is 37.5: 38") << 3 << "38";
        QTest::newRow("5 of 8 is 62.5: 62") << 5 << "62";
    }

    void resultFileIsWrittenByteForByte()
    {
        QFETCH(int, right);
        QFETCH(QString, percentage);
        Practice practice;
        // The whole-bank mode, so the Result button jumps to index 11, past the Part 4 answers
        // filled in below.
        FrmPracQuest* window = practice.open(1, 1);
        // Eight answered questions: indexes 0 to 5 (Parts 1 and 2) and 9 and 10 (Part 4).
        auto& answers = practice.state.PracticeAnswers;
        // Every stored answer is cleared first, so only the eight written below count.
        std::fill(answers.begin(), answers.end(), PracticeAnswer{});
        const int answered[] = {0, 1, 2, 3, 4, 5, 9, 10};
        for (int n = 0; n < 8; ++n) {
            // Indexes 0 to 2 belong to Part 1, 3 to 5 to Part 2, and 9 and 10 to Part 4. Nothing
            // from Part 3 is answered.
            const int index = answered[n];
            const std::int16_t correct = practice.tables.Questions.at(index).CorrectAnswer;
            const bool isRight = n < right;
            // The first `right` entries get the right option. The others get (correct + 1) % 2,
            // which never equals it: 2 gives 1, 1 gives 0 and 0 gives 1. With right at 3, indexes
            // 0 to 2 are right and the other five wrong.
            answers[index] = {std::int16_t(isRight ? correct : (correct + 1) % 2), std::int16_t(isRight ? 1 : 0),
                              std::int16_t(index < 3 ? 1 : index < 6 ? 2 : 4)};
        }
        practice.fakes.messageBoxes->expect(EndOfRange, MsgAnswer::Yes);
        // The window comes back to the front as the question closes: that must not count
        // the last question, which was never shown.
        practice.fakes.messageBoxes->whileShown = [window](const MessageBoxRequest&) {
            // Sends the activation while the box is up, as the window would receive it on coming
            // back to the front.
            QEvent activate(QEvent::WindowActivate);
            QApplication::sendEvent(window, &activate);
        };
        ShownResult shown;
        readResultAndLeave(shown, QStringLiteral("Command1"));
        // Result asks with the end-of-range box, Yes shows the result, and readResultAndLeave
        // presses Repeat.
        userClick(window, QStringLiteral("CmdResult"));
        // Cleared so later boxes do not send the activation again.
        practice.fakes.messageBoxes->whileShown = nullptr;

        QCOMPARE(shown.right, QString::number(right));
        QCOMPARE(shown.wrong, QString::number(8 - right));
        // The percentage label carries a % sign after the number from the data row.
        QCOMPARE(shown.percentage, percentage + QLatin1Char('%'));
        QCOMPARE(shown.saved, QStringLiteral("Results are saved in \"%1\"").arg(practice.resultFile()));
        // Per Part: right answers go to the first three questions, then on.
        const int part1Right = std::min(right, 3);
        // With right at 5: Part 1 gets 3 right, Part 2 gets 2 and Part 4 gets 0. The wrong counts
        // are then 0, 1 and 2.
        const int part2Right = std::min(std::max(right - 3, 0), 3);
        const int part4Right = std::max(right - 6, 0);
        // Part 3 shows 0 in both lists, since none of its entries was filled.
        QCOMPARE(shown.counts, (QStringList{QString::number(part1Right), QString::number(part2Right), "0",
                                            QString::number(part4Right), QString::number(3 - part1Right),
                                            QString::number(3 - part2Right), "0", QString::number(2 - part4Right)}));
        // Each arg call fills the lowest placeholder left, %1 to %9 in order. The % after %3 is
        // followed by no digit and stays a literal sign.
        const QByteArray expected = QStringLiteral("Practice test on 13/12/26\r\n"
                                                   "Correct =  %1 \r\n"
                                                   "Incorrect =  %2 \r\n"
                                                   "Percentage = %3%\r\n"
                                                   "Section1Correct = %4Incorrect = %5\r\n"
                                                   "Section2Correct = %6Incorrect = %7\r\n"
                                                   "Section3Correct = 0Incorrect = 0\r\n"
                                                   "Section4Correct = %8Incorrect = %9\r\n")
                                        .arg(right)
                                        .arg(8 - right)
                                        .arg(percentage)
                                        .arg(part1Right)
                                        .arg(3 - part1Right)
                                        .arg(part2Right)
                                        .arg(3 - part2Right)
                                        .arg(part4Right)
                                        .arg(2 - part4Right)
                                        .toLatin1();
        QCOMPARE(readFile(practice.resultFile()), expected);

        // A second result on the same day replaces the first; nothing is answered
        // since the clear except the question on display.
        practice.fakes.messageBoxes->expect(EndOfRange, MsgAnswer::Yes);
        // Yes in the whole-bank mode restarted at index 9. That Part 4 question shows its wrong
        // first option, so the new file holds one Incorrect in Section 4 and replaces the earlier
        // content.
        readResultAndLeave(shown, QStringLiteral("Command1"));
        userClick(window, QStringLiteral("CmdResult"));
        QCOMPARE(readFile(practice.resultFile()),
                 QByteArray("Practice test on 13/12/26\r\nCorrect =  0 \r\nIncorrect =  1 \r\nPercentage = 0%\r\n"
                            "Section1Correct = 0Incorrect = 0\r\nSection2Correct = 0Incorrect = 0\r\n"
                            "Section3Correct = 0Incorrect = 0\r\nSection4Correct = 0Incorrect = 1\r\n"));
        window->hide();
    }

    void resultThatCannotBeSavedSaysSo()
    {
        Practice practice;
        FrmPracQuest* window = practice.open(0, 1);
        // Read and execute only, so the home can be listed but no new file can be written into it.
        QFile::setPermissions(practice.home.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        ScopedFilePermissionsApply permissionsApply;
        // On a platform that does not enforce these permissions the write would succeed, so the
        // test is skipped there.
        if (!permissionsApply.applies())
            QSKIP("file permissions cannot be made to count here");
        practice.fakes.messageBoxes->expect(EndOfRange, MsgAnswer::Yes);
        ShownResult shown;
        readResultAndLeave(shown, QStringLiteral("Command1"));
        userClick(window, QStringLiteral("CmdResult"));
        // Write permission is restored before any check, because a failing QCOMPARE returns at
        // once and would leave the home read-only.
        QFile::setPermissions(practice.home.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                       | QFileDevice::ExeOwner);
        QCOMPARE(shown.right, QStringLiteral("0"));
        // Only question 1 was shown, with its wrong first option, so the result shows 0 right and
        // 1 wrong.
        QCOMPARE(shown.wrong, QStringLiteral("1"));
        QVERIFY2(shown.saved.startsWith(QStringLiteral("The result could not be saved in \"%1\": ")
                                            .arg(practice.resultFile())),
                 qPrintable(shown.saved));
        // "ermission" matches the failure reason whether it begins with a capital or not.
        QVERIFY2(shown.saved.contains(QStringLiteral("ermission")), qPrintable(shown.saved));
        // A failed save leaves no result file behind.
        QVERIFY(!QFile::exists(practice.resultFile()));
        window->hide();
    }

    void resultLeadsBackToTheMenuOrEnds()
    {
        // 300 per Part gives 1200 questions.
        Practice practice(300); // 1200 questions: more than the old fixed 1000 answer entries
        practice.app->showMainMenu();
        FrmPracQuest* window = practice.open(0, 1);
        // Question 1 is right with option 2, so there is a stored answer for the clear to remove.
        practice.pick(2);
        practice.fakes.messageBoxes->expect(EndOfRange, MsgAnswer::Yes);
        // Both boxes are queued in the order they come: the end-of-range box, then the exit box
        // from the result's Command3.
        practice.fakes.messageBoxes->expect(QStringLiteral("Exit Program"), MsgAnswer::No);
        bool stayedOpen = false;
        whenModalAppears<FrmPracResult>([&](FrmPracResult* result) {
            QCOMPARE(result->windowTitle(), QStringLiteral("TarVELO (TM) - Summary Result of Practice Question "));
            // Command3 asks about exit. The No queued above keeps the result window open, which
            // stayedOpen records.
            userClick(result, QStringLiteral("Command3"));
            stayedOpen = result->isVisible();
            // Command2 leads back to the main menu.
            userClick(result, QStringLiteral("Command2"));
        });
        userClick(window, QStringLiteral("CmdResult"));
        QVERIFY(stayedOpen);
        QVERIFY(!window->isVisible());
        QVERIFY(practice.menu()->isVisible());
        // The answer table follows the bank's size.
        QCOMPARE(practice.state.PracticeAnswers.size(), 1202);
        // Going back to the menu cleared the stored answers, so the first entry's choice is 0
        // again.
        QCOMPARE(practice.entry(0).Chosen, std::int16_t(0)); // cleared

        // Exit from the result: the answers stay as they are, the program ends.
        practice.open(0, 1);
        practice.pick(2);
        practice.fakes.messageBoxes->expect(EndOfRange, MsgAnswer::Yes);
        // This time Yes to the exit box ends the program through the fake, which records exit code
        // 0.
        practice.fakes.messageBoxes->expect(QStringLiteral("Exit Program"), MsgAnswer::Yes);
        whenModalAppears<FrmPracResult>([&](FrmPracResult* result) {
            userClick(result, QStringLiteral("Command3"));
            // The fake records the end and does not stop the program, so the test closes the
            // result window itself.
            result->hide(); // the program has ended; nothing else happens in it
        });
        userClick(window, QStringLiteral("CmdResult"));
        QCOMPARE(practice.fakes.programEnd->exitCode, std::optional<int>(0));
        // Exit leaves the stored answers as they were: question 1 keeps choice 2.
        QCOMPARE(practice.entry(0).Chosen, std::int16_t(2));
        window->hide();
        practice.menu()->hide();
    }

    void returnHidesAndCloseUnloads()
    {
        Practice practice;
        practice.app->showMainMenu();
        FrmPracQuest* window = practice.open(0, 1);
        practice.pick(1);
        // Return only hides the practice window and shows the menu again.
        userClick(window, QStringLiteral("CmdReturn"));
        QVERIFY(!window->isVisible());
        QVERIFY(practice.menu()->isVisible());
        // A reopen after Return returns the same window object, shown again.
        QCOMPARE(practice.open(0, 3), window); // the same window, shown again

        QPointer<FrmPracQuest> closed = window;
        // A close deletes the window. The QPointer turns null once the deferred deletion runs,
        // hence the QTRY.
        window->close();
        QTRY_VERIFY(!closed);
        QVERIFY(practice.menu()->isVisible());
        FrmPracQuest* again = practice.open(1, 10);
        QVERIFY(again);
        // The stored answers live outside the window, so question 1's choice 1 survives the
        // delete.
        QCOMPARE(practice.entry(0).Chosen, std::int16_t(1)); // the answers outlive the window
        // The new window opens in the whole-bank mode at question 10, index 9.
        QCOMPARE(again->Get_index(), std::int16_t(9));

        // Exit asks first. No keeps the program running, and the fake records no exit code.
        practice.fakes.messageBoxes->expect(QStringLiteral("Exit"), MsgAnswer::No);
        userClick(again, QStringLiteral("CmdExit"));
        QVERIFY(!practice.fakes.programEnd->exitCode);
        practice.fakes.messageBoxes->expect(QStringLiteral("Exit"), MsgAnswer::Yes);
        userClick(again, QStringLiteral("CmdExit"));
        QCOMPARE(practice.fakes.programEnd->exitCode, std::optional<int>(0));
        again->hide();
        practice.menu()->hide();
    }

    void accessKeysReachTheButtons()
    {
        Practice practice;
        FrmPracQuest* window = practice.open(0, 1);
        // Key events reach the window only once it is active.
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Alt+N is Next and Alt+P is Prev. QTRY waits for each delayed press.
        QTest::keyClick(window, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(window->Get_index(), std::int16_t(1));
        QTest::keyClick(window, Qt::Key_P, Qt::AltModifier);
        QTRY_COMPARE(window->Get_index(), std::int16_t(0));
        practice.fakes.messageBoxes->expect(ReaderMissing, MsgAnswer::Cancel);
        QTest::keyClick(window, Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(practice.fakes.messageBoxes->answered().size(), 1);
        window->hide();
    }

    void readAloudFollowsTheAudioSetting_data()
    {
        QTest::addColumn<QString>("audio");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("spoken"); // empty: the wave plays
        // With "true" the recorded wave plays. With "false" the read-aloud buttons are hidden.
        // With "True" no sound list is loaded and the voice reads the answer text.
        QTest::newRow("true plays") << "true" << true << "";
        QTest::newRow("false hides the buttons") << "false" << false << "";
        QTest::newRow("True: no sound list was loaded, the voice reads") << "True" << true << "First 2";
    }

    void readAloudFollowsTheAudioSetting()
    {
        QFETCH(QString, audio);
        QFETCH(bool, visible);
        QFETCH(QString, spoken);
        Practice practice(3, audio);
        FrmPracQuest* window = practice.open(0, 2);
        // Question 2 has two options, so only CmdSnd1 to CmdSnd3 can be shown. The fourth is
        // checked as hidden just below.
        for (int i = 1; i <= 3; ++i) // question 2 has two options: no third read-aloud button
            QCOMPARE(child<QWidget>(window, QStringLiteral("CmdSnd%1").arg(i))->isVisible(), visible);
        QVERIFY(!child<QWidget>(window, QStringLiteral("CmdSnd4"))->isVisible());
        userClick(window, QStringLiteral("CmdNext"));
        // Question 3 has three options, so its fourth button follows the setting like the others.
        QCOMPARE(child<QWidget>(window, QStringLiteral("CmdSnd4"))->isVisible(), visible);
        if (!visible) {
            window->hide();
            return;
        }
        userClick(window, QStringLiteral("CmdPrev"));
        // CmdSnd2 reads question 2's first option, the one answer with a recorded wave.
        userClick(window, QStringLiteral("CmdSnd2"));
        // Playing or speaking raises no warning box in either case.
        QVERIFY(practice.fakes.messageBoxes->answered().isEmpty());
        if (spoken.isEmpty()) {
            QCOMPARE(practice.fakes.sound->played,
                     QStringList{practice.home.filePath(QStringLiteral("Audio/q2a1.wav"))});
            QVERIFY(practice.fakes.speech->said.isEmpty());
        } else {
            QVERIFY(practice.fakes.sound->played.isEmpty());
            QCOMPARE(practice.fakes.speech->said, QStringList{spoken});
        }
        window->hide();
    }

    // The feedback and the explanation have no recorded waves: their speaker buttons have
    // the voice read "Correct" or "Incorrect" with the right answer, and the explanation.
    // Mouse, access key and a screen reader's press all read.
    void feedbackAndExplanationAreReadAloud()
    {
        Practice practice;
        // Question 1 shows with its first option, which is wrong, so the feedback says Incorrect.
        FrmPracQuest* window = practice.open(0, 1); // question 1: the third option is right
        const QString wrongAnswer = QStringLiteral("Incorrect. The right answer is: Third 1");
        const QString explanation = QStringLiteral("Your answer was INCORRECT! Because of 1. Further information and "
                                                   "explanation can be found in page 11 of the official booklet.");
        QStringList saidInFeedback, saidInExplanation;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            QTRY_COMPARE(practice.fakes.sound->played.size(), 1); // the chime, on showing
            // The speaker is a tool button with its own accessible name and tool tip.
            auto* speaker = child<QToolButton>(feedback, QStringLiteral("CmdSnd"));
            QCOMPARE(speaker->accessibleName(), QStringLiteral("Read the answer aloud"));
            QCOMPARE(speaker->toolTip(), QStringLiteral("Play Audio Answer"));
            userClick(speaker);
            // Alt+A in the feedback presses the speaker. The click and the key give two
            // utterances, waited for with QTRY.
            userAccessKey(feedback, Qt::Key_A);
            QTRY_COMPARE(practice.fakes.speech->said.size(), 2);
            // A screen reader's Press gives the third utterance.
            userAccessibleAction(speaker, QAccessibleActionInterface::pressAction());
            saidInFeedback = practice.fakes.speech->said;
            // Cleared so the explanation's three utterances are counted from zero.
            practice.fakes.speech->said.clear();
            whenModalAppears<FrmExplain>([&](FrmExplain* explain) {
                auto* explainSpeaker = child<QToolButton>(explain, QStringLiteral("CmdSnd"));
                userClick(explainSpeaker);
                userAccessKey(explain, Qt::Key_A);
                QTRY_COMPARE(practice.fakes.speech->said.size(), 2);
                userAccessibleAction(explainSpeaker, QAccessibleActionInterface::pressAction());
                saidInExplanation = practice.fakes.speech->said;
                userClick(explain, QStringLiteral("CmdExit"));
            });
            userClick(feedback, QStringLiteral("Command1"));
        });
        userClick(window, QStringLiteral("CmdCheckAns"));
        // All three ways speak the same text: the verdict, then the right answer in words.
        QCOMPARE(saidInFeedback, (QStringList{wrongAnswer, wrongAnswer, wrongAnswer}));
        QCOMPARE(saidInExplanation, (QStringList{explanation, explanation, explanation}));
        // The reader box never appeared, since nothing here pressed the hints button.
        QVERIFY(practice.fakes.messageBoxes->answered().isEmpty());

        // A right answer says so.
        practice.pick(2);
        QString spokenRight;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            userClick(feedback, QStringLiteral("CmdSnd"));
            // speaking holds the current utterance rather than the list of all of them.
            spokenRight = practice.fakes.speech->speaking;
            userClick(feedback, QStringLiteral("cmdBack"));
        });
        userClick(window, QStringLiteral("CmdCheckAns"));
        // After a right answer the voice still names the right answer.
        QCOMPARE(spokenRight, QStringLiteral("Correct. The right answer is: Third 1"));
        window->hide();
    }

    // audio=false hides the new speaker buttons as it hides the old ones.
    void audioFalseHidesTheFeedbackSpeakers()
    {
        Practice practice(3, QStringLiteral("false"));
        FrmPracQuest* window = practice.open(0, 1);
        bool feedbackSpeaker = true, explainSpeaker = true;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            // With audio off, the feedback's speaker is hidden.
            feedbackSpeaker = child<QWidget>(feedback, QStringLiteral("CmdSnd"))->isVisible();
            whenModalAppears<FrmExplain>([&](FrmExplain* explain) {
                // With audio off, the explanation's speaker is hidden as well.
                explainSpeaker = child<QWidget>(explain, QStringLiteral("CmdSnd"))->isVisible();
                userClick(explain, QStringLiteral("CmdExit"));
            });
            userClick(feedback, QStringLiteral("Command1"));
        });
        userClick(window, QStringLiteral("CmdCheckAns"));
        QVERIFY(!feedbackSpeaker);
        QVERIFY(!explainSpeaker);
        window->hide();
    }

    void theFeedbackShowsTheRightAnswerInWords_data()
    {
        QTest::addColumn<bool>("isRight");
        QTest::addColumn<QString>("answer");
        const QString longAnswer =
            QStringLiteral("The Governor-General, who acts on the advice of the Prime Minister and the other "
                           "Ministers of the Federal Executive Council, and who represents the King in "
                           "Australia in every one of the formal duties of the head of state, such as opening "
                           "Parliament and signing laws, as the Constitution says");
        // Short and long answers, right and wrong. The last row adds markup and an ampersand that
        // must show as written.
        QTest::newRow("right, short") << true << QStringLiteral("Canberra");
        QTest::newRow("wrong, short") << false << QStringLiteral("Canberra");
        QTest::newRow("wrong, long") << false << longAnswer;
        QTest::newRow("wrong, long, with markup") << false << QStringLiteral("<b>A & B</b> ") + longAnswer;
    }

    // Beside the verdict, the feedback shows the right answer in words (a learner who does
    // not hear the speaker button reads it), as plain text and to screen readers. On a
    // 1024 x 768 screen, in the program's style, a long answer wraps and nothing is cut off.
    void theFeedbackShowsTheRightAnswerInWords()
    {
        QFETCH(bool, isRight);
        QFETCH(QString, answer);
        // A bare fixture with no Application: the feedback window is shown through LoadAns
        // directly.
        WindowFixture fx;
        TempHome home;
        home.write(QStringLiteral("greentick1.gif"), TinyGif);
        home.write(QStringLiteral("redcross1.gif"), TinyGif);
        fx.settings.home_path = home.path();
        // The size the feedback must fit within.
        fx.fakes.screen->size = QSize(1024, 768);
        // Question 2 (Part 1, i 1) gets the answer under test as its second option, and that
        // option is the right one.
        fx.tables = QuestionBank().parts({3, 1, 1, 1}).shape([&](QuestionRecord& q, int, int) {
            if (q.QuestNo == 2) {
                q.Answer2 = answer;
                q.CorrectAnswer = 1;
            }
        }).tables();
        // The program's style sheet applies to the whole application, so it is reset right after
        // the call.
        qApp->setStyleSheet(programStyleSheet());
        QString verdict, shown, spokenName;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            QVERIFY(QTest::qWaitForWindowExposed(feedback));
            verdict = labelText(feedback, QStringLiteral("Label1"));
            auto* label = child<QLabel>(feedback, QStringLiteral("lblRightAnswer"));
            QVERIFY(label->isVisible());
            shown = label->text();
            spokenName = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            // The feedback must not outgrow the 1024 x 768 screen. Its size is printed on failure.
            QVERIFY2(feedback->width() <= 1024 && feedback->height() <= 768,
                     qPrintable(QStringLiteral("%1x%2").arg(feedback->width()).arg(feedback->height())));
            // Every shown part lies inside the window, and each text has the height it needs.
            for (QWidget* part : feedback->findChildren<QWidget*>()) {
                if (!part->isVisible())
                    continue;
                // Each part's rectangle is mapped into the window's coordinates and must lie
                // inside its rect.
                const QRect inWindow(part->mapTo(feedback, QPoint(0, 0)), part->size());
                QVERIFY2(feedback->rect().contains(inWindow), qPrintable(part->objectName()));
                // A wrapping label needs at least the height that heightForWidth asks for its
                // width. Otherwise its last lines are cut off.
                if (auto* text = qobject_cast<QLabel*>(part); text && text->wordWrap())
                    QVERIFY2(text->height() >= text->heightForWidth(text->width()), qPrintable(part->objectName()));
            }
            userClick(feedback, QStringLiteral("cmdBack"));
        });
        // Blocks until the feedback closes through cmdBack in the handler above.
        LoadAns(fx.context(), nullptr, isRight, QString(), QStringLiteral("Because."), 4, 1);
        // Reset before the checks, because a failing QCOMPARE returns at once.
        qApp->setStyleSheet(QString());
        QCOMPARE(verdict, isRight ? QStringLiteral("Answer is CORRECT!") : QStringLiteral("Answer is INCORRECT!"));
        // The right answer follows a fixed prefix, exactly as written in the bank, markup
        // included.
        QCOMPARE(shown, QStringLiteral("The right answer is: ") + answer);
        // A screen reader hears the label's text unchanged.
        QCOMPARE(spokenName, shown);
    }

    // Reading a text with the voice, then a wave, then the voice again: each new sound
    // cuts off the one before.
    void aNewSoundStopsTheOnePlaying()
    {
        Practice practice;
        // Question 2: its text has no wave, so the voice reads it. Its first option has one.
        FrmPracQuest* window = practice.open(0, 2); // q2a1.wav is there, q2.wav is not
        QToolButton* question = child<QToolButton>(window, QStringLiteral("CmdSnd1"));
        QToolButton* first = child<QToolButton>(window, QStringLiteral("CmdSnd2"));
        // The first click starts the voice on the question text.
        userClick(question);
        QCOMPARE(practice.fakes.speech->speaking, QStringLiteral("Question text 2?"));
        userClick(first);
        // The wave cut the voice off, so nothing is being spoken.
        QCOMPARE(practice.fakes.speech->speaking, QString());
        QCOMPARE(practice.fakes.sound->playing, practice.home.filePath(QStringLiteral("Audio/q2a1.wav")));
        userAccessibleAction(question, QAccessibleActionInterface::pressAction());
        // The accessible Press stopped the wave and started the voice again.
        QCOMPARE(practice.fakes.sound->playing, QString());
        QCOMPARE(practice.fakes.speech->speaking, QStringLiteral("Question text 2?"));
        window->hide();
    }

    void missingFilesAreNamedAndTheProgramGoesOn()
    {
        Practice practice;
        // The cross picture and the wrong-answer wave are removed before the window opens, so the
        // feedback for a wrong answer cannot find them.
        QFile::remove(practice.home.filePath(QStringLiteral("redcross1.gif")));
        QFile::remove(practice.home.filePath(QStringLiteral("Audio/chord.wav")));
        FrmPracQuest* window = practice.open(0, 1); // question 1: the first option is wrong
        // Queued in the order they come: the picture warning first, then the sound warning.
        practice.fakes.messageBoxes->expect(QStringLiteral("Warning - Picture not found"), MsgAnswer::Ok);
        practice.fakes.messageBoxes->expect(QStringLiteral("Warning - Sound file not found"), MsgAnswer::Ok);
        QString verdict;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            // QTRY because the warnings may come after the feedback is shown.
            QTRY_COMPARE(practice.fakes.messageBoxes->answered().size(), 2);
            verdict = labelText(feedback, QStringLiteral("Label1"));
            userClick(feedback, QStringLiteral("cmdBack"));
        });
        userClick(window, QStringLiteral("CmdCheckAns"));
        QCOMPARE(verdict, QStringLiteral("Answer is INCORRECT!"));
        // Each warning names the missing file's full path.
        QVERIFY(practice.fakes.messageBoxes->answered().at(0).request.text.contains(
            practice.home.filePath(QStringLiteral("redcross1.gif"))));
        QVERIFY(practice.fakes.messageBoxes->answered().at(1).request.text.contains(
            practice.home.filePath(QStringLiteral("Audio/chord.wav"))));

        // A read-aloud file that is not there is no warning: the voice reads the text instead.
        userClick(window, QStringLiteral("CmdSnd1"));
        // No new box appears: the count stays at the two from the feedback.
        QCOMPARE(practice.fakes.messageBoxes->answered().size(), 2);
        // The voice reads the question, and no wave plays.
        QCOMPARE(practice.fakes.speech->said, QStringList{QStringLiteral("Question text 1?")});
        QVERIFY(practice.fakes.sound->played.isEmpty());
        // The practice window is still shown after both warnings.
        QVERIFY(window->isVisible());
        window->hide();
    }

    void explanationIsComposedFromItsParts_data()
    {
        QTest::addColumn<QString>("explanation");
        QTest::addColumn<int>("rightFlag");
        QTest::addColumn<QString>("text");
        // The text is the verdict, the explanation, a fixed sentence and the page number, joined
        // by single spaces.
        QTest::newRow("right") << "Canberra is the capital." << 1
                               << "Your answer was CORRECT! Canberra is the capital. Further information and "
                                  "explanation can be found in page 7 of the official booklet.";
        QTest::newRow("wrong") << "Canberra is the capital." << 0
                               << "Your answer was INCORRECT! Canberra is the capital. Further information and "
                                  "explanation can be found in page 7 of the official booklet.";
        // A flag of -1 still gives INCORRECT: only 1 counts as right.
        QTest::newRow("only exactly 1 is right") << "x" << -1
                                                 << "Your answer was INCORRECT! x Further information and "
                                                    "explanation can be found in page 7 of the official booklet.";
        // An empty explanation leaves two spaces between the verdict and the sentence.
        QTest::newRow("empty explanation") << "" << 1
                                           << "Your answer was CORRECT!  Further information and explanation can "
                                              "be found in page 7 of the official booklet.";
    }

    void explanationIsComposedFromItsParts()
    {
        QFETCH(QString, explanation);
        QFETCH(int, rightFlag);
        QFETCH(QString, text);
        // The sample test review calls it the same way, through the window owner.
        Practice practice;
        QString shown;
        bool released = false;
        whenModalAppears<FrmExplain>([&](FrmExplain* explain) {
            shown = labelText(explain, QStringLiteral("Label1"));
            // The window keeps the index it was given, 4 here.
            QCOMPARE(int(explain->index()), 4);
            explain->close();
            released = true;
        });
        // Arguments: no parent, index 4, the explanation, the right flag and page 7.
        practice.app->showExplanation(nullptr, 4, explanation, rightFlag, 7);
        // The handler ran, so the explanation window appeared and was closed before the call
        // returned.
        QVERIFY(released);
        QCOMPARE(shown, text);
    }

    // However an option becomes selected, it is the answer that counts, is checked and
    // stays selected: an assistive tool's Toggle sends no click.
    void aChoiceCountsHoweverTheOptionIsSelected_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("screen reader Toggle") << "toggle";
        QTest::newRow("screen reader Press") << "press";
        QTest::newRow("mouse") << "mouse";
        QTest::newRow("arrow keys from the first option") << "arrows";
        QTest::newRow("Space on the option") << "space";
    }

    void aChoiceCountsHoweverTheOptionIsSelected()
    {
        QFETCH(QString, how);
        Practice practice;
        // Question 1 is right with option 2, so choosing the third option makes the answer right.
        FrmPracQuest* window = practice.open(0, 1); // question 1: the third option is right
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Shown for the first time: the first option counts, once.
        QCOMPARE(practice.checkedOption(), 0);
        QCOMPARE(practice.entry(0).Chosen, std::int16_t(0));
        QCOMPARE(practice.entry(0).Part, std::int16_t(1));

        auto* third = child<QRadioButton>(window, QStringLiteral("Option1_2"));
        if (how == QLatin1String("toggle")) {
            // Toggle checks the option without a click, the case the window must still record.
            userAccessibleAction(third, QAccessibleActionInterface::toggleAction());
        } else if (how == QLatin1String("press")) {
            // Qt lists only Toggle for a round option but carries out a Press as well, and
            // some tools send a Press to whatever they activate: sent as such a tool does.
            QAccessible::queryAccessibleInterface(third)->actionInterface()->doAction(
                QAccessibleActionInterface::pressAction());
        } else if (how == QLatin1String("mouse")) {
            // A mouse click on the third option.
            userClick(third);
        } else if (how == QLatin1String("arrows")) {
            // The focus starts on the first option, and each Down checks the next one.
            child<QWidget>(window, QStringLiteral("Option1_0"))->setFocus();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
            // The first Down records option 1, which shows that the arrows record every step and
            // not only the last.
            QCOMPARE(practice.entry(0).Chosen, std::int16_t(1));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        } else {
            // Space on the focused third option checks it.
            third->setFocus();
            QTest::keyClick(third, Qt::Key_Space);
        }
        // QTRY because some of the ways act through the event queue.
        QTRY_COMPARE(practice.entry(0).Chosen, std::int16_t(2));
        QCOMPARE(practice.entry(0).Correct, std::int16_t(1));
        QCOMPARE(practice.checkedOption(), 2);

        // Coming back to the front shows the stored answer: the one just chosen.
        QEvent activate(QEvent::WindowActivate);
        // The activation must show the stored answer, not reset it to the first option.
        QApplication::sendEvent(window, &activate);
        QCOMPARE(practice.checkedOption(), 2);

        // Alt+A checks it: right, and the window moves on.
        QString verdict;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            verdict = labelText(feedback, QStringLiteral("Label1"));
            // Alt+B is the feedback's Back.
            leaveWithAccessKey(feedback, Qt::Key_B);
        });
        userAccessKey(window, Qt::Key_A);
        QTRY_COMPARE(verdict, QStringLiteral("Answer is CORRECT!"));
        // A right answer moves the window on to index 1.
        QTRY_COMPARE(window->Get_index(), std::int16_t(1));
        window->hide();
    }

    // The answers keep the keys learners know: Tab and Shift+Tab come in on the chosen
    // answer and the next Tab leaves; the arrows choose as they move, round the ends. After
    // every key the focus and the choice agree, for the eye and for a screen reader, and
    // Answer then checks the answer that has both.
    void keysMoveFocusAndChoiceTogether_data()
    {
        QTest::addColumn<int>("question");
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("chosenAfter");
        // Question 1 has three answers, the third right; question 2 two, the second right.
        // Each row starts on Answer, after a mouse pick.
        QTest::newRow("Shift+Tab comes in on the chosen answer") << 1 << 1 << "Shift+Tab" << "Option1_1" << 1;
        QTest::newRow("Shift+Tab comes in on the last answer when it is chosen")
            << 1 << 2 << "Shift+Tab" << "Option1_2" << 2;
        QTest::newRow("Down chooses the next answer and keeps the focus") << 1 << 0 << "Shift+Tab Down" << "Option1_1"
                                                                          << 1;
        // Down on the last answer wraps round to the first, and Up on the first to the last.
        QTest::newRow("Down from the last answer goes round to the first") << 1 << 2 << "Shift+Tab Down" << "Option1_0"
                                                                           << 0;
        QTest::newRow("Up from the first answer goes round to the last") << 1 << 0 << "Shift+Tab Up" << "Option1_2"
                                                                         << 2;
        QTest::newRow("Right and Left step as Down and Up") << 1 << 0 << "Shift+Tab Right Right Left" << "Option1_1"
                                                            << 1;
        // On question 2 the hidden third option is skipped: Up from the first goes to the second.
        QTest::newRow("two answers: the arrows pass the hidden third") << 2 << 0 << "Shift+Tab Up Up Down"
                                                                       << "Option1_1" << 1;
        // Tab from inside the options leaves for Answer and keeps the choice made by the arrows.
        QTest::newRow("Tab leaves the answers for Answer") << 1 << 0 << "Shift+Tab Down Tab" << "CmdCheckAns" << 1;
        // Shift+Tab from Answer comes back in on the option the arrows chose, not the one the
        // mouse picked.
        QTest::newRow("Tab comes back in on the answer the arrows chose")
            << 1 << 0 << "Shift+Tab Down Down Tab Shift+Tab" << "Option1_2" << 2;
        QTest::newRow("Shift+Tab leaves the answers backwards") << 1 << 2 << "Shift+Tab Shift+Tab Tab" << "Option1_2"
                                                                << 2;
    }

    void keysMoveFocusAndChoiceTogether()
    {
        QFETCH(int, question);
        QFETCH(int, picked);
        QFETCH(QString, keys);
        QFETCH(QString, focusAfter);
        QFETCH(int, chosenAfter);
        Practice practice;
        FrmPracQuest* window = practice.open(0, question);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QList<QAbstractButton*> options;
        for (int i = 0; i < 3; ++i)
            options << child<QAbstractButton>(window, QStringLiteral("Option1_%1").arg(i));
        // A mouse pick, so each row starts from a known choice.
        practice.pick(picked);
        // The focus is set with a Tab reason, as if Tab had reached Answer.
        child<QWidget>(window, QStringLiteral("CmdCheckAns"))->setFocus(Qt::TabFocusReason);

        // pressKeys calls the callback after each key. focusAndChoiceDisagree gives an empty text
        // when the focused option and the checked one agree.
        pressKeys(keys, [&](const QString& key) {
            QVERIFY2(focusAndChoiceDisagree(window, options).isEmpty(),
                     qPrintable(key + QStringLiteral(": ") + focusAndChoiceDisagree(window, options)));
            // The focus must stay inside the practice window after every key.
            QVERIFY2(QApplication::focusWidget() && QApplication::focusWidget()->window() == window, qPrintable(key));
        });
        // A QVERIFY inside the callback only returns from the callback, so a failure there is
        // picked up here before the checks go on.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(practice.checkedOption(), chosenAfter);
        // Entries are zero-based, so question 1's entry is at index 0.
        QCOMPARE(practice.entry(question - 1).Chosen, std::int16_t(chosenAfter));

        // Answer checks the answer the learner is on.
        const int right = question == 1 ? 2 : 1;
        QString verdict;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            verdict = labelText(feedback, QStringLiteral("Label1"));
            // Alt+B leaves the feedback by Back.
            leaveWithAccessKey(feedback, Qt::Key_B);
        });
        userAccessKey(window, Qt::Key_A);
        QTRY_COMPARE(verdict, chosenAfter == right ? QStringLiteral("Answer is CORRECT!")
                                                   : QStringLiteral("Answer is INCORRECT!"));
        // Waits until no modal window is left before hiding.
        QTRY_VERIFY(!QApplication::activeModalWidget());
        window->hide();
    }

    // Enter on the focused button presses it, in the practice window and in the windows it
    // opens; in a dialog, Enter on a button that is not the default presses that button.
    void enterPressesTheFocusedButton()
    {
        Practice practice;
        FrmPracQuest* window = practice.open(0, 2);
        QVERIFY(QTest::qWaitForWindowActive(window));
        // Activates the target's window, gives the button the focus, checks that it took it, and
        // then presses the key on it.
        const auto enterOn = [](QWidget* button, Qt::Key key = Qt::Key_Return) {
            // The offscreen platform does not hand the focus to a new dialog by itself.
            button->window()->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), button->window());
            button->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), button);
            QTest::keyClick(button, key);
        };
        // From question 2, Prev goes to index 0.
        enterOn(child<QWidget>(window, QStringLiteral("CmdPrev")));
        QCOMPARE(window->Get_index(), std::int16_t(0));
        // The keypad Enter works like Return and moves Next to index 1.
        enterOn(child<QWidget>(window, QStringLiteral("CmdNext")), Qt::Key_Enter);
        QCOMPARE(window->Get_index(), std::int16_t(1));
        // Question 2 has no recorded wave for its text, so Enter on CmdSnd1 makes the voice read
        // it.
        enterOn(child<QWidget>(window, QStringLiteral("CmdSnd1")));
        QCOMPARE(practice.fakes.speech->said, QStringList{QStringLiteral("Question text 2?")});

        // The feedback's speaker, then Explain (Back is the default there).
        bool explained = false;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            // Enter on the feedback's speaker adds a second utterance after the question's.
            enterOn(child<QWidget>(feedback, QStringLiteral("CmdSnd")));
            QTRY_COMPARE(practice.fakes.speech->said.size(), 2);
            whenModalAppears<FrmExplain>([&](FrmExplain* explain) {
                explained = true;
                enterOn(child<QWidget>(explain, QStringLiteral("CmdExit")));
            });
            // Enter on Command1, not on the default Back, opens the explanation.
            enterOn(child<QWidget>(feedback, QStringLiteral("Command1")));
        });
        // Question 2 with the first option shown is a wrong answer, so the feedback stays on the
        // question.
        enterOn(child<QWidget>(window, QStringLiteral("CmdCheckAns")));
        QTRY_VERIFY(explained);
        QTRY_VERIFY(!QApplication::activeModalWidget());

        // The result: Main Menu, not the default Repeat.
        practice.fakes.messageBoxes->expect(EndOfRange, MsgAnswer::Yes);
        bool leftResult = false;
        whenModalAppears<FrmPracResult>([&](FrmPracResult* result) {
            // Enter on Command2 leaves the result for the menu, although Repeat is the default.
            enterOn(child<QWidget>(result, QStringLiteral("Command2")));
            leftResult = !result->isVisible();
        });
        enterOn(child<QWidget>(window, QStringLiteral("CmdResult")));
        QTRY_VERIFY(leftResult);
        QTRY_VERIFY(practice.menu()->isVisible());
        QVERIFY(!window->isVisible());
        // The practice window was hidden when the result led back to the menu, so only the menu is
        // left to hide.
        practice.menu()->hide();
    }

    // Whatever stands at the sound's path, the feedback window plays (or names) it once per
    // showing; coming back to the front after a warning box does not start it again, so Back
    // is always reachable.
    void theFeedbackSoundComesOncePerShowing_data()
    {
        QTest::addColumn<bool>("folder");
        // A folder at the wave's path gives one warning and no sound. The real file plays once.
        QTest::newRow("a folder named chord.wav") << true;
        QTest::newRow("the wave file") << false;
    }

    void theFeedbackSoundComesOncePerShowing()
    {
        QFETCH(bool, folder);
        Practice practice;
        const QString chord = practice.home.filePath(QStringLiteral("Audio/chord.wav"));
        if (folder) {
            // The wave file is replaced with a folder of the same name.
            QVERIFY(QFile::remove(chord));
            QVERIFY(QDir().mkpath(chord));
            // Only one warning is queued. A second one would mean the sound was tried again.
            practice.fakes.messageBoxes->expect(QStringLiteral("Warning - Sound file not found"), MsgAnswer::Ok);
        }
        FrmPracQuest* window = practice.open(0, 1); // the first option, selected on showing, is wrong
        QVERIFY(QTest::qWaitForWindowActive(window));
        bool backReached = false;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            // Three activations, as the feedback would get when coming back to the front. None of
            // them may play or warn again.
            for (int again = 0; again < 3; ++again) {
                QEvent activate(QEvent::WindowActivate);
                QApplication::sendEvent(feedback, &activate);
            }
            // Alt+B must still close the feedback. Otherwise leaveWithAccessKey counts it and
            // cleanup fails.
            leaveWithAccessKey(feedback, Qt::Key_B);
            backReached = true;
        });
        userAccessKey(window, Qt::Key_A);
        QTRY_VERIFY(backReached);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // One warning with the folder, none with the file.
        QCOMPARE(practice.fakes.messageBoxes->answered().size(), folder ? 1 : 0);
        QCOMPARE(practice.fakes.sound->played, folder ? QStringList() : QStringList{chord});
        // The answer was wrong, so the window stays on question 1.
        QCOMPARE(window->Get_index(), std::int16_t(0));
        window->hide();
    }

    // Every window of the practice: exposed as a window or dialog, every focus stop named,
    // every button with an access key of its own.
    void everyWindowIsReachableByKeysAndNames()
    {
        Practice practice;
        FrmPracQuest* window = practice.open(0, 1);
        QVERIFY(QTest::qWaitForWindowActive(window));
        // The practice window is checked before any dialog opens.
        QCOMPARE(accessProblems(window), QStringList());

        QStringList problems;
        QStringList seen;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            seen << QStringLiteral("feedback");
            problems << accessProblems(feedback);
            whenModalAppears<FrmExplain>([&](FrmExplain* explain) {
                seen << QStringLiteral("explanation");
                problems << accessProblems(explain);
                // Alt+E on the feedback leads into the explanation, whose handler leaves it with
                // Alt+R.
                leaveWithAccessKey(explain, Qt::Key_R);
            });
            leaveWithAccessKey(feedback, Qt::Key_E);
        });
        userAccessKey(window, Qt::Key_A);
        // An access key presses its button after a short flash: wait for the window it opens.
        QTRY_COMPARE(seen, (QStringList{QStringLiteral("feedback"), QStringLiteral("explanation")}));
        QTRY_VERIFY(!QApplication::activeModalWidget());

        whenModalAppears<frmGoto>([&](frmGoto* jump) {
            seen << QStringLiteral("jump");
            problems << accessProblems(jump);
            jump->close();
        });
        // Return on the question label opens the jump window.
        QTest::keyClick(child<QWidget>(window, QStringLiteral("LblQuest")), Qt::Key_Return);
        QTRY_COMPARE(seen.size(), 3);

        practice.fakes.messageBoxes->expect(EndOfRange, MsgAnswer::Yes);
        whenModalAppears<FrmPracResult>([&](FrmPracResult* result) {
            seen << QStringLiteral("result");
            problems << accessProblems(result);
            leaveWithAccessKey(result, Qt::Key_R);
        });
        // Alt+S is the Result button. The end-of-range box queued above leads to the result
        // window.
        userAccessKey(window, Qt::Key_S);
        QTRY_COMPARE(seen.size(), 4);
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // The problems from all four dialogs are compared together, so the failure message lists
        // every one.
        QCOMPARE(problems, QStringList());
        window->hide();
    }

    // With a word list in the home, the question and the answers show its words with a
    // dotted line (an answer keeps its caption, name and click), and Words lists them:
    // Alt+W in the practice and explanation windows, and a screen reader's press.
    void wordHelpMarksTheTextsAndWordsListsThem()
    {
        Practice practice;
        // One word per line, with its meaning after a tab.
        practice.tables.glossary = Glossary::parse(
            QStringLiteral("text\tWritten words.\nsecond\tNumber two.\nbecause\tFor the reason that.\n"));
        FrmPracQuest* window = practice.open(0, 1);
        QVERIFY(QTest::qWaitForWindowActive(window));
        QCOMPARE(accessProblems(window), QStringList());
        // The first word in the list, "text", appears in question 1's text and is marked as a link
        // with the word's index.
        QVERIFY(labelText(window, QStringLiteral("Label4")).contains(QStringLiteral("href=\"word:0\"")));

        auto* option = child<AnswerOption>(window, QStringLiteral("Option1_1"));
        // "Second 1" carries one mark covering its first six characters, so "second" from the list
        // matches regardless of case.
        QCOMPARE(option->marks().size(), 1);
        QCOMPARE(option->marks().first().start, 0);
        QCOMPARE(option->marks().first().length, 6);
        QCOMPARE(option->text(), QStringLiteral("Second 1"));
        QCOMPARE(QAccessible::queryAccessibleInterface(option)->text(QAccessible::Name), QStringLiteral("Second 1"));
        // The word and its meaning become the option's accessible description, while its name
        // stays the plain caption.
        QCOMPARE(option->accessibleDescription(), QStringLiteral("second: Number two."));
        // The mark is a thin line under the word: the text itself stays where it was.
        const QImage marked = option->grab().toImage();
        // Removing the marks gives the unmarked picture to compare with, pixel by pixel.
        option->setMarks({});
        const QImage plain = option->grab().toImage();
        // top, bottom and right bound the pixels that differ between the two grabs. bottom stays
        // -1 when nothing differs.
        int top = marked.height(), bottom = -1, right = -1;
        for (int y = 0; y < marked.height(); ++y)
            for (int x = 0; x < marked.width(); ++x)
                if (marked.pixel(x, y) != plain.pixel(x, y)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    right = std::max(right, x);
                }
        QVERIFY2(bottom >= 0, "the marked word shows no line");
        // At most three rows differ: a thin line, not a repainted text.
        QVERIFY2(bottom - top <= 2, qPrintable(QStringLiteral("rows %1 to %2 differ").arg(top).arg(bottom)));
        QVERIFY(right < option->width() / 2); // under "Second" only, not the whole answer
        // A new text shows unmarked until the window marks it again.
        userClick(window, QStringLiteral("CmdNext"));
        // Question 2's second option, "Second 2", is marked as well.
        QCOMPARE(child<AnswerOption>(window, QStringLiteral("Option1_1"))->marks().size(), 1);
        userClick(window, QStringLiteral("CmdPrev"));
        practice.pick(1);
        // The marked option still checks on a click.
        QVERIFY(option->isChecked());

        QStringList listed;
        // Collects each row of the word list and closes it with reject.
        const auto readList = [&listed](WordListWindow* list) {
            auto* words = list->findChild<QListWidget*>(QStringLiteral("lstWords"));
            for (int row = 0; row < words->count(); ++row)
                listed << words->item(row)->text();
            list->reject();
        };
        whenModalAppears<WordListWindow>(readList);
        userAccessKey(window, Qt::Key_W);
        // The list holds the words found on the practice window: "text" from the question and
        // "second" from an option.
        QTRY_COMPARE(listed, (QStringList{QStringLiteral("text"), QStringLiteral("second")}));
        // Fails if a registered modal handler never ran.
        verifyModalWindowsHandled();

        QStringList listedInExplanation;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            whenModalAppears<FrmExplain>([&](FrmExplain* explain) {
                QCOMPARE(accessProblems(explain), QStringList());
                listed.clear();
                whenModalAppears<WordListWindow>(readList);
                userAccessKey(explain, Qt::Key_W);
                // Alt+W in the explanation lists "because", from "Because of 1.".
                QTRY_COMPARE(listed.size(), 1);
                whenModalAppears<WordListWindow>(readList);
                // A screen reader's default action on the explanation's Words button lists it
                // again.
                userAccessibleAction(child<QPushButton>(explain, QStringLiteral("CmdWords")));
                QTRY_COMPARE(listed.size(), 2);
                listedInExplanation = listed;
                leaveWithAccessKey(explain, Qt::Key_R);
            });
            userClick(feedback, QStringLiteral("Command1"));
        });
        userClick(window, QStringLiteral("CmdCheckAns"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        // Each of the two ways listed the one word found in the explanation.
        QCOMPARE(listedInExplanation, (QStringList{QStringLiteral("because"), QStringLiteral("because")}));
        window->hide();
    }

    // The explanation opens on its text, which the keys then scroll.
    void theExplanationOpensOnItsText()
    {
        Practice practice;
        // Long enough that the explanation area has to scroll.
        const QString longText = QStringLiteral("The explanation goes on. ").repeated(300);
        QWidget* focused = nullptr;
        QString focusedName;
        int scrolledTo = 0;
        whenModalAppears<FrmExplain>([&](FrmExplain* explain) {
            QVERIFY(QTest::qWaitForWindowActive(explain));
            focused = focusedIn(explain);
            // With nothing focused the dialog is rejected at once, and QVERIFY(focused) below
            // reports the failure.
            if (!focused) {
                explain->reject();
                return;
            }
            focusedName = QAccessible::queryAccessibleInterface(focused)->text(QAccessible::Name);
            // PageDown on the focused text must move the area's scroll bar.
            QTest::keyClick(focused, Qt::Key_PageDown);
            scrolledTo = child<QScrollArea>(explain, QStringLiteral("ExplanationArea"))->verticalScrollBar()->value();
            leaveWithAccessKey(explain, Qt::Key_R);
        });
        practice.app->showExplanation(nullptr, 0, longText, 1, 7);
        QVERIFY(focused);
        // The explanation text itself, named by its accessible name, holds the focus on opening.
        QCOMPARE(focused->objectName(), QStringLiteral("Label1"));
        QVERIFY(focusedName.startsWith(QStringLiteral("Your answer was CORRECT! The explanation goes on.")));
        QVERIFY(scrolledTo > 0);
    }

    // "Question n" acts for assistive tools as a button whose Press opens the jump window.
    void theQuestionLabelIsAButtonForAssistiveTools()
    {
        Practice practice;
        FrmPracQuest* window = practice.open(0, 3);
        QWidget* label = child<QWidget>(window, QStringLiteral("LblQuest"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(label);
        // The label must be announced as a button.
        QCOMPARE(iface->role(), QAccessible::Button);
        const QString name = iface->text(QAccessible::Name);
        // Its name gives the question number and the jump it offers.
        QVERIFY2(name.contains(QStringLiteral("Question 3")) && name.contains(QStringLiteral("jump")), qPrintable(name));
        QString offered;
        whenModalAppears<frmGoto>([&](frmGoto* jump) {
            offered = child<QLineEdit>(jump, QStringLiteral("Text1"))->text();
            jump->close();
        });
        // A Press opens the jump window offering the current number, "3". QTRY waits for the
        // delayed press.
        userAccessibleAction(label, QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(offered, QStringLiteral("3"));
        QTRY_VERIFY(!QApplication::activeModalWidget());
        window->hide();
    }

    // Texts from the banks are shown as they are written: markup is not read and "&" is
    // a character, not an access key.
    void textsFromTheBanksShowAsWritten()
    {
        Practice practice;
        // A real picture file that the question's img tag points at.
        QImage big(400, 400, QImage::Format_RGB32);
        big.fill(Qt::red);
        const QString picture = practice.home.filePath(QStringLiteral("big.png"));
        QVERIFY(big.save(picture));
        const QString question = QStringLiteral("<img src=\"file://%1\"> Who are the first Australians?").arg(picture);
        const QString answer = QStringLiteral("Aboriginal & Torres Strait Islander peoples");
        practice.tables.Questions[0].Question = question;
        practice.tables.Questions[0].Answer2 = answer;
        practice.tables.Questions[0].PartTitle = QStringLiteral("<b>Part</b> 1");
        FrmPracQuest* window = practice.open(0, 1);
        auto* label4 = child<QLabel>(window, QStringLiteral("Label4"));
        // The label keeps the text as written, tags included.
        QCOMPARE(label4->text(), question);
        // The picture is not loaded: the text needs no room for it.
        QVERIFY2(label4->heightForWidth(460) < 200, qPrintable(QString::number(label4->heightForWidth(460))));
        auto* subHeader = child<QLabel>(window, QStringLiteral("LblSubHeader"));
        // Shown as written, "<b>Part</b> 1" is wider than "Part 1" plus 10 px.
        QVERIFY(subHeader->sizeHint().width() > QFontMetrics(subHeader->font()).horizontalAdvance(QStringLiteral("Part 1")) + 10);

        auto* option = child<QRadioButton>(window, QStringLiteral("Option1_1"));
        // The answer's "&" gives no access key.
        QCOMPARE(QKeySequence::mnemonic(option->text()), QKeySequence());
        // A screen reader hears the answer with its "&".
        QCOMPARE(QAccessible::queryAccessibleInterface(option)->text(QAccessible::Name), answer);
        // Alt+Space picks nothing.
        QTest::keyClick(window, Qt::Key_Space, Qt::AltModifier);
        // Alt+Space picks nothing, so option 0, selected on showing, stays checked.
        QCOMPARE(practice.checkedOption(), 0);
        window->hide();
    }

    // A question far longer than its box can be read to its end: Tab reaches it and the
    // keys scroll it. A question that fits adds no stop to the Tab order.
    void aLongQuestionCanBeReadToItsEnd()
    {
        Practice practice;
        // 230 repeats of a 22-character sentence: 5060 characters.
        practice.tables.Questions[1].Question = QStringLiteral("A very long question. ").repeated(230);
        const QString longAnswer = QStringLiteral("A long answer & more. ").repeated(20) + QStringLiteral("The end.");
        practice.tables.Questions[1].Answer1 = longAnswer;
        QCOMPARE(practice.tables.Questions[1].Question.size(), 5060);
        FrmPracQuest* window = practice.open(0, 1);
        QVERIFY(QTest::qWaitForWindowActive(window));
        auto* label4 = child<QLabel>(window, QStringLiteral("Label4"));
        // Question 1 fits its box, so the text adds no Tab stop.
        QVERIFY(!(label4->focusPolicy() & Qt::TabFocus));
        // The geometry of the question box, two parents up, which the long question must not
        // change.
        const QRect questionBox = label4->parentWidget()->parentWidget()->geometry();

        userAccessKey(window, Qt::Key_N);
        QTRY_COMPARE(window->Get_index(), std::int16_t(1));
        // The long question becomes a Tab stop.
        QVERIFY(label4->focusPolicy() & Qt::TabFocus);
        // The box keeps its place and size.
        QCOMPARE(label4->parentWidget()->parentWidget()->geometry(), questionBox);
        // From the Exit button, the last stop, Tab goes round to the question first.
        child<QWidget>(window, QStringLiteral("CmdExit"))->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Tab from Exit wraps to the question text first.
        QCOMPARE(QApplication::focusWidget(), label4);
        auto* bar = child<QScrollArea>(window, QStringLiteral("QuestionArea"))->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        // At most 200 pages, so a scroll bar that never reaches its maximum cannot loop for ever.
        for (int page = 0; page < 200 && bar->value() < bar->maximum(); ++page)
            QTest::keyClick(label4, Qt::Key_PageDown);
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(QApplication::focusWidget(), label4);
        // An answer too long for its row: its tool tip gives all of it, as written.
        auto* option = child<QRadioButton>(window, QStringLiteral("Option1_0"));
        // A tool-tip event at (10, 10) on the first option, sent as a hover would send it.
        QHelpEvent help(QEvent::ToolTip, QPoint(10, 10), option->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(option, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // The tip is the option's own tip, a blank line, and then the full answer as written.
        QCOMPARE(QToolTip::text(), QStringLiteral("Select answer 1\n\n") + longAnswer);
        QToolTip::hideText();
        // A screen reader hears the whole long answer.
        QCOMPARE(QAccessible::queryAccessibleInterface(option)->text(QAccessible::Name), longAnswer);

        userAccessKey(window, Qt::Key_N);
        QTRY_COMPARE(window->Get_index(), std::int16_t(2));
        // Question 3 fits again, so the Tab stop goes away.
        QVERIFY(!(label4->focusPolicy() & Qt::TabFocus));
        window->hide();
    }
};

// The test entry point for this class.
TARVELO_TEST_MAIN(TestPracticeWindows)
#include "tst_practicewindows.moc"
