// "My Progress" on a history written in the test: the figures per Part, the tests list,
// the export through the save dialog, "Am I ready?" against a closed form, a missing or
// damaged history, and the keys and screen-reader actions that work the window.

#include "history/FsrsScheduler.h"
#include "history/HistoryExport.h"
#include "history/HistoryStore.h"
#include "history/QuestionKey.h"
#include "history/TestRecord.h"
#include "progress/FrmProgress.h"
#include "support/TempHome.h"
#include "support/TestMain.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDateEdit>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

using namespace testsupport;

namespace {

// Part 1: questions 0 to 2; Part 2: 3; Part 3: 4; Part 4: 5; Part 5 (values): 6 and 7.
// Question 7 has two options, the rest three.
void fillTables(ContentTables& tables)
{
    tables.Questions = QVector<QuestionRecord>(9);
    for (int i = 0; i < 8; ++i) {
        QuestionRecord& question = tables.Questions[i];
        question.QuestNo = std::int16_t(i + 1);
        question.Question = QStringLiteral("What is asked in question %1?").arg(i + 1);
        question.Answer1 = QStringLiteral("One");
        question.Answer2 = QStringLiteral("Two");
        question.Answer3 = i == 7 ? QStringLiteral("N/A") : QStringLiteral("Three");
    }
    tables.PartStart1 = 0;
    tables.PartStart2 = 3;
    tables.PartStart3 = 4;
    tables.PartStart4 = 5;
    tables.PartStart5 = 6;
}

// All three Part 1 questions and both values questions: every test draws the same five.
const QByteArray SmallRules = "[small]\n"
                              "name = Small Test\n"
                              "part1 = 3\n"
                              "part5 = 2\n"
                              "minutes = 10\n"
                              "warning_minutes_left = 0\n"
                              "pass_mark = 4\n"
                              "all_right_parts = 5\n";

AnswerRecord answer(const ContentTables& tables, int index, const QDateTime& time, bool right,
                    const QString& mode = QStringLiteral("practice"))
{
    AnswerRecord record;
    record.question = QuestionKey::forIndex(tables, index);
    record.time = time;
    record.mode = mode;
    record.chosen = right ? 0 : 1;
    record.right = right;
    record.rating = AnswerRecord::ratingFor(right);
    record.seconds = 6.5;
    return record;
}

// The whole percent the window shows for a rule set.
int shownPercent(const QString& text, const QString& ruleSet)
{
    const QRegularExpression figure(QStringLiteral("Your chance of passing \"%1\": (\\d+) %").arg(ruleSet));
    const QRegularExpressionMatch match = figure.match(text);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString cellText(QTableWidget* table, int row, int column)
{
    QTableWidgetItem* item = table->item(row, column);
    return item ? item->text() : QStringLiteral("<none>");
}

/// Shows the window as the menu does and waits until it has read the history.
void showAndRead(FrmProgress& window)
{
    window.load();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    QTRY_VERIFY(!window.isReading());
}

} // namespace

class TestFrmProgress : public QObject {
    Q_OBJECT

    // The learner's answers, with the fake clock at 10:00 on 13 December 2026.
    struct Learner {
        TempHome home;
        WindowFixture fixture;
        QDateTime now;
        QDateTime threeDaysAgo;

        Learner()
        {
            fillTables(fixture.tables);
            fixture.settings.home_path = home.path();
            fixture.settings.history_path = home.filePath(QStringLiteral("history/history.sqlite"));
            home.write(QStringLiteral("testrules.ini"), SmallRules);
            now = fixture.fakes.clock->current;
            threeDaysAgo = now.addDays(-3);
        }

        void writeHistory()
        {
            const ContentTables& tables = fixture.tables;
            HistoryStore store;
            QCOMPARE(store.open(fixture.settings.history_path), HistoryStore::Status::Open);
            TestRecord test;
            test.finished = now.addDays(-5);
            test.rules = QStringLiteral("Sample  Test");
            test.score = 1;
            test.total = 2;
            test.verdict = QStringLiteral("You did not pass this time.");
            test.seconds = 125;
            test.answers = {answer(tables, 4, test.finished, true, QStringLiteral("test")),
                            answer(tables, 5, test.finished, false, QStringLiteral("test"))};
            test.answers[1].chosen = std::nullopt;
            QVERIFY(store.recordTest(test));
            QVERIFY(store.recordAnswer(answer(tables, 0, threeDaysAgo, true)));
            QVERIFY(store.recordAnswer(answer(tables, 1, threeDaysAgo, false)));
            QVERIFY(store.recordAnswer(answer(tables, 3, now.addSecs(-600), true)));
            QVERIFY(store.recordAnswer(answer(tables, 6, threeDaysAgo, true)));
            QVERIFY(store.recordAnswer(answer(tables, 7, now.addSecs(-300), true)));
        }
    };

    // The recall the memory model gives an answer of `rating` on a new question at
    // `answered`, seen from `at`.
    static double recallOf(const QDateTime& answered, FsrsRating rating, const QDateTime& at)
    {
        const FsrsScheduler scheduler;
        return scheduler.retrievability(scheduler.review(FsrsCard{}, answered, rating), at);
    }

    // P(pass) of the small rule set, worked out from the answer chances: both values
    // questions right, and at least two of the three Part 1 questions.
    static double smallTestPass(const QDateTime& testTime, const QDateTime& now)
    {
        const QDateTime threeDaysAgo = now.addDays(-3);
        const double r0 = recallOf(threeDaysAgo, FsrsRating::Good, testTime);
        const double r6 = recallOf(threeDaysAgo, FsrsRating::Good, testTime);
        const double p0 = r0 + (1 - r0) / 3;
        // Last answered wrong: a pure guess until answered right again.
        const double p1 = 1.0 / 3;
        // Never answered: one right first answer of two in Part 1, with two pretend guesses.
        const double p2 = (1 + 2.0 / 3) / (2 + 2);
        const double p6 = r6 + (1 - r6) / 3;
        const double r7 = recallOf(now.addSecs(-300), FsrsRating::Good, testTime);
        const double p7 = r7 + (1 - r7) / 2;
        const double twoOfThree = p0 * p1 * p2 + p0 * p1 * (1 - p2) + p0 * (1 - p1) * p2 + (1 - p0) * p1 * p2;
        return p6 * p7 * twoOfThree;
    }

private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    void showsThePartsTheTestsAndTheGoal()
    {
        Learner learner;
        learner.writeHistory();
        FrmProgress window(learner.fixture.context());
        showAndRead(window);
        QVERIFY(window.lblNoHistory()->isHidden());

        QTableWidget* parts = window.tblParts();
        QCOMPARE(parts->rowCount(), 5);
        // questions, seen, remembered, due today
        const QList<QStringList> expected{
            {QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("0"), QStringLiteral("2")},
            {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0")},
            {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")},
            {QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1")},
            // The values questions have a row of their own instead of counting as Part 4's.
            {QStringLiteral("2"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1")},
        };
        for (int row = 0; row < 5; ++row) {
            QStringList shown;
            for (int column = 1; column <= 4; ++column)
                shown << cellText(parts, row, column);
            QCOMPARE(shown, expected[row]);
        }
        QCOMPARE(cellText(parts, 4, 0), PartTitles::Part5);

        QTableWidget* tests = window.tblTests();
        QCOMPARE(tests->rowCount(), 1);
        QCOMPARE(cellText(tests, 0, 1), QStringLiteral("Sample Test"));
        QCOMPARE(cellText(tests, 0, 2), QStringLiteral("1 of 2"));
        QCOMPARE(cellText(tests, 0, 3), QStringLiteral("You did not pass this time."));
        QCOMPARE(cellText(tests, 0, 4), QStringLiteral("2 min 5 s"));
        QCOMPARE(cellText(tests, 0, 0), QLocale().toString(QDate(2026, 12, 8), QLocale::ShortFormat));

        // 7 answers since the first answer five days ago: one week begun, not four.
        QCOMPARE(window.lblGoal()->text(),
                 QStringLiteral("Weekly goal: 50 answers. Your average in your first week: 7.0 answers a week."));
        // The week under each bar says its year.
        const auto axes = window.chtAccuracy()->chart()->axes(Qt::Horizontal);
        QCOMPARE(axes.size(), 1);
        QCOMPARE(qobject_cast<QBarCategoryAxis*>(axes.first())->categories(),
                 QStringList{QLocale().toString(QDate(2026, 12, 7), QStringLiteral("d MMM yyyy"))});
        QVERIFY(window.chtAccuracy()->accessibleDescription().contains(QStringLiteral("7 answers, 5 right (71 %)")));
        window.close();
    }

    void readinessMatchesTheClosedFormTodayAndOnAnotherDay()
    {
        Learner learner;
        learner.writeHistory();
        FrmProgress window(learner.fixture.context());
        showAndRead(window);
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
        QCOMPARE(window.tabs()->currentIndex(), 1);
        QTRY_VERIFY(!window.isEstimating() && !window.readiness().isEmpty());

        const QString text = window.txtReadiness()->toPlainText();
        const double today = smallTestPass(learner.now, learner.now) * 100;
        const int shown = shownPercent(text, QStringLiteral("Small Test"));
        QVERIFY2(std::abs(shown - today) <= 1.0, qPrintable(QStringLiteral("%1 shown, %2 worked out").arg(shown).arg(today)));
        // Both values questions must be right: what that rule costs is said too.
        QVERIFY(text.contains(QStringLiteral("Without the rule that all 2 Australian values questions must be right")));
        QVERIFY(text.contains(QStringLiteral("Question 3: What is asked in question 3?")));
        // The built-in test needs more questions than this bank holds, and says so.
        QVERIFY(text.contains(QStringLiteral("needs 7 questions from Part 2, but there are only 1")));
        QCOMPARE(window.readiness().last().result.testsDrawn, 10000);

        // A week later, set with the keys: the day goes up one at a time.
        QTest::keyClick(&window, Qt::Key_D, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), window.dtTestDate());
        for (int day = 0; day < 7; ++day)
            QTest::keyClick(window.dtTestDate(), Qt::Key_Up);
        QCOMPARE(window.dtTestDate()->date(), learner.now.date().addDays(7));
        QTRY_VERIFY(!window.isEstimating() &&
                    window.txtReadiness()->toPlainText().contains(QStringLiteral("Sunday 20 December 2026")));
        const double later = smallTestPass(learner.now.addDays(7), learner.now) * 100;
        const int shownLater = shownPercent(window.txtReadiness()->toPlainText(), QStringLiteral("Small Test"));
        QVERIFY2(std::abs(shownLater - later) <= 1.0,
                 qPrintable(QStringLiteral("%1 shown, %2 worked out").arg(shownLater).arg(later)));
        QVERIFY(later < today - 5); // forgetting shows
        window.close();
    }

    void exportWritesEveryAnswerThroughTheSaveDialog()
    {
        Learner learner;
        const ContentTables& tables = learner.fixture.tables;
        {
            HistoryStore store;
            QCOMPARE(store.open(learner.fixture.settings.history_path), HistoryStore::Status::Open);
            QVERIFY(store.recordAnswer(answer(tables, 0, learner.threeDaysAgo, true)));
            TestRecord test;
            test.finished = learner.now;
            test.rules = QStringLiteral("Small Test");
            test.total = 1;
            test.verdict = QStringLiteral("Not passed");
            test.answers = {answer(tables, 6, learner.now, false, QStringLiteral("test"))};
            test.answers[0].chosen = std::nullopt;
            QVERIFY(store.recordTest(test));
        }
        const QString target = learner.home.filePath(QStringLiteral("my answers.csv"));
        learner.fixture.fakes.fileDialogs->paths = {QString(), target}; // Cancel first, then a file
        FrmProgress window(learner.fixture.context());
        showAndRead(window);

        QVERIFY(window.cmdExport()->isEnabled());
        // An access key clicks its button a moment later, as a click would look.
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(learner.fixture.fakes.fileDialogs->titles.size(), 1);
        QVERIFY(!QFile::exists(target));
        QVERIFY(learner.fixture.fakes.fileDialogs->suggestions.first().endsWith(
            QStringLiteral("tarvelo-answers-2026-12-13.csv")));

        userClick(window.cmdExport());
        QTRY_VERIFY(window.cmdExport()->isEnabled()); // read and written on a worker thread meanwhile
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The texts of each question stand beside its key.
        const auto texts = [&tables](int index, std::optional<int> chosen) {
            const QuestionRecord& question = tables.Questions.at(index);
            const QString answers[] = {question.Answer1, question.Answer2, question.Answer3};
            return QStringList{question.Question, chosen ? answers[*chosen] : QString(),
                               answers[question.CorrectAnswer]}
                .join(u',')
                .toUtf8();
        };
        const QByteArray expected =
            "time,question,bank,quest_no,part,mode,chosen,right,rating,seconds,test,question_text,chosen_text,right_text\r\n"
            "2026-12-10T10:00:00.000Z," + QuestionKey::forIndex(tables, 0).key.toUtf8() +
            ",testQ1.etf,1,1,practice,1,yes,3,6.5,," + texts(0, 0) + "\r\n"
            "2026-12-13T10:00:00.000Z," + QuestionKey::forIndex(tables, 6).key.toUtf8() +
            ",testQ5.etf,7,5,test,,no,1,6.5,1," + texts(6, std::nullopt) + "\r\n";
        QCOMPARE(file.readAll(), expected);
        QCOMPARE(window.lblStatus()->text(),
                 QStringLiteral("Your answers were saved in \"%1\".").arg(QDir::toNativeSeparators(target)));

        // A place that cannot be written is told plainly, and nothing is half written.
        learner.fixture.fakes.fileDialogs->paths = {learner.home.filePath(QStringLiteral("no such folder/a.csv"))};
        learner.fixture.fakes.messageBoxes->expect(QStringLiteral("Warning - Export"), MsgAnswer::Ok);
        userAccessibleAction(window.cmdExport());
        QTRY_COMPARE(learner.fixture.fakes.messageBoxes->pendingCount(), 0);
        QVERIFY(learner.fixture.fakes.messageBoxes->answered().last().request.text.startsWith(
            QStringLiteral("Your answers could not be saved in")));
        window.close();
    }

    // At 1024x768 the list of sample tests has room for five rows, and a rule set's name
    // is shown whole.
    void testListFitsASmallScreen()
    {
        Learner learner;
        {
            HistoryStore store;
            QCOMPARE(store.open(learner.fixture.settings.history_path), HistoryStore::Status::Open);
            for (int i = 0; i < 7; ++i) {
                TestRecord test;
                test.finished = learner.now.addDays(-i);
                test.rules = QStringLiteral("Sample Test (Current Rules)");
                test.score = 14;
                test.total = 20;
                test.verdict = QStringLiteral("You did not pass this time.");
                test.seconds = 1234;
                test.answers = {answer(learner.fixture.tables, 0, test.finished, true, QStringLiteral("test"))};
                QVERIFY(store.recordTest(test));
            }
        }
        learner.fixture.fakes.screen->size = QSize(1024, 768);
        FrmProgress window(learner.fixture.context());
        showAndRead(window);
        QTableWidget* tests = window.tblTests();
        QCOMPARE(tests->rowCount(), 7);
        QVERIFY(window.frameGeometry().height() <= 768);
        QVERIFY2(tests->viewport()->height() >= 5 * tests->rowHeight(0),
                 qPrintable(QStringLiteral("%1 px for rows of %2 px").arg(tests->viewport()->height()).arg(tests->rowHeight(0))));
        const int rulesWidth = tests->fontMetrics().horizontalAdvance(QStringLiteral("Sample Test (Current Rules)"));
        QVERIFY2(tests->columnWidth(1) > rulesWidth,
                 qPrintable(QStringLiteral("%1 px for a name of %2 px").arg(tests->columnWidth(1)).arg(rulesWidth)));
        window.close();
    }

    // "Import..." brings an export back through the open dialog, with the same code as the
    // content tool: into an empty history it gives the same cards; a file that is not an
    // export is refused with a plain message and changes nothing.
    void importBringsAnExportBack()
    {
        Learner before;
        before.writeHistory();
        QByteArray csv;
        QHash<QString, CardRow> cards;
        {
            HistoryStore store;
            QCOMPARE(store.open(before.fixture.settings.history_path, HistoryStore::Access::ReadOnly),
                     HistoryStore::Status::Open);
            csv = HistoryExport::answersCsv(store.answers(), {});
            cards = store.snapshot().cards;
        }
        QCOMPARE(cards.size(), 7);

        Learner learner; // no history yet
        const QString exported = learner.home.write(QStringLiteral("my answers.csv"), csv);
        const QString notAnExport = learner.home.write(QStringLiteral("shopping.csv"), "milk,eggs\r\nbread,tea\r\n");
        learner.fixture.fakes.fileDialogs->paths = {QString(), notAnExport, exported, exported};
        FrmProgress window(learner.fixture.context());
        showAndRead(window);
        QVERIFY(window.lblNoHistory()->isVisible());
        QVERIFY(window.cmdImport()->isEnabled());

        // Cancel changes nothing.
        QTest::keyClick(&window, Qt::Key_I, Qt::AltModifier);
        QTRY_COMPARE(learner.fixture.fakes.fileDialogs->titles.size(), 1);
        QCOMPARE(learner.fixture.fakes.fileDialogs->titles.first(), QStringLiteral("Import your answers"));
        QVERIFY(!QFile::exists(learner.fixture.settings.history_path));

        // Not an export: a plain message, and still no history.
        learner.fixture.fakes.messageBoxes->expect(QStringLiteral("Warning - Import"), MsgAnswer::Ok);
        userAccessibleAction(window.cmdImport());
        QTRY_COMPARE(learner.fixture.fakes.messageBoxes->pendingCount(), 0);
        const QString refusal = learner.fixture.fakes.messageBoxes->answered().last().request.text;
        QVERIFY2(refusal.startsWith(QStringLiteral("This file is not an export of Tarvelo2 answers")), qPrintable(refusal));
        QVERIFY(refusal.endsWith(QStringLiteral("Nothing was changed.")));
        QVERIFY(!QFile::exists(learner.fixture.settings.history_path));
        QVERIFY(window.lblNoHistory()->isVisible());

        // The export: every answer added, the cards the same as where it came from, and
        // the window shows them at once.
        userClick(window.cmdImport());
        QTRY_VERIFY(window.lblStatus()->text().startsWith(QStringLiteral("7 answers were added from")));
        QTRY_VERIFY(!window.isReading());
        QVERIFY(window.tblParts()->isVisible());
        {
            HistoryStore store;
            QCOMPARE(store.open(learner.fixture.settings.history_path, HistoryStore::Access::ReadOnly),
                     HistoryStore::Status::Open);
            const QHash<QString, CardRow> imported = store.snapshot().cards;
            QCOMPARE(imported.keys().size(), cards.size());
            for (const CardRow& card : cards) {
                const CardRow& copy = imported.value(card.question.key);
                QCOMPARE(copy.card.due, card.card.due);
                QCOMPARE(copy.card.stability, card.card.stability);
                QCOMPARE(copy.card.difficulty, card.card.difficulty);
                QCOMPARE(copy.lastKnown, card.lastKnown);
            }
        }
        // The same file again adds nothing.
        userClick(window.cmdImport());
        QTRY_VERIFY(window.lblStatus()->text().startsWith(QStringLiteral("0 answers were added from")));
        QVERIFY(window.lblStatus()->text().endsWith(QStringLiteral("7 were already kept.")));
        window.close();
    }

    void noHistoryIsSaidCalmly_data()
    {
        QTest::addColumn<QByteArray>("fileBytes"); // empty: no file at all
        QTest::newRow("no file yet") << QByteArray();
        QTest::newRow("not a database") << QByteArray("this is not a database, only some text\n").repeated(50);
    }

    void noHistoryIsSaidCalmly()
    {
        QFETCH(QByteArray, fileBytes);
        Learner learner;
        const QString path = learner.fixture.settings.history_path;
        if (!fileBytes.isEmpty())
            learner.home.write(QStringLiteral("history/history.sqlite"), fileBytes);
        FrmProgress window(learner.fixture.context());
        showAndRead(window);
        QVERIFY(window.lblNoHistory()->isVisible());
        QCOMPARE(window.lblNoHistory()->text(),
                 QStringLiteral("No answers are kept yet. Practise a few questions and come back."));
        QVERIFY(!window.tblParts()->isVisible());
        QVERIFY(!window.cmdExport()->isEnabled());
        QTest::keyClick(&window, Qt::Key_A, Qt::AltModifier);
        QVERIFY(!window.txtReadiness()->isVisible());
        QVERIFY(!window.isEstimating());
        // Looking never creates or changes the file.
        QCOMPARE(QFile::exists(path), !fileBytes.isEmpty());
        if (!fileBytes.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), fileBytes);
        }
        window.close();
    }

    void keysAndScreenReaderReachEverything()
    {
        Learner learner;
        learner.writeHistory();
        FrmProgress window(learner.fixture.context());
        showAndRead(window);
        QTRY_VERIFY(!window.isEstimating());

        // Every control the user acts on has a name a screen reader says, and Tab reaches it.
        const QList<QWidget*> controls{window.tabs()->tabBar(), window.tblParts(), window.chtAccuracy(), window.tblTests(),
                                       window.dtTestDate(), window.txtReadiness(), window.cmdExport(),
                                       window.cmdImport(), window.cmdReturn()};
        for (QWidget* control : controls) {
            QVERIFY2(!control->accessibleName().isEmpty(), qPrintable(control->objectName()));
            QVERIFY2(control->focusPolicy() & Qt::TabFocus, qPrintable(control->objectName()));
        }
        QSet<QWidget*> reached;
        window.tabs()->setFocus();
        for (int i = 0; i < 12; ++i) {
            reached.insert(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (QWidget* control : QList<QWidget*>{window.tabs()->tabBar(), window.tblParts(), window.chtAccuracy(), window.tblTests(),
                                 window.cmdExport(), window.cmdImport(), window.cmdReturn()})
            QVERIFY2(reached.contains(control), qPrintable(control->objectName()));

        // Escape goes back to the menu, as Return does.
        QTest::keyClick(window.tblParts(), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
        QCOMPARE(learner.fixture.windows.calls.last(), QStringLiteral("showMainMenu"));
        learner.fixture.windows.calls.clear();
        showAndRead(window);
        userAccessibleAction(window.cmdReturn());
        QTRY_VERIFY(!window.isVisible());
        QCOMPARE(learner.fixture.windows.calls, QStringList{QStringLiteral("showMainMenu")});
        showAndRead(window);
        QTest::keyClick(&window, Qt::Key_R, Qt::AltModifier);
        QTRY_VERIFY(!window.isVisible());
    }
};

TARVELO_TEST_MAIN(TestFrmProgress)
#include "tst_frmprogress.moc"
