// The study history through the whole program: the start-up reads where the history
// lives from ctinit.ini, practice and sample test answers land in the file, the menu's
// "My Mistakes" and "Today's Review" open the practice window over their lists across
// days of the fake clock, and a history file that cannot be used is told once while the
// program goes on.

#include "app/Application.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/StudyLists.h"
#include "practice/FrmExplain.h"
#include "practice/FrmPracQuest.h"
#include "practice/frmAns.h"
#include "sampletest/FrmResult.h"
#include "sampletest/FrmSampletest.h"
#include "sampletest/SampleTestFlow.h"
#include "sampletest/TestHistory.h"
#include "shell/StartUp.h"
#include "shell/frmMain.h"
#include "support/ContentFixture.h"
#include "support/ModalWindows.h"
#include "support/FakeServices.h"
#include "support/ScopedEnv.h"
#include "support/ScopedFilePermissions.h"
#include "support/TempHome.h"
#include "support/TestMain.h"
#include "support/UserInput.h"
#include "support/WidgetLookup.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

using namespace testsupport;

namespace {

const QString HistoryTitle = QStringLiteral("Information - Study History");
const QString MistakesTitle = QStringLiteral("Information - My Mistakes");
const QString ReviewTitle = QStringLiteral("Information - Today's Review");
const QString SampleRulesTitle = QStringLiteral("Information - Please read Sample demonstration test instruction!");

/// How the learner leaves the feedback window.
enum class Leave { Back, CloseBox, Explain };

/// A home with `perPart` questions in each bank, its settings naming a history file of
/// its own, and the program started on it through the real start-up.
struct StudyProgram {
    TempHome settingsFolder;
    TempHome home;
    ScopedEnv systemDir{"TARVELO_SYSTEM_DIR", settingsFolder.path().toUtf8()};
    FakeServices fakes;
    ContentTables tables;
    Settings settings;
    SessionState state;
    std::unique_ptr<Application> app;
    QString historyPath;

    explicit StudyProgram(int perPart = 3, const QString& historyFile = QStringLiteral("history/history.sqlite"))
    {
        writeSmallHome(home, perPart);
        home.write(QStringLiteral("greentick1.gif"), TinyGif);
        home.write(QStringLiteral("redcross1.gif"), TinyGif);
        home.write(QStringLiteral("Audio/chimes.wav"), "RIFF");
        home.write(QStringLiteral("Audio/chord.wav"), "RIFF");
        historyPath = home.filePath(historyFile);
        settingsFolder.write(QStringLiteral("ctinit.ini"), "[CTINIT]\r\nhome_path=" + home.path().toUtf8() +
                                                                "\r\naudio=true\r\nhistory_path=" +
                                                                historyPath.toUtf8() + "\r\n");
        fakes.clock->current = QDateTime(QDate(2026, 12, 14), QTime(9, 0), Qt::UTC);
        app = std::make_unique<Application>(fakes.services(), tables, settings, state);
    }

    /// The start as main() runs it: start-up, then the history.
    bool start()
    {
        StartUp startUp(app->context(), tables, settings, nullptr);
        if (!startUp.Main())
            return false;
        app->startHistory();
        return true;
    }

    frmMain* menu() const { return qobject_cast<frmMain*>(app->mainMenu()); }

    FrmPracQuest* practice() const
    {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (auto* window = qobject_cast<FrmPracQuest*>(top); window && window->isVisible())
                return window;
        return nullptr;
    }

    /// The question on display is question number `n` of the banks; its right option.
    static int rightOptionOf(int number) { return number % 3; }
    int shownNumber() const { return practice()->Get_index() + 1; }

    void pick(int option) { userClick(practice(), QStringLiteral("Option1_%1").arg(option)); }

    /// Checks the current pick with "Answer" and leaves the feedback as asked, saying
    /// whether it was a guess; returns the verdict the feedback showed.
    QString answer(Leave leave = Leave::Back, bool guessed = false)
    {
        QString verdict;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            verdict = labelText(feedback, QStringLiteral("Label1"));
            if (guessed) {
                auto* box = child<QCheckBox>(feedback, QStringLiteral("chkGuessed"));
                QVERIFY(box && box->isVisible());
                userAccessibleAction(box, QAccessibleActionInterface::toggleAction());
                QVERIFY(box->isChecked());
            }
            switch (leave) {
            case Leave::Back: userClick(feedback, QStringLiteral("cmdBack")); break;
            case Leave::CloseBox: feedback->close(); break;
            case Leave::Explain:
                whenModalAppears<FrmExplain>([](FrmExplain* explain) { userClick(explain, QStringLiteral("CmdExit")); });
                userClick(feedback, QStringLiteral("Command1"));
                break;
            }
        });
        userClick(practice(), QStringLiteral("CmdCheckAns"));
        return verdict;
    }

    /// Answers the question on display right or wrong.
    void answerShown(bool right, Leave leave = Leave::Back)
    {
        const int correct = rightOptionOf(shownNumber());
        pick(right ? correct : (correct + 1) % 3);
        answer(leave);
    }

    void returnToMenu() { userClick(practice(), QStringLiteral("CmdReturn")); }

    /// What the file holds once every answer given so far is written.
    QList<StoredAnswer> stored() const
    {
        if (HistoryRecorder* recorder = app->recorder())
            recorder->waitUntilWritten();
        HistoryStore store;
        store.open(historyPath, HistoryStore::Access::ReadOnly);
        return store.answers();
    }

    HistorySnapshot snapshot() const
    {
        app->recorder()->waitUntilWritten();
        HistoryStore store;
        store.open(historyPath, HistoryStore::Access::ReadOnly);
        return store.snapshot();
    }

    void nextDay(int days = 1) { fakes.clock->current = fakes.clock->current.addDays(days); }
};

} // namespace

class TestStudyHistory : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup()
    {
        verifyNoWindowsLeft();
    }

    void theHistoryLivesWhereTheSettingsSay()
    {
        StudyProgram program;
        QVERIFY(program.start());
        QVERIFY(program.app->recorder());
        QCOMPARE(program.app->recorder()->path(), program.historyPath);
        QVERIFY(program.app->recorder()->isRecording());
        program.menu()->hide();
    }

    void practiceAnswersCheckedWithAnswerAreKeptOnce()
    {
        StudyProgram program;
        QVERIFY(program.start());
        userClick(program.menu(), QStringLiteral("CmdPractice"));
        QVERIFY(program.practice());
        // Question 1 shows with its first option selected: moving on without "Answer"
        // keeps nothing.
        QCOMPARE(program.shownNumber(), 1);
        userClick(program.practice(), QStringLiteral("CmdNext"));
        QCOMPARE(program.shownNumber(), 2);
        program.fakes.clock->current = program.fakes.clock->current.addSecs(12);

        // Question 2, right option 2: first a wrong answer left by the close box, then the
        // right one by Explain (another try of the same showing: not kept), then question
        // 3 right by Back with "I guessed" (kept as not remembered).
        program.pick(0);
        QCOMPARE(program.answer(Leave::CloseBox), QStringLiteral("Answer is INCORRECT!"));
        QCOMPARE(program.shownNumber(), 2);
        program.pick(2);
        QCOMPARE(program.answer(Leave::Explain), QStringLiteral("Answer is CORRECT!"));
        QCOMPARE(program.shownNumber(), 3);
        program.pick(0);
        QCOMPARE(program.answer(Leave::Back, true), QStringLiteral("Answer is CORRECT!"));
        // Question 4 right, by the keyboard alone.
        QCOMPARE(program.shownNumber(), 4);
        program.pick(1);
        whenModalAppears<frmAns>([](frmAns* feedback) { userAccessKey(feedback, Qt::Key_B); });
        userAccessKey(program.practice(), Qt::Key_A);
        QTRY_COMPARE(program.shownNumber(), 5);

        const QList<StoredAnswer> answers = program.stored();
        QCOMPARE(answers.size(), 3);
        struct Expected {
            int number;
            std::optional<int> chosen;
            bool right;
            int rating;
        };
        const Expected expected[] = {{2, 0, false, 1}, {3, 0, true, 1}, {4, 1, true, 3}};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(answers[i].questNo, expected[i].number);
            QCOMPARE(answers[i].bank, QuestionKey::bankOfPart((expected[i].number - 1) / 3 + 1));
            QCOMPARE(answers[i].mode, QStringLiteral("practice"));
            QCOMPARE(answers[i].chosen, expected[i].chosen);
            QCOMPARE(answers[i].right, expected[i].right);
            QCOMPARE(answers[i].rating, expected[i].rating);
            QCOMPARE(answers[i].time, program.fakes.clock->current.toUTC());
            QVERIFY(answers[i].question.startsWith(answers[i].bank + QStringLiteral("#%1#").arg(expected[i].number)));
        }
        // The first answer came twelve seconds after question 2 was shown.
        QCOMPARE(answers[0].seconds, 12.0);
        QCOMPARE(answers[1].seconds, 0.0);

        // Showing question 2 again is a new showing: its first check is kept again.
        userClick(program.practice(), QStringLiteral("CmdPrev"));
        userClick(program.practice(), QStringLiteral("CmdPrev"));
        userClick(program.practice(), QStringLiteral("CmdPrev"));
        QCOMPARE(program.shownNumber(), 2);
        program.pick(2);
        QCOMPARE(program.answer(Leave::Back), QStringLiteral("Answer is CORRECT!"));
        QCOMPARE(program.stored().size(), 4);
        QCOMPARE(program.stored().last().questNo, 2);
        QCOMPARE(program.stored().last().rating, 3);
        program.practice()->hide();
    }

    void iGuessedIsOfferedForARightAnswerOnly()
    {
        StudyProgram program;
        QVERIFY(program.start());
        userClick(program.menu(), QStringLiteral("CmdPractice"));
        bool offeredAfterWrong = true;
        QString name, tip;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            offeredAfterWrong = child<QCheckBox>(feedback, QStringLiteral("chkGuessed"))->isVisible();
            userClick(feedback, QStringLiteral("cmdBack"));
        });
        program.pick(0); // question 1 wants option 1
        userClick(program.practice(), QStringLiteral("CmdCheckAns"));
        QVERIFY(!offeredAfterWrong);
        // Another try in the same showing is not kept, so it offers nothing: show the
        // question afresh.
        userClick(program.practice(), QStringLiteral("CmdNext"));
        userClick(program.practice(), QStringLiteral("CmdPrev"));
        QCOMPARE(program.shownNumber(), 1);

        program.pick(1);
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            auto* box = child<QCheckBox>(feedback, QStringLiteral("chkGuessed"));
            name = box->accessibleName();
            tip = box->toolTip();
            QCOMPARE(box->text(), QStringLiteral("I &guessed"));
            // Alt+G ticks it, and Back leaves.
            userAccessKey(feedback, Qt::Key_G);
            QTRY_VERIFY(box->isChecked());
            userAccessKey(feedback, Qt::Key_B);
        });
        userClick(program.practice(), QStringLiteral("CmdCheckAns"));
        QTRY_COMPARE(program.shownNumber(), 2);
        QCOMPARE(name, QStringLiteral("I guessed"));
        QVERIFY(!tip.isEmpty());
        const QList<StoredAnswer> answers = program.stored();
        QCOMPARE(answers.size(), 2);
        QCOMPARE(answers[0].rating, 1);
        // A guess is kept as not remembered, and marked as a right answer.
        QCOMPARE(answers[1].rating, 1);
        QVERIFY(answers[1].right);
        program.practice()->hide();
    }

    void anAnswerIsKeptWhenTheProgramEndsFromTheExplanation()
    {
        StudyProgram program;
        QVERIFY(program.start());
        userClick(program.menu(), QStringLiteral("CmdPractice"));
        program.pick(1);
        int keptWhenEnded = -1;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            whenModalAppears<FrmExplain>([&](FrmExplain* explain) {
                // Ending the program skips every destructor: what is not on the disk by
                // then is lost. Read the file with a reader of its own, without waiting.
                program.app->context().services.programEnd->endNow(0);
                HistoryStore store;
                store.open(program.historyPath, HistoryStore::Access::ReadOnly);
                keptWhenEnded = int(store.answers().size());
                userClick(explain, QStringLiteral("CmdExit"));
            });
            userClick(feedback, QStringLiteral("Command1"));
        });
        userClick(program.practice(), QStringLiteral("CmdCheckAns"));
        QCOMPARE(program.fakes.programEnd->calls, 1);
        QCOMPARE(keptWhenEnded, 1);
        QCOMPARE(program.stored().size(), 1);
        program.practice()->hide();
    }

    void aFinishedSampleTestIsKeptWithEveryQuestion()
    {
        StudyProgram program(10);
        QVERIFY(program.start());
        program.fakes.messageBoxes->expect(SampleRulesTitle, MsgAnswer::Ok);
        userClick(program.menu(), QStringLiteral("CmdSample"));
        FrmSampletest* test = program.app->sampleTestFlow()->testWindow();
        QVERIFY(test);
        // Two questions answered (the second after 7 seconds), the rest left when the
        // time runs out.
        userClick(test, QStringLiteral("Option1_0"));
        userClick(test, QStringLiteral("CmdNext"));
        program.fakes.clock->current = program.fakes.clock->current.addSecs(7);
        userClick(test, QStringLiteral("Option1_2"));
        program.fakes.messageBoxes->expect(QStringLiteral("Warning - 10 mins remaining"), MsgAnswer::Ok);
        program.fakes.messageBoxes->expect(QStringLiteral("Warning - Times Up"), MsgAnswer::Ok);
        for (int i = 0; i < 45 * 60; ++i) {
            FakeTicker* ticker = program.fakes.timers->tickers().last();
            if (!ticker || !ticker->isActive())
                break;
            ticker->tick();
            QCoreApplication::processEvents();
        }
        FrmResult* result = program.app->sampleTestFlow()->resultWindow();
        QVERIFY(result);
        const QString verdict = result->LblSummary()->text();

        const HistorySnapshot history = program.snapshot();
        QCOMPARE(history.tests.size(), 1);
        const TestRow& row = history.tests.first();
        QCOMPARE(row.rules, QStringLiteral("Sample Test"));
        QCOMPARE(row.total, 20);
        QCOMPARE(row.verdict, verdict);
        QCOMPARE(row.seconds, 45 * 60);
        QCOMPARE(row.score, int(program.state.TestAnswers[0].Correct + program.state.TestAnswers[1].Correct));
        const QList<StoredAnswer> answers = program.stored();
        QCOMPARE(answers.size(), 20);
        QCOMPARE(answers[0].chosen, std::optional<int>(0));
        QCOMPARE(answers[1].chosen, std::optional<int>(2));
        QCOMPARE(answers[1].seconds, 7.0);
        for (const StoredAnswer& answer : answers) {
            QCOMPARE(answer.mode, QStringLiteral("test"));
            QCOMPARE(answer.testId, row.id);
        }
        for (int i = 2; i < 20; ++i) {
            QCOMPARE(answers[i].chosen, std::nullopt);
            QVERIFY(!answers[i].right);
            QCOMPARE(answers[i].rating, 1);
        }
        // Twenty different questions, none from the non-testable bank.
        QSet<QString> questions;
        for (const StoredAnswer& answer : answers) {
            questions.insert(answer.question);
            QVERIFY(answer.part >= 1 && answer.part <= 3);
        }
        QCOMPARE(questions.size(), 20);
        userClick(result, QStringLiteral("Command1")); // Main Menu
        program.menu()->hide();
    }

    void aTestThatNeverFinishedLeavesNothing()
    {
        StudyProgram program(10);
        QVERIFY(program.start());
        program.fakes.messageBoxes->expect(SampleRulesTitle, MsgAnswer::Ok);
        userClick(program.menu(), QStringLiteral("CmdSample"));
        QPointer<FrmSampletest> test = program.app->sampleTestFlow()->testWindow();
        userClick(test, QStringLiteral("Option1_0"));
        // Closed down from outside: the menu comes back, and no test is kept.
        delete test.data();
        QTRY_VERIFY(program.menu()->isVisible());
        QCOMPARE(program.stored().size(), 0);
        QCOMPARE(program.snapshot().tests.size(), 0);
        program.menu()->hide();
    }

    void aRuleSetTestIsKeptWithItsOwnVerdict()
    {
        StudyProgram program(10);
        TestRules rules;
        rules.key = QStringLiteral("short");
        rules.name = QStringLiteral("Short Test");
        rules.perPart = {1, 1, 1, 0, 0};
        rules.minutes = 5;
        rules.passMark = 2;
        rules.allRight = {false, false, true, false, false};
        ContentTables tables;
        const QStringList texts{QStringLiteral("One?"), QStringLiteral("Two?"), QStringLiteral("Three?")};
        tables.Questions.clear();
        for (int i = 0; i < 3; ++i) {
            QuestionRecord question;
            question.QuestNo = std::int16_t(i + 1);
            question.Question = texts[i];
            question.CorrectAnswer = 1;
            tables.Questions.append(question);
        }
        tables.Questions.append(QuestionRecord{});
        tables.PartStart2 = 1;
        tables.PartStart3 = 2;
        tables.PartStart4 = 3;
        SessionState state;
        for (int i = 0; i < 3; ++i) {
            state.TestQuestions[std::size_t(i)] = tables.Questions[i];
            state.TestQuestionIndexes[std::size_t(i)] = i;
        }
        state.TestAnswers[0] = {1, 1};
        state.TestAnswers[1] = {1, 1};
        state.TestAnswers[2] = {0, 0};
        const QDateTime finished(QDate(2026, 12, 14), QTime(9, 30), Qt::UTC);
        const TestRecord record = TestHistory::record(rules, state, tables, finished, 200, {3.0, 4.0, 5.5});
        QCOMPARE(record.rules, QStringLiteral("Short Test"));
        QCOMPARE(record.score, 2);
        QCOMPARE(record.total, 3);
        QCOMPARE(record.verdict, QStringLiteral("Not passed: 1 of the 1 questions from Part 3 was wrong"));
        QCOMPARE(record.seconds, 200);
        QCOMPARE(record.answers.size(), 3);
        QCOMPARE(record.answers[2].question.key, QuestionKey::forIndex(tables, 2).key);
        QCOMPARE(record.answers[2].chosen, std::optional<int>(0));
        QVERIFY(!record.answers[2].right);
        QCOMPARE(record.answers[2].seconds, 5.5);
        QCOMPARE(record.answers[0].time, finished);
    }

    void myMistakesFollowsItsRuleOverDays()
    {
        StudyProgram program;
        QVERIFY(program.start());
        // Nothing answered yet: a calm word, and the menu stays.
        program.fakes.messageBoxes->expect(MistakesTitle, MsgAnswer::Ok);
        userClick(program.menu(), QStringLiteral("CmdMistakes"));
        QCOMPARE(program.fakes.messageBoxes->answered().last().request.text,
                 QStringLiteral("You have no mistakes to practise. Well done!"));
        QVERIFY(program.menu()->isVisible());
        QVERIFY(!program.practice());

        // Day 1: questions 1 and 2 wrong, a minute apart, question 3 right.
        userClick(program.menu(), QStringLiteral("CmdPractice"));
        program.answerShown(false);
        userClick(program.practice(), QStringLiteral("CmdNext"));
        program.fakes.clock->current = program.fakes.clock->current.addSecs(60);
        program.answerShown(false);
        userClick(program.practice(), QStringLiteral("CmdNext"));
        program.answerShown(true);
        program.returnToMenu();

        // The latest mistake first; the mode shows where the learner is in its list.
        program.nextDay();
        userAccessKey(program.menu(), Qt::Key_M);
        QTRY_VERIFY(program.practice());
        FrmPracQuest* window = program.practice();
        QVERIFY(window);
        QCOMPARE(window->studyMode(), std::optional<StudyMode>(StudyMode::Mistakes));
        QCOMPARE(labelText(window, QStringLiteral("LblHeader")), QStringLiteral("My Mistakes"));
        QCOMPARE(labelText(window, QStringLiteral("LblListPlace")), QStringLiteral("Question 1 of 2"));
        QCOMPARE(child<QLabel>(window, QStringLiteral("LblListPlace"))->accessibleName(),
                 QStringLiteral("My Mistakes: question 1 of 2"));
        QCOMPARE(program.shownNumber(), 2);
        // The range controls are gone in a list.
        for (const QString& name : {QStringLiteral("CmdTopic1"), QStringLiteral("CmdTopic2"), QStringLiteral("CmdTopic3"),
                                    QStringLiteral("CmdNonTest"), QStringLiteral("CmdResult"), QStringLiteral("LblQuest")})
            QVERIFY2(!child<QWidget>(window, name)->isVisible(), qPrintable(name));

        // Day 2: question 2 right (a review answer), question 1 wrong again. Next and
        // Prev follow the list.
        program.answerShown(true);
        QCOMPARE(labelText(window, QStringLiteral("LblListPlace")), QStringLiteral("Question 2 of 2"));
        QCOMPARE(program.shownNumber(), 1);
        userClick(window, QStringLiteral("CmdPrev"));
        QCOMPARE(program.shownNumber(), 2);
        userClick(window, QStringLiteral("CmdNext"));
        program.answerShown(false);
        program.fakes.messageBoxes->expect(MistakesTitle, MsgAnswer::Ok);
        userClick(window, QStringLiteral("CmdNext"));
        QCOMPARE(program.fakes.messageBoxes->answered().last().request.text,
                 QStringLiteral("That was the last question of My Mistakes."));
        QVERIFY(program.menu()->isVisible());
        QCOMPARE(program.stored().last().mode, QStringLiteral("review"));

        // Question 2 has one day with a right answer since its mistake: still listed.
        userAccessibleAction(program.menu()->CmdMistakes(), QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(program.practice());
        QCOMPARE(labelText(program.practice(), QStringLiteral("LblListPlace")), QStringLiteral("Question 1 of 2"));
        QCOMPARE(program.shownNumber(), 1); // the latest mistake
        userClick(program.practice(), QStringLiteral("CmdNext"));
        // A second right answer the same day counts once; a right answer on the last
        // question ends the list.
        program.fakes.messageBoxes->expect(MistakesTitle, MsgAnswer::Ok);
        program.answerShown(true);
        QVERIFY(program.menu()->isVisible());

        // Day 3: right again, on a second day: question 2 leaves; question 1 stays.
        program.nextDay();
        userClick(program.menu(), QStringLiteral("CmdMistakes"));
        QCOMPARE(program.shownNumber(), 1);
        userClick(program.practice(), QStringLiteral("CmdNext"));
        QCOMPARE(program.shownNumber(), 2);
        program.fakes.messageBoxes->expect(MistakesTitle, MsgAnswer::Ok);
        program.answerShown(true);
        userClick(program.menu(), QStringLiteral("CmdMistakes"));
        QCOMPARE(labelText(program.practice(), QStringLiteral("LblListPlace")), QStringLiteral("Question 1 of 1"));
        QCOMPARE(program.shownNumber(), 1);
        program.returnToMenu();

        // The described practice is as it was: no list, its heading and its controls.
        userClick(program.menu(), QStringLiteral("CmdPractice"));
        window = program.practice();
        QCOMPARE(window->studyMode(), std::nullopt);
        QCOMPARE(labelText(window, QStringLiteral("LblHeader")), QStringLiteral("Practice Question"));
        QCOMPARE(window->windowTitle(), QStringLiteral("TarVELO(TM) - Practice Question"));
        QVERIFY(child<QWidget>(window, QStringLiteral("CmdTopic1"))->isVisible());
        QVERIFY(!child<QWidget>(window, QStringLiteral("LblListPlace"))->isVisible());
        QCOMPARE(program.shownNumber(), 1);
        window->hide();
    }

    void todaysReviewFollowsItsRuleOverDays()
    {
        StudyProgram program(4); // sixteen questions
        QVERIFY(program.start());
        // A new learner: the first ten questions, as new ones.
        userAccessKey(program.menu(), Qt::Key_R);
        QTRY_VERIFY(program.practice());
        FrmPracQuest* window = program.practice();
        QVERIFY(window);
        QCOMPARE(labelText(window, QStringLiteral("LblHeader")), QStringLiteral("Today's Review"));
        QCOMPARE(window->windowTitle(), QStringLiteral("TarVELO(TM) - Today's Review"));
        QCOMPARE(labelText(window, QStringLiteral("LblListPlace")), QStringLiteral("Question 1 of 10"));
        // Three answered: two right, one wrong (which stays for another try).
        program.answerShown(true);
        program.answerShown(true);
        program.answerShown(false);
        QCOMPARE(labelText(window, QStringLiteral("LblListPlace")), QStringLiteral("Question 3 of 10"));
        program.returnToMenu();
        for (const StoredAnswer& answer : program.stored())
            QCOMPARE(answer.mode, QStringLiteral("review"));

        // Later the same day: seven new ones are left for today, and nothing is due.
        userClick(program.menu(), QStringLiteral("CmdReview"));
        QCOMPARE(labelText(program.practice(), QStringLiteral("LblListPlace")), QStringLiteral("Question 1 of 7"));
        QCOMPARE(program.shownNumber(), 4);
        program.returnToMenu();

        // The next day the wrong one is due first, then ten new ones.
        program.nextDay();
        userClick(program.menu(), QStringLiteral("CmdReview"));
        QCOMPARE(labelText(program.practice(), QStringLiteral("LblListPlace")), QStringLiteral("Question 1 of 11"));
        QCOMPARE(program.shownNumber(), 3);
        program.returnToMenu();

        // Three days after the first answers the two right ones are due as well.
        program.nextDay(2);
        userClick(program.menu(), QStringLiteral("CmdReview"));
        QCOMPARE(labelText(program.practice(), QStringLiteral("LblListPlace")), QStringLiteral("Question 1 of 13"));
        program.returnToMenu();
        // The menu reads only what this list needs; the whole cards give the same list.
        HistoryStore store;
        store.open(program.historyPath, HistoryStore::Access::ReadOnly);
        const QList<QuestionKey> bank = QuestionKey::allOf(program.tables);
        const QDateTime now = program.fakes.clock->current;
        QCOMPARE(StudyLists::todaysReview(store.snapshot(HistoryStore::Content::ReviewOnly), bank, now),
                 StudyLists::todaysReview(store.snapshot(HistoryStore::Content::CardsOnly), bank, now));
        QCOMPARE(StudyLists::todaysReview(store.snapshot(HistoryStore::Content::ReviewOnly), bank, now).size(), 13);
        program.menu()->hide();
    }

    void nothingDueSaysSoCalmly()
    {
        StudyProgram program(1); // four questions
        QVERIFY(program.start());
        // Every question answered right this morning, as another copy of the program
        // would have left them: once the program's own writer has made the file, so the
        // two do not race to create it.
        program.app->recorder()->waitUntilWritten();
        {
            HistoryStore store;
            QCOMPARE(store.open(program.historyPath), HistoryStore::Status::Open);
            QList<AnswerRecord> answers;
            for (const QuestionKey& key : QuestionKey::allOf(program.tables)) {
                AnswerRecord answer;
                answer.question = key;
                answer.time = program.fakes.clock->current.addSecs(-3600);
                answer.mode = QStringLiteral("practice");
                answer.chosen = 0;
                answer.right = true;
                answer.rating = AnswerRecord::ratingFor(true);
                answers.append(answer);
            }
            QVERIFY(store.recordAnswers(answers));
        }
        QCOMPARE(program.stored().size(), 4);
        program.fakes.messageBoxes->expect(ReviewTitle, MsgAnswer::Ok);
        userClick(program.app->mainMenu(), QStringLiteral("CmdReview"));
        // Every question answered and none wrong: nothing to offer but the day.
        const QDate due = program.fakes.clock->current.addSecs(-3600).addDays(3).date();
        QCOMPARE(program.fakes.messageBoxes->answered().last().request.text,
                 QStringLiteral("Nothing is due for review today.\nThe next question is due on %1.")
                     .arg(QLocale().toString(due, QStringLiteral("dddd d MMMM yyyy"))));
        QVERIFY(!program.practice());
        program.menu()->hide();
    }

    void anEmptyReviewOffersMistakesOrNewQuestions()
    {
        StudyProgram program(4); // sixteen questions
        QVERIFY(program.start());
        program.app->recorder()->waitUntilWritten();
        {
            // Today's ten new questions are used up this morning: one wrong, nine right.
            HistoryStore store;
            QCOMPARE(store.open(program.historyPath), HistoryStore::Status::Open);
            QList<AnswerRecord> answers;
            const QList<QuestionKey> keys = QuestionKey::allOf(program.tables);
            for (int i = 0; i < 10; ++i) {
                AnswerRecord answer;
                answer.question = keys.at(i);
                answer.time = program.fakes.clock->current.addSecs(-3600);
                answer.mode = QStringLiteral("practice");
                answer.chosen = 0;
                answer.right = i != 0;
                answer.rating = AnswerRecord::ratingFor(answer.right);
                answers.append(answer);
            }
            QVERIFY(store.recordAnswers(answers));
        }
        // The wrong one is due tomorrow: ask for new ones instead of the mistake (NO).
        program.fakes.messageBoxes->expect(ReviewTitle, MsgAnswer::No);
        userClick(program.app->mainMenu(), QStringLiteral("CmdReview"));
        const QString text = program.fakes.messageBoxes->answered().last().request.text;
        QVERIFY2(text.startsWith(QStringLiteral("Nothing is due for review today.\nThe next question is due on ")),
                 qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Click YES to practise My Mistakes (1 question).")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Click NO to practise 6 new questions you have not answered yet.")),
                 qPrintable(text));
        QVERIFY(program.practice());
        QCOMPARE(labelText(program.practice(), QStringLiteral("LblListPlace")), QStringLiteral("Question 1 of 6"));
        QCOMPARE(program.shownNumber(), 11);
        program.returnToMenu();
        program.menu()->hide();
    }

    void aDamagedHistoryIsToldOnceAndANewOneKeepsTheAnswers()
    {
        StudyProgram program;
        program.home.write(QStringLiteral("history/history.sqlite"), QByteArray(4096, 'x'));
        program.fakes.messageBoxes->expect(HistoryTitle, MsgAnswer::Ok);
        QVERIFY(program.start());
        QTRY_COMPARE(program.fakes.messageBoxes->answered().size(), 1);
        const MessageBoxRequest told = program.fakes.messageBoxes->answered().first().request;
        QVERIFY2(told.text.startsWith(QStringLiteral("Your study history was damaged. It has been kept as")),
                 qPrintable(told.text));
        QCOMPARE(told.icon, MsgIcon::Information);

        userClick(program.menu(), QStringLiteral("CmdPractice"));
        program.answerShown(true);
        QCOMPARE(program.stored().size(), 1);
        QCOMPARE(program.fakes.messageBoxes->answered().size(), 1);
        program.practice()->hide();
    }

    void aFolderThatCannotBeWrittenIsToldOnceAndPracticeGoesOn()
    {
        StudyProgram program(3, QStringLiteral("locked/history.sqlite"));
        QDir(program.home.path()).mkdir(QStringLiteral("locked"));
        QFile::setPermissions(program.home.filePath(QStringLiteral("locked")),
                              QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        // Before the history starts: its writer thread takes the permissions with it.
        ScopedFilePermissionsApply permissions;
        if (!permissions.applies())
            QSKIP("file permissions cannot be made to count here");
        program.fakes.messageBoxes->expect(HistoryTitle, MsgAnswer::Ok);
        QVERIFY(program.start());
        QTRY_COMPARE(program.fakes.messageBoxes->answered().size(), 1);
        QVERIFY(program.fakes.messageBoxes->answered().first().request.text.contains(
            QStringLiteral("so the answers of this session will not be kept")));
        QVERIFY(!program.app->recorder()->isRecording());

        // Practice works as ever, without "I guessed" and without another word.
        userClick(program.menu(), QStringLiteral("CmdPractice"));
        bool guessOffered = true;
        whenModalAppears<frmAns>([&](frmAns* feedback) {
            guessOffered = child<QCheckBox>(feedback, QStringLiteral("chkGuessed"))->isVisible();
            userClick(feedback, QStringLiteral("cmdBack"));
        });
        program.pick(1);
        userClick(program.practice(), QStringLiteral("CmdCheckAns"));
        QVERIFY(!guessOffered);
        QCOMPARE(program.shownNumber(), 2);
        QCOMPARE(program.state.PracticeAnswers.at(0).Correct, std::int16_t(1));
        QVERIFY(!QFileInfo::exists(program.historyPath));
        // The lists read as empty.
        program.fakes.messageBoxes->expect(MistakesTitle, MsgAnswer::Ok);
        program.returnToMenu();
        userClick(program.menu(), QStringLiteral("CmdMistakes"));
        QCOMPARE(program.fakes.messageBoxes->answered().size(), 2);
        program.menu()->hide();
    }

    void theMenuButtonsHaveFreeKeysNamesAndTips()
    {
        StudyProgram program;
        // A rule set whose name would take the M of "My Mistakes".
        program.home.write(QStringLiteral("testrules.ini"),
                           "[current]\r\nname = My Rules Test\r\npart1 = 1\r\npart2 = 1\r\npart3 = 1\r\n"
                           "minutes = 10\r\nwarning_minutes_left = 0\r\npass_mark = 2\r\n");
        QVERIFY(program.start());
        frmMain* menu = program.menu();
        QCOMPARE(menu->CmdMistakes()->text(), QStringLiteral("&My Mistakes"));
        QCOMPARE(menu->CmdReview()->text(), QStringLiteral("Today's &Review"));
        QCOMPARE(menu->CmdMistakes()->accessibleName(), QStringLiteral("My Mistakes"));
        QCOMPARE(menu->CmdReview()->accessibleName(), QStringLiteral("Today's Review"));
        QVERIFY(menu->CmdMistakes()->toolTip().endsWith(QStringLiteral("ALT+M")));
        QVERIFY(menu->CmdReview()->toolTip().endsWith(QStringLiteral("ALT+R")));
        QCOMPARE(menu->rulesTestButtons().size(), 1);
        QCOMPARE(menu->rulesTestButtons().first()->text(), QStringLiteral("My Rules &Test"));
        QStringList keys;
        for (QPushButton* button : menu->findChildren<QPushButton*>()) {
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            if (!key.isEmpty())
                keys << key.toString();
        }
        QCOMPARE(QSet<QString>(keys.cbegin(), keys.cend()).size(), keys.size());
        // Tab walks the buttons in the order they stand, the new ones among them.
        QList<QWidget*> order{menu->CmdPractice()};
        for (QWidget* w = menu->CmdPractice()->nextInFocusChain(); order.size() < 11 && w != menu->CmdPractice();
             w = w->nextInFocusChain()) {
            if (qobject_cast<QPushButton*>(w) && w->isVisible())
                order << w;
        }
        const QList<QWidget*> expected{menu->CmdPractice(), menu->CmdNonPrac(), menu->CmdSample(),
                                       menu->rulesTestButtons().first(), menu->CmdMistakes(), menu->CmdReview(),
                                       menu->cmdProgress(), menu->cmdSettings(), menu->cmdHelp(), menu->CmdAbout(),
                                       menu->CmdExit()};
        QCOMPARE(order, expected);
        menu->hide();
    }
};

TARVELO_TEST_MAIN(TestStudyHistory)
#include "tst_studyhistory.moc"
