// The sample test end to end through the application: the draw, the clock, the
// result window and its file, the review, Repeat, Main Menu, and a test ending once.

#include "app/Application.h"
#include "sampletest/FrmResult.h"
#include "sampletest/FrmSampletest.h"
#include "sampletest/SampleTestFlow.h"
#include "sampletest/frmPrintResult.h"
#include "shell/ProgramStyle.h"
#include "shell/RealServices.h"
#include "shell/frmMain.h"
#include "support/FakeDisk.h"
#include "support/FakeServices.h"
#include "support/ModalWindows.h"
#include "support/OptionFocus.h"
#include "support/QuestionBank.h"
#include "support/TempHome.h"
#include "support/TestMain.h"
#include "support/UserInput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QToolButton>

#include <QAccessible>
#include <QSignalSpy>

#include <cmath>
#include <functional>

using namespace testsupport;

namespace {

// The exact titles of the boxes the application raises. The fake message-box service matches each
// expected answer against one of these titles, so a title changed in the application must be
// changed here too.
const QString RulesTitle = QStringLiteral("Information - Please read Sample demonstration test instruction!");
const QString WarningTitle = QStringLiteral("Warning - 10 mins remaining");
const QString TimeUpTitle = QStringLiteral("Warning - Times Up");
const QString FinishTitle = QStringLiteral("Finish");

// The shape of the sample test's questions: every fourth one has only two options.
void sampleQuestion(QuestionRecord& question, int part, int)
{
    // Part 5 questions always have three options, with the right option at number % 3, page 40 and
    // no explanation. Other Parts drop the third option when the number is a multiple of four.
    // Question 8 gets Answer3 "n/a" and right option 8 % 2 = 0; question 7 keeps three options and
    // right option 7 % 3 = 1.
    const int number = question.QuestNo;
    if (part == 5) {
        question.Question = QStringLiteral("Which value is asked in question %1?").arg(number);
        question.Answer1 = QStringLiteral("First value of %1").arg(number);
        question.Answer2 = QStringLiteral("Second value of %1").arg(number);
        question.Answer3 = QStringLiteral("Third value of %1").arg(number);
        // CorrectAnswer is a zero-based option index. answer() clicks Option1 at that index, and
        // the result file writes it plus one.
        question.CorrectAnswer = std::int16_t(number % 3);
        question.PageNo = std::int16_t(40);
        question.Explanation.clear();
        return;
    }
    question.Question = QStringLiteral("What is asked in question %1?").arg(number);
    question.Answer1 = QStringLiteral("First answer of %1").arg(number);
    question.Answer2 = QStringLiteral("Second answer of %1").arg(number);
    // The literal "n/a" in Answer3 is the marker that answer(), readAloudButtons and others test
    // to know a question has only two options.
    const bool twoOptions = number % 4 == 0;
    question.Answer3 = twoOptions ? QStringLiteral("n/a") : QStringLiteral("Third answer of %1").arg(number);
    // The modulus follows the option count, so the right option is always one that is shown: 0 or
    // 1 for two options, 0 to 2 for three.
    question.CorrectAnswer = std::int16_t(number % (twoOptions ? 2 : 3));
    // Pages run from 10 to 39, so no page number below 10 comes out of this shape.
    question.PageNo = std::int16_t(10 + number % 30);
    question.Explanation = QStringLiteral("Explanation of %1.").arg(number);
}

// Questions numbered 1 on, in Parts of the given sizes, with an audio row for each.
ContentTables makeTables(int part1, int part2, int part3, int part4)
{
    // Builds the bank from the four Part sizes and reshapes every question with sampleQuestion. It
    // then adds the bank's own audio row for each question.
    return QuestionBank().parts({part1, part2, part3, part4}).shape(sampleQuestion).withAudioRows().tables();
}

// The tables above with `values` Australian values questions after Part 4, which have no
// audio rows.
ContentTables makeTablesWithValues(int part1, int part2, int part3, int part4, int values)
{
    // A fifth size becomes Part 5. The audio-row callback receives each question with its Part
    // number.
    return QuestionBank()
        .parts({part1, part2, part3, part4, values})
        .shape(sampleQuestion)
        .withAudioRows([](const QuestionRecord& question, int part) {
            // Part 5 questions get an empty AudioIndexRecord, so only Parts 1 to 4 point at a wave
            // file.
            return part == 5 ? AudioIndexRecord{} : QuestionBank::audioRowOf(question);
        })
        .tables();
}

// INI text that the rule-set tests write as testrules.ini in the home before makeApp. It asks for
// 5 questions each from Parts 1, 2, 3 and 5, which the tests check as 20 questions with 5 from
// Part 5. It also sets 45 minutes, a warning at 10 minutes left, a pass mark of 15 and every Part
// 5 question right.
const QByteArray CurrentRules = "[current]\nname = Sample Test (Current Rules)\nin_force_from = 2020-11-15\n"
                                "part1 = 5\npart2 = 5\npart3 = 5\npart5 = 5\nminutes = 45\n"
                                "warning_minutes_left = 10\npass_mark = 15\nall_right_parts = 5\n";

// Finds every top-level widget of one type, hidden ones included. A window that was only given to
// deleteLater still counts until removeDiscardedWindows runs, which is how the tests catch a
// second or leftover window.
template <typename Window>
QList<Window*> liveWindows()
{
    QList<Window*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<Window*>(widget))
            found << window;
    }
    return found;
}

void removeDiscardedWindows()
{
    // Delivers the posted DeferredDelete events now, so windows handed to deleteLater are
    // destroyed before the next check rather than at some later turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A clock at a minute to midnight that, once armed, gives that minute to the first
// reading only: every later reading is already the next day.
class MidnightClock : public Clock {
public:
    // While unarmed, every reading is the last second of the day. Once armed, only the first
    // reading gets that second, and every later one is a second later, the next day. A test that
    // reads the clock twice for one result would see two days.
    QDateTime now() const override
    {
        const QDateTime beforeMidnight(QDate(2026, 12, 13), QTime(23, 59, 59), Qt::UTC);
        if (!armed)
            return beforeMidnight;
        // The post-increment counts readings, so the comparison is true only for the reading taken
        // first after arming.
        return readings++ == 0 ? beforeMidnight : beforeMidnight.addSecs(1);
    }
    bool armed = false;
    // mutable because now() is const but must count its calls.
    mutable int readings = 0;
};

// Sets the default locale for one test and puts the pinned one back after it.
class ScopedLocale {
public:
    // Sets the default locale at construction.
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    // The destructor always restores English (Australia), not whatever default was in force at
    // construction, so every test after a locale row runs under that locale.
    ~ScopedLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia)); }
};

// The caption as it shows on screen: "&&" stands for one "&", a single "&" marks a key.
QString shownCaption(const QAbstractButton* button)
{
    // Walks the caption and, on an '&' with a character after it, skips to that character and
    // keeps it. "A&&B" shows as "A&B" and "&Next" as "Next". A lone '&' at the very end is kept,
    // as nothing follows it.
    QString shown;
    const QString text = button->text();
    for (int i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        shown += text.at(i);
    }
    return shown;
}

QAccessibleInterface* accessible(QObject* object)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face;
}

// WCAG relative luminance and contrast ratio.
double luminance(const QColor& colour)
{
    // Each 0..1 channel is linearised: values up to 0.03928 are divided by 12.92, larger ones go
    // through the 2.4 power curve. The weighted sum then gives 0 for black and 1 for white.
    const auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) + 0.0722 * channel(colour.blueF());
}

double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance goes on top, so the order of the arguments does not matter. Black
    // against white gives (1 + 0.05) / (0 + 0.05) = 21; two equal colours give 1.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// How many pixels tell two renderings of one widget apart with a contrast of at least
// `ratio`: the marks that show a state, set against what stands there without it.
int pixelsStandingOut(const QImage& without, const QImage& with, double ratio)
{
    // Compares only the area both images cover; pixels outside the smaller image are never
    // counted. The tests use a ratio of 3.0 for focus and state marks.
    int count = 0;
    for (int y = 0; y < std::min(without.height(), with.height()); ++y) {
        for (int x = 0; x < std::min(without.width(), with.width()); ++x) {
            if (contrast(without.pixelColor(x, y), with.pixelColor(x, y)) >= ratio)
                ++count;
        }
    }
    return count;
}

} // namespace

// Each test builds one Application with makeApp on the fakes that init made fresh. It drives the
// application through its real windows and reads the shared SessionState to know what was drawn
// and chosen. cleanup then destroys it all and checks that nothing was left open.
class tst_SampleTestFlow : public QObject {
    Q_OBJECT

private:
    // Fake services: tickers the tests advance by hand, scripted message-box answers, sound,
    // speech, program end and event pumping. They are recreated in init.
    std::unique_ptr<FakeServices> m_fakes;
    // The temporary home that m_settings points at. Result files, rule sets and wave files are
    // written there.
    std::unique_ptr<TempHome> m_home;
    // The tables the application was built from. Tests read PartStart4 and PartStart5 from here to
    // tell which Part a drawn question came from.
    ContentTables m_tables;
    // The settings given to the Application. unwritableHomeSaysSoPlainly changes home_path after
    // makeApp and expects the result window to see the change.
    Settings m_settings;
    // Session state read directly by the tests: TestQuestions, TestAnswers and
    // TestQuestionIndexes. It is reset in init.
    SessionState m_state;
    // Declared last, so at fixture destruction it goes before the state, settings, tables and
    // fakes it was given. cleanup resets it earlier in any case.
    std::unique_ptr<Application> m_app;

    // Call only after init, as it needs m_home and m_fakes. The tables are copied into m_tables
    // and the settings are pointed at the temporary home. adjust may then replace single services,
    // such as the clock, the disk or real message boxes, before the Application is built and its
    // main menu shown.
    void makeApp(const ContentTables& tables, const QString& audio = QStringLiteral("true"),
                 std::function<void(Services&)> adjust = nullptr)
    {
        m_tables = tables;
        m_settings.home_path = m_home->path();
        m_settings.audio = audio;
        Services services = m_fakes->services();
        if (adjust)
            adjust(services);
        m_app = std::make_unique<Application>(services, m_tables, m_settings, m_state);
        m_app->showMainMenu();
    }

    // The static_cast takes the main menu to be a frmMain.
    frmMain* menu() { return static_cast<frmMain*>(m_app->mainMenu()); }
    // test() and result() yield null both when no flow exists and when the flow has no such
    // window. The tests use that to check a window is gone.
    FrmSampletest* test() { return m_app->sampleTestFlow() ? m_app->sampleTestFlow()->testWindow() : nullptr; }
    FrmResult* result() { return m_app->sampleTestFlow() ? m_app->sampleTestFlow()->resultWindow() : nullptr; }

    // Returns the last active ticker among all ever made, or null when none is active. After a
    // Repeat the old tickers stay in the list, and a null result shows that the clock has stopped.
    FakeTicker* clockTicker()
    {
        FakeTicker* live = nullptr;
        for (FakeTicker* ticker : m_fakes->timers->tickers()) {
            if (ticker && ticker->isActive())
                live = ticker;
        }
        return live;
    }

    // The menu's Sample Test button with OK in the rules box.
    void startFromMenu()
    {
        // The answer is queued before the click, since the rules box opens inside the click.
        // cleanup checks that every queued answer was used.
        m_fakes->messageBoxes->expect(RulesTitle, MsgAnswer::Ok);
        userClick(menu()->CmdSample());
    }

    // Chooses an option on the question on display, right or wrong.
    void answer(bool right)
    {
        // Reads the question on display from the session state by CurIndex. A wrong pick is the
        // next option round the count: a right option of 1 with two options gives 0, and a right
        // option of 2 with three gives 0. It then checks that the choice was recorded.
        const QuestionRecord& question = m_state.TestQuestions[test()->CurIndex()];
        const int options = question.Answer3 == QLatin1String("n/a") ? 2 : 3;
        const int option = right ? question.CorrectAnswer : (question.CorrectAnswer + 1) % options;
        userClick(test()->Option1(option));
        QCOMPARE(m_state.TestAnswers[test()->CurIndex()].Chosen, std::int16_t(option));
    }

    void next() { userClick(test()->CmdNext()); }

    // The whole 45 minutes, with OK in the warning (which opens once its tick is over)
    // and in the time-up box.
    void runOutTheClock()
    {
        // 2100 one-second ticks take the clock from 45:00 to 10:00 and raise the warning.
        // processEvents lets that box, queued for after the tick, open and take its OK. The last
        // 600 ticks reach zero and raise the time-up box. The answers are queued in that same
        // order.
        m_fakes->messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
        m_fakes->messageBoxes->expect(TimeUpTitle, MsgAnswer::Ok);
        clockTicker()->tick(2100);
        QCoreApplication::processEvents();
        clockTicker()->tick(600);
    }

    QByteArray resultFile()
    {
        // An empty array stands for a file that could not be opened, which
        // unwritableHomeSaysSoPlainly relies on.
        QFile file(result()->resultFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The index in Questions of the test question at `testIndex`, as drawn.
    std::int16_t GetQIndexOf(int testIndex) const
    {
        // The position of the drawn question in m_tables.Questions. Comparing it with PartStart5
        // tells a Part 5 question from the others.
        return std::int16_t(m_state.TestQuestionIndexes[std::size_t(testIndex)]);
    }

    // The QuestNo of each of the TestLength drawn questions, in order. It is used to tell two
    // draws apart.
    QVector<int> drawnQuestionNumbers() const
    {
        QVector<int> numbers;
        for (int i = 0; i < SessionState::TestLength; ++i)
            numbers << m_state.TestQuestions[i].QuestNo;
        return numbers;
    }

    // Answers the whole test on display and finishes it: the first `wrongValues` values
    // questions and the first `wrongOthers` other questions wrong, the rest right.
    void answerWholeTest(int wrongValues, int wrongOthers)
    {
        // Each question draws from its own counter, Part 5 or other. It is answered right once
        // that counter is zero, and the counter is decremented while above zero. With wrongValues
        // 1, the first Part 5 question is wrong and the later ones right. The Finish answer is
        // queued just before the last Next, which raises that box.
        const int count = test()->questionCount();
        for (int i = 0; i < count; ++i) {
            const bool values = m_tables.hasPart5() && GetQIndexOf(i) >= m_tables.PartStart5;
            int& wrongLeft = values ? wrongValues : wrongOthers;
            answer(wrongLeft == 0);
            if (wrongLeft > 0)
                --wrongLeft;
            if (i == count - 1)
                m_fakes->messageBoxes->expect(FinishTitle, MsgAnswer::Ok);
            next();
        }
    }

    void startCurrentRulesFromMenu()
    {
        // The rules file defines exactly one rule set, so the menu must show one rule-set button.
        // The box title carries that rule set's name.
        QCOMPARE(menu()->rulesTestButtons().size(), 1);
        m_fakes->messageBoxes->expect(
            QStringLiteral("Information - Please read the Sample Test (Current Rules) instruction!"), MsgAnswer::Ok);
        userClick(menu()->rulesTestButtons().at(0));
    }

    QStringList resultFilesInHome() const
    {
        // Result files in the home, sorted by name. The pattern takes both the built-in
        // "resultNNN.txt" form and the "result-current-NNN.txt" form.
        return QDir(m_home->path()).entryList({QStringLiteral("result*.txt")}, QDir::Files, QDir::Name);
    }

private Q_SLOTS:
    void init()
    {
        // Every test starts from fresh fakes, an empty home and an empty state; no Application
        // exists until makeApp.
        m_fakes = std::make_unique<FakeServices>();
        m_home = std::make_unique<TempHome>();
        m_state = SessionState{};
    }

    void cleanup()
    {
        // Hides the result window before the Application is destroyed.
        if (m_app) {
            if (FrmResult* window = result())
                window->hide();
        }
        m_app.reset();
        // Deferred deletes are flushed first, so verifyNoWindowsLeft sees only windows that really
        // outlived the Application.
        removeDiscardedWindows();
        verifyNoWindowsLeft();
        // Every answer a test queued must have been taken by a box that actually opened.
        QCOMPARE(m_fakes->messageBoxes->pendingCount(), 0);
    }

    void currentRulesTestGivesItsVerdictAndFile_data()
    {
        // The test has 20 questions, 5 of them from Part 5, and passes with 15 right and every
        // Part 5 question right. "too few right" has 7 wrong giving 13/20. 4 Part 5 and 9 other
        // wrong give 7/20. 5 wrong others give exactly 15/20 and pass.
        QTest::addColumn<int>("wrongValues");
        QTest::addColumn<int>("wrongOthers");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("score");
        QTest::newRow("one values question wrong")
            << 1 << 0 << "Not passed: 1 of the 5 Australian values questions was wrong" << "19/20";
        QTest::newRow("too few right") << 0 << 7 << "Not passed: 13 of 20 right; 15 are needed" << "13/20";
        QTest::newRow("too few right and values wrong")
            << 4 << 9 << "Not passed: 7 of 20 right; 15 are needed, and 4 of the 5 Australian values questions were wrong"
            << "7/20";
        QTest::newRow("passed") << 0 << 5
                                << "Passed: 15 of 20 right, and all 5 Australian values questions right" << "15/20";
    }

    void currentRulesTestGivesItsVerdictAndFile()
    {
        QFETCH(int, wrongValues);
        QFETCH(int, wrongOthers);
        QFETCH(QString, verdict);
        QFETCH(QString, score);
        m_home->write(QStringLiteral("testrules.ini"), CurrentRules);
        // Part sizes of 36, 31, 50 and 31 with 12 Part 5 questions, enough for each Part's share
        // of the draw.
        makeApp(makeTablesWithValues(36, 31, 50, 31, 12));
        startCurrentRulesFromMenu();
        QVERIFY(test());
        QVERIFY(!menu()->isVisible());
        QCOMPARE(test()->windowTitle(), QStringLiteral("TarVELO (TM) - Sample Test (Current Rules)"));
        QCOMPARE(test()->questionCount(), 20);
        int values = 0;
        // Counts the drawn questions whose bank position lies in Part 5.
        for (int i = 0; i < 20; ++i)
            values += GetQIndexOf(i) >= m_tables.PartStart5 ? 1 : 0;
        QCOMPARE(values, 5);

        // The rule set's own warning, then the answers.
        m_fakes->messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
        // 2100 ticks leave exactly 10 minutes of the rule set's 45. The warning's OK was queued
        // just before.
        clockTicker()->tick(2100);
        QCoreApplication::processEvents();
        QCOMPARE(test()->Lbltmr()->text(), QStringLiteral("10 min :0 sec"));
        answerWholeTest(wrongValues, wrongOthers);

        QVERIFY(result());
        QVERIFY(!test());
        QCOMPARE(result()->windowTitle(), QStringLiteral("TarVELO (TM) - Sample Test (Current Rules) Result"));
        QCOMPARE(result()->LblRules()->text(), QStringLiteral("Sample Test (Current Rules)"));
        QVERIFY(result()->LblRules()->isVisible());
        QCOMPARE(result()->LblSummary()->text(), verdict);
        QCOMPARE(result()->Lblscore()->text(), score);
        // However long the reason, the window stays where it was centred, on the screen.
        const QRect shown = result()->geometry();
        const QSize screen = m_fakes->screen->size;
        QVERIFY2(std::abs(shown.center().x() - screen.width() / 2) <= 1 && shown.right() < screen.width(),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(shown.x()).arg(shown.y()).arg(shown.width()).arg(shown.height())));
        const QString name = QFileInfo(result()->resultFilePath()).fileName();
        // A rule-set result file carries the rule set's section name ("current") and digits.
        QVERIFY2(QRegularExpression(QStringLiteral("^result-current-\\d+\\.txt$")).match(name).hasMatch(),
                 qPrintable(name));
        // Only one result file exists in the home: the rule-set test wrote a single file.
        QCOMPARE(resultFilesInHome(), QStringList{name});
        const QByteArray file = resultFile();
        QVERIFY(file.contains(verdict.toLatin1()));
        QVERIFY(file.contains("(must be right)"));
        // The Finish box was the last one answered: no box followed it.
        QCOMPARE(m_fakes->messageBoxes->answered().last().request.title, FinishTitle);
    }

    // A values bank numbered from 1, as an author may number a new bank: its questions
    // share their numbers with Part 1's. All five values answers wrong must fail the test,
    // and the review must show the values question that was asked.
    void valuesBankNumberedFromOneIsMarkedAsAsked()
    {
        // Part 5 questions are renumbered from 1, so values question k gets the QuestNo of Part
        // 1's k-th question. sampleQuestion then reshapes it, which overwrites CorrectAnswer. The
        // right option is therefore reset afterwards to differ from Part 1's: for QuestNo 2, Part
        // 1's right option 2 % 3 = 2 makes this one (2 + 1) % 3 = 0.
        m_home->write(QStringLiteral("testrules.ini"), CurrentRules);
        ContentTables tables = makeTablesWithValues(36, 31, 50, 31, 12);
        for (int k = tables.PartStart5; k < tables.questionEnd(); ++k) {
            QuestionRecord& question = tables.Questions[k];
            question.QuestNo = std::int16_t(k - tables.PartStart5 + 1);
            sampleQuestion(question, 5, 0);
            // Never the right option of Part 1's question of the same number.
            question.CorrectAnswer = std::int16_t((tables.Questions[question.QuestNo - 1].CorrectAnswer + 1) % 3);
        }
        makeApp(tables);
        startCurrentRulesFromMenu();
        // All five Part 5 questions wrong and the others right: 15/20 meets the pass mark, yet the
        // verdict must fail.
        answerWholeTest(5, 0);
        QCOMPARE(result()->LblSummary()->text(), QStringLiteral("Not passed: all 5 Australian values questions were wrong"));
        QCOMPARE(result()->Lblscore()->text(), QStringLiteral("15/20"));
        int valuesRow = -1;
        // Finds the first row drawn from Part 5.
        for (int i = 0; i < 20 && valuesRow < 0; ++i) {
            if (GetQIndexOf(i) >= m_tables.PartStart5)
                valuesRow = i;
        }
        QVERIFY(valuesRow >= 0);
        QCOMPARE(result()->lblresult(valuesRow)->text(), QStringLiteral("FAIL"));
        // The file names the question by its bank position plus one. Here the QuestNo would match
        // Part 1's question instead.
        QVERIFY(resultFile().contains(QStringLiteral("Question=%1Correct").arg(GetQIndexOf(valuesRow) + 1).toLatin1()));
        bool reviewed = false;
        // The handler is registered before the click, because the review opens modally inside that
        // click and the check must run while it is open.
        whenModalAppears<frmPrintResult>([&](frmPrintResult* window) {
            const QuestionRecord& asked = m_tables.Questions.at(GetQIndexOf(valuesRow));
            QCOMPARE(window->Label4()->text(), asked.Question);
            QCOMPARE(window->LblQuest()->text(),
                     QStringLiteral("Question %1 (%2)").arg(valuesRow + 1).arg(GetQIndexOf(valuesRow) + 1));
            QVERIFY(window->LblCorrectAns(asked.CorrectAnswer)->isVisible());
            reviewed = true;
            userClick(window->CmdExit());
        });
        userClick(result()->Label1(valuesRow));
        QVERIFY(reviewed);
    }

    // A rule set with a very long name: the test and result windows stay on the screen,
    // the name cut on screen and whole in the tip and the accessible name.
    void longRuleSetNameKeepsTheWindowsOnScreen()
    {
        // A name of 10005 characters.
        const QString longName = QStringLiteral("Long ") + QString(10000, QLatin1Char('n'));
        // A minimal rule set: 4 questions from Part 1, 10 minutes, a warning at 0 minutes left and
        // a pass mark of 3.
        m_home->write(QStringLiteral("testrules.ini"), "[long]\nname = " + longName.toUtf8() +
                                                           "\npart1 = 4\nminutes = 10\nwarning_minutes_left = 0\n"
                                                           "pass_mark = 3\n");
        makeApp(makeTables(5, 9, 12, 3));
        m_fakes->messageBoxes->expect(QStringLiteral("Information - Please read the %1 instruction!").arg(longName),
                                      MsgAnswer::Ok);
        userClick(menu()->rulesTestButtons().at(0));
        QVERIFY(test());
        const QSize screen = m_fakes->screen->size;
        QVERIFY2(test()->width() <= screen.width(), qPrintable(QString::number(test()->width())));
        // The fourth question is the last, so Finish is queued before its Next.
        for (int i = 0; i < 4; ++i) {
            answer(true);
            if (i == 3)
                m_fakes->messageBoxes->expect(FinishTitle, MsgAnswer::Ok);
            next();
        }
        QVERIFY(result());
        QVERIFY2(result()->width() <= screen.width(), qPrintable(QString::number(result()->width())));
        QVERIFY(result()->geometry().right() < screen.width());
        QCOMPARE(result()->LblRules()->toolTip(), longName);
        QCOMPARE(result()->LblRules()->accessibleName(), QStringLiteral("Rules: ") + longName);
        // The label's visible text is shortened under 100 characters, while the tip and the
        // accessible name keep the whole name.
        QVERIFY(result()->LblRules()->text().size() < 100);
    }

    // The result of the rules of 2009 says plainly what they need and that today's real
    // test needs more, beside its described verdict and file, never instead of them.
    void the2009ResultSaysItsRulesAreOld()
    {
        // The built-in test, timed out with nothing answered, fails with 0/20.
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        runOutTheClock();
        QVERIFY(result());
        QLabel* note = result()->LblRulesNote();
        QVERIFY(note->isVisible());
        QCOMPARE(note->text(), QStringLiteral("15 of 20 are needed to pass.\nThese are the test rules of 2009. Today's "
                                              "real test also needs every Australian values question right."));
        // A screen reader hears the note's own text as its name.
        QCOMPARE(QAccessible::queryAccessibleInterface(note)->text(QAccessible::Name), note->text());
        QCOMPARE(result()->LblSummary()->text(), QStringLiteral("FAIL - Did not pass, results are <75%"));
        QVERIFY(result()->LblRules()->isHidden());
        // The note about the built-in rules goes on screen only, not into the file.
        QVERIFY(!resultFile().contains("2009"));
    }

    // The rows of questions that had to be right carry a mark in words, not colour alone,
    // and a screen reader hears it on the row it lands on; the rules of 2009 have no
    // such rows.
    void resultMarksTheQuestionsThatMustBeRight()
    {
        m_home->write(QStringLiteral("testrules.ini"), CurrentRules);
        makeApp(makeTablesWithValues(36, 31, 50, 31, 12));
        startCurrentRulesFromMenu();
        // One Part 5 question wrong gives a failed result with marks on the Part 5 rows.
        answerWholeTest(1, 0);
        QVERIFY(result());
        QVERIFY(!result()->LblRulesNote()->isVisible());
        int marked = 0;
        for (int i = 0; i < 20; ++i) {
            const bool values = GetQIndexOf(i) >= m_tables.PartStart5;
            QLabel* mark = result()->lblmustright(i);
            // The mark shows on exactly the rows drawn from Part 5.
            QCOMPARE(mark->isVisible(), values);
            QAccessibleInterface* row = QAccessible::queryAccessibleInterface(result()->Label1(i));
            if (!values) {
                QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Review question %1").arg(i + 1));
                continue;
            }
            ++marked;
            // Words and a sign that is not a letter: it reads without colour.
            QVERIFY2(mark->text().contains(QStringLiteral("must be right")) && !mark->text().at(0).isLetter(),
                     qPrintable(mark->text()));
            QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Review question %1, must be right").arg(i + 1));
            QCOMPARE(QAccessible::queryAccessibleInterface(mark)->text(QAccessible::Name),
                     QStringLiteral("Question %1 must be right").arg(i + 1));
            // Beside its own row, where the eye looks for it.
            QVERIFY(std::abs(mark->geometry().center().y() - result()->lblresult(i)->geometry().center().y()) <
                    result()->lblresult(i)->height());
        }
        QCOMPARE(marked, 5);

        // Main Menu, then the deferred deletes, before a built-in test from the same menu.
        userClick(result()->Command1());
        removeDiscardedWindows();
        // The built-in test, timed out with nothing answered, shows no mark on any row.
        startFromMenu();
        runOutTheClock();
        QVERIFY(result());
        for (int i = 0; i < 20; ++i) {
            QVERIFY(result()->lblmustright(i)->isHidden());
            QCOMPARE(QAccessible::queryAccessibleInterface(result()->Label1(i))->text(QAccessible::Name),
                     QStringLiteral("Review question %1").arg(i + 1));
        }
    }

    // A test under the home's rules and a test under the rules of 2009 on one day keep
    // two files; the 2009 one keeps its name and its marking.
    void builtInTestKeepsItsOwnFileBesideARulesTest()
    {
        m_home->write(QStringLiteral("testrules.ini"), CurrentRules);
        makeApp(makeTablesWithValues(36, 31, 50, 31, 12));
        startCurrentRulesFromMenu();
        // All right under the rules, then back to the menu.
        answerWholeTest(0, 0);
        const QString rulesFile = QFileInfo(result()->resultFilePath()).fileName();
        userClick(result()->Command1());
        removeDiscardedWindows();
        QVERIFY(menu()->isVisible());

        startFromMenu();
        QCOMPARE(test()->questionCount(), 20);
        QCOMPARE(test()->windowTitle(), QStringLiteral("TarVELO (TM) - Sample Test"));
        // The built-in test draws only from before PartStart4, that is Parts 1 to 3, even when a
        // Part 5 exists.
        for (int i = 0; i < 20; ++i)
            QVERIFY(GetQIndexOf(i) < m_tables.PartStart4);
        answerWholeTest(0, 0);
        QVERIFY(result()->LblRules()->isHidden());
        QCOMPARE(result()->windowTitle(), QStringLiteral("TarVELO (TM) - Sample Test Result"));
        const QString builtInFile = QFileInfo(result()->resultFilePath()).fileName();
        // The built-in result file keeps its own name form, with no rule-set part in it.
        QVERIFY2(QRegularExpression(QStringLiteral("^result\\d+\\.txt$")).match(builtInFile).hasMatch(),
                 qPrintable(builtInFile));
        // Sorted, to match resultFilesInHome, which lists by name.
        QStringList both{builtInFile, rulesFile};
        both.sort();
        QCOMPARE(resultFilesInHome(), both);

        // Repeat keeps the rules of the test it follows.
        userClick(result()->Repeat());
        QVERIFY(test());
        QCOMPARE(test()->windowTitle(), QStringLiteral("TarVELO (TM) - Sample Test"));
    }

    void wholeTestThroughWarningAndTimeUp()
    {
        // Banks large enough for a full draw of 20.
        makeApp(makeTables(36, 31, 50, 31));
        startFromMenu();
        QVERIFY(test());
        QVERIFY(test()->isVisible());
        QVERIFY(!menu()->isVisible());
        QCOMPARE(test()->windowTitle(), QStringLiteral("TarVELO (TM) - Sample Test"));
        QCOMPARE(test()->label_question()->text(), QStringLiteral("Question 1"));
        QCOMPARE(test()->Lbltmr()->text(), QStringLiteral("45 min : 0 sec"));
        // Next stays hidden until the question is answered. Prev stays hidden on the first
        // question.
        QVERIFY(test()->CmdNext()->isHidden());
        QVERIFY(test()->CmdPrev()->isHidden());
        // The test window has no close button.
        QVERIFY(!test()->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        FakeTicker* ticker = clockTicker();
        QVERIFY(ticker);
        // One tick is one second, so every tick count below is a number of seconds.
        QCOMPARE(ticker->intervalMs(), 1000);

        // Ten right, four wrong, then Prev from question 15 back to 14 and on again.
        for (int i = 0; i < 14; ++i) {
            QVERIFY(test()->CmdNext()->isHidden());
            answer(i < 10);
            QVERIFY(test()->CmdNext()->isVisible());
            next();
        }
        QCOMPARE(test()->label_question()->text(), QStringLiteral("Question 15"));
        // The current box and the answered ones have their own colours. Going back makes 14
        // current and leaves 15 open.
        QCOMPARE(test()->progressColour(14), FrmSampletest::CurrentColour);
        QCOMPARE(test()->progressColour(13), FrmSampletest::PassedColour);
        userClick(test()->CmdPrev());
        QCOMPARE(test()->progressColour(13), FrmSampletest::CurrentColour);
        QCOMPARE(test()->progressColour(14), FrmSampletest::OpenColour);
        QVERIFY(test()->CmdNext()->isVisible()); // question 14 was answered
        next();
        QVERIFY(test()->CmdNext()->isHidden()); // question 15 was not

        // One tick takes 45:00 to 44:59.
        ticker->tick();
        QCOMPARE(test()->Lbltmr()->text(), QStringLiteral("44 min :59 sec"));
        QString clockAtWarning;
        // Captures the clock text while the warning is open, to show the warning opens at exactly
        // 10:00.
        m_fakes->messageBoxes->whileShown = [&](const MessageBoxRequest& box) {
            if (box.title == WarningTitle)
                clockAtWarning = test()->Lbltmr()->text();
        };
        m_fakes->messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
        // 1 + 2099 = 2100 seconds gone, leaving 600, the warning point.
        ticker->tick(2099);
        QCoreApplication::processEvents();
        QCOMPARE(clockAtWarning, QStringLiteral("10 min :0 sec"));
        QCOMPARE(m_fakes->messageBoxes->answered().last().request.text,
                 QStringLiteral("You have 10 mins remaining!\r\nPress OK to continue"));
        QVERIFY(!result());

        m_fakes->messageBoxes->expect(TimeUpTitle, MsgAnswer::Ok);
        // 599 more leave one second and no result; the next tick ends the test.
        ticker->tick(599);
        QVERIFY(!result());
        ticker->tick(1);
        QCOMPARE(m_fakes->messageBoxes->answered().last().request.text,
                 QStringLiteral("Your time is up! \r\nYou have not completed the test!"));
        QVERIFY(result());
        QVERIFY(result()->isVisible());
        QVERIFY(!test());
        // The test window was only given to deleteLater; after the flush none may be left.
        removeDiscardedWindows();
        QCOMPARE(liveWindows<FrmSampletest>().size(), 0);

        // The result window and its file.
        QCOMPARE(result()->LblSummary()->text(), QStringLiteral("FAIL - Did not pass, results are <75%"));
        // 10 right out of 20; the 4 wrong and the 6 unanswered all count as failed.
        QCOMPARE(result()->Lblscore()->text(), QStringLiteral("10/20"));
        QCOMPARE(result()->lblresult(0)->text(), QStringLiteral("PASS"));
        QCOMPARE(result()->lblresult(12)->text(), QStringLiteral("FAIL"));
        QCOMPARE(result()->lblanswer(35)->text(), QStringLiteral("Answer 5"));
        // The file is named by the day in the pinned locale, as resultFileInEveryLocale shows for
        // other locales.
        QCOMPARE(result()->resultFilePath(), m_home->filePath(QStringLiteral("result131226.txt")));
        QCOMPARE(result()->Lblsave()->text(),
                 QStringLiteral("Results are saved in \"%1\"").arg(m_home->filePath(QStringLiteral("result131226.txt"))));
        QByteArray expected = "Tested on 13/12/26\r\n";
        for (int i = 0; i < 20; ++i) {
            const QuestionRecord& question = m_state.TestQuestions[i];
            // The file writes one-based choices: the right option plus one for rows 0 to 9, the
            // recorded choice plus one for rows 10 to 13, and 5 for an unanswered row. A right row
            // can never show 5.
            const int chosen = i < 10 ? question.CorrectAnswer + 1 : i < 14 ? m_state.TestAnswers[i].Chosen + 1 : 5;
            QVERIFY(i >= 10 || chosen != 5);
            // The fields follow each other with no separators, and every line ends in CRLF.
            expected += QStringLiteral("Question=%1Correct Answer is %2Your Answer was %3= %4\r\n")
                            .arg(question.QuestNo) // question n stands at index n - 1
                            .arg(question.CorrectAnswer + 1)
                            .arg(chosen)
                            .arg(i < 10 ? QStringLiteral("PASS") : QStringLiteral("FAIL"))
                            .toLatin1();
        }
        // The last line holds the verdict straight followed by the score.
        expected += "FAIL - Did not pass, results are <75%Result = 10/20\r\n";
        QCOMPARE(resultFile(), expected);

        // Review a right, a wrong and an unanswered question.
        struct Review {
            int row;
            bool answered;
            bool sameRow;
        };
        // Row 0 was answered right, row 12 answered wrong and row 17 never answered.
        for (const Review& review : {Review{0, true, true}, Review{12, true, false}, Review{17, false, false}}) {
            bool checked = false;
            whenModalAppears<frmPrintResult>([&](frmPrintResult* window) {
                const QuestionRecord& question = m_state.TestQuestions[review.row];
                QCOMPARE(window->LblQuest()->text(),
                         QStringLiteral("Question %1 (%2)").arg(review.row + 1).arg(question.QuestNo));
                QCOMPARE(window->Label4()->text(), question.Question);
                QVERIFY(window->LblCorrectAns(question.CorrectAnswer)->isVisible());
                const int chosen = m_state.TestAnswers[review.row].Chosen;
                // The no-answer label shows exactly when nothing was chosen.
                QCOMPARE(window->LblNoAnswer()->isVisible(), !review.answered);
                if (review.answered) {
                    QVERIFY(window->LblUsrAns(chosen)->isVisible());
                    QCOMPARE(chosen == question.CorrectAnswer, review.sameRow);
                }
                for (int k = 0; k < 3; ++k) {
                    if (!review.answered)
                        QVERIFY(window->LblUsrAns(k)->isHidden());
                }
                checked = true;
                userClick(window->CmdExit());
            });
            userClick(result()->Label1(review.row));
            QVERIFY(checked);
        }

        // Repeat: a new draw, answers cleared, the result window gone.
        const QVector<int> firstTest = drawnQuestionNumbers();
        userClick(result()->Repeat());
        QVERIFY(test());
        QVERIFY(test()->isVisible());
        QVERIFY(!result());
        QVERIFY(drawnQuestionNumbers() != firstTest);
        // Repeat clears the recorded answers and restarts the clock at 45:00.
        QCOMPARE(m_state.TestAnswers[0].Chosen, TestAnswer::NoAnswer);
        QCOMPARE(test()->Lbltmr()->text(), QStringLiteral("45 min : 0 sec"));

        // All right this time, Cancel once at Finish, then OK.
        for (int i = 0; i < 19; ++i) {
            answer(true);
            next();
        }
        answer(true);
        // Cancel at Finish keeps question 20 on display. The box's default button is Cancel, so
        // Enter alone cannot end the test.
        m_fakes->messageBoxes->expect(FinishTitle, MsgAnswer::Cancel);
        next();
        const MessageBoxRequest finish = m_fakes->messageBoxes->answered().last().request;
        QCOMPARE(finish.text, QStringLiteral("Have you finish? \r\nPress OK to see Results and Cancel to Continue"));
        QCOMPARE(finish.defaultButton, std::optional<MsgAnswer>(MsgAnswer::Cancel));
        QCOMPARE(test()->label_question()->text(), QStringLiteral("Question 20"));
        QCOMPARE(test()->progressColour(19), FrmSampletest::CurrentColour);
        QCOMPARE(test()->progressColour(18), FrmSampletest::PassedColour);
        m_fakes->messageBoxes->expect(FinishTitle, MsgAnswer::Ok);
        next();
        QVERIFY(result());
        QCOMPARE(result()->LblSummary()->text(), QStringLiteral("PASS TEST"));
        QVERIFY(resultFile().endsWith("PASS TESTResult = 20/20\r\n"));

        // Main Menu: the menu back, no test window left.
        userClick(result()->Command1());
        QVERIFY(menu()->isVisible());
        QVERIFY(!test());
        QVERIFY(!result());
        removeDiscardedWindows();
        QCOMPARE(liveWindows<FrmSampletest>().size(), 0);
        QCOMPARE(liveWindows<FrmResult>().size(), 0);
        QCOMPARE(m_state.TestAnswers[0].Chosen, TestAnswer::NoAnswer);
        // The menu is hidden so that cleanup's check for leftover windows passes.
        menu()->hide();
    }

    void testEndsOnce_data()
    {
        // Which box is open when the clock runs out inside it.
        QTest::addColumn<QString>("openBox");
        QTest::newRow("time runs out under the Finish box") << FinishTitle;
        QTest::newRow("time runs out under the warning") << WarningTitle;
    }

    void testEndsOnce()
    {
        QFETCH(QString, openBox);
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        FakeTicker* ticker = clockTicker();
        QVERIFY(ticker);
        // Inside the chosen box, 2100 ticks reach the warning, and processEvents lets its box open
        // and close. Then 2700 ticks, far beyond the 600 seconds left, end the test. The ticker is
        // fetched again for each batch, because a stopped clock has none.
        m_fakes->messageBoxes->whileShown = [&](const MessageBoxRequest& box) {
            if (box.title != openBox)
                return;
            // Far more than the time left: only the first end counts.
            const auto tick = [this](int count) {
                if (FakeTicker* live = clockTicker())
                    live->tick(count);
            };
            tick(2100);
            QCoreApplication::processEvents();
            tick(2700);
        };
        // Finish row: all 20 right, with Finish raised on the last Next. The warning and the
        // time-up boxes open inside Finish's own open box.
        if (openBox == FinishTitle) {
            for (int i = 0; i < 19; ++i) {
                answer(true);
                next();
            }
            answer(true);
            // Boxes are answered innermost first: the ones the clock raises under Finish.
            m_fakes->messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
            m_fakes->messageBoxes->expect(TimeUpTitle, MsgAnswer::Ok);
            m_fakes->messageBoxes->expect(FinishTitle, MsgAnswer::Ok);
            next();
        } else {
            // Warning row: the time-up box opens inside the warning, so its answer is queued
            // first.
            m_fakes->messageBoxes->expect(TimeUpTitle, MsgAnswer::Ok);
            m_fakes->messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
            ticker->tick(2100);
            QCoreApplication::processEvents();
        }
        // Before the discarded windows go: a second result window would still be here.
        QCOMPARE(liveWindows<FrmResult>().size(), 1);
        QVERIFY(result());
        QVERIFY(!test());
        removeDiscardedWindows();
        QCOMPARE(liveWindows<FrmSampletest>().size(), 0);
        QCOMPARE(liveWindows<FrmResult>().size(), 1);
        // No active ticker is left: the clock stopped when the test ended.
        QVERIFY(!clockTicker());
        // The answers given count, the file holds one whole result.
        const QByteArray file = resultFile();
        // 22 lines: the "Tested on" line, 20 question lines and the verdict line, one result only.
        QCOMPARE(file.count("\r\n"), 22);
        // Under Finish the 20 answers given all count; under the warning nothing was answered.
        if (openBox == FinishTitle)
            QVERIFY(file.endsWith("PASS TESTResult = 20/20\r\n"));
        else
            QVERIFY(file.endsWith("FAIL - Did not pass, results are <75%Result = 0/20\r\n"));
    }

    // The same on the real boxes: the clock ends the test while Finish, the ten-minute
    // warning or the rule set's warning is open. The test window goes inside that box's
    // own loop; the box must go with it, and the result must show.
    void realBoxOpenWhenTheTimeRunsOut_data()
    {
        // underRules picks the rule-set test, whose warning comes from its own rules.
        QTest::addColumn<QString>("openBox");
        QTest::addColumn<bool>("underRules");
        QTest::newRow("Finish") << FinishTitle << false;
        QTest::newRow("ten-minute warning") << WarningTitle << false;
        QTest::newRow("rule set's warning") << WarningTitle << true;
    }

    void realBoxOpenWhenTheTimeRunsOut()
    {
        QFETCH(QString, openBox);
        QFETCH(bool, underRules);
        if (underRules)
            m_home->write(QStringLiteral("testrules.ini"), CurrentRules);
        // Only the message boxes are real; the clock is still the fake ticker.
        makeApp(underRules ? makeTablesWithValues(36, 31, 50, 31, 12) : makeTables(5, 9, 12, 3), QStringLiteral("true"),
                [](Services& services) { services.messageBoxes = makeRealServices().messageBoxes; });
        QStringList titles;
        // Registers a one-off handler for the next QMessageBox. It records the title and presses
        // Return, which takes the default button.
        const auto pressEnter = [&titles] {
            whenModalAppears<QMessageBox>([&titles](QMessageBox* box) {
                titles << box->windowTitle();
                QTest::keyClick(box, Qt::Key_Return);
            });
        };
        // The rules box opens inside the click below, so its handler must be registered first.
        pressEnter(); // the rules
        if (underRules)
            userClick(menu()->rulesTestButtons().at(0));
        else
            userClick(menu()->CmdSample());
        QVERIFY(test());
        // The window must be active for later keys and modal boxes to behave as on screen.
        QVERIFY(QTest::qWaitForWindowActive(test()));
        // A QPointer turns null when the window is destroyed, which the end checks wait for.
        const QPointer<FrmSampletest> window = test();

        // Inside the open box: the rest of the time runs out, and OK in the time-up box.
        bool boxWasOpen = false;
        QPointer<QMessageBox> openOne;
        // For the first box after the rules, this records whether it is the box under test and
        // keeps a pointer to it. It arms pressEnter for the time-up box, then runs 2700 ticks so
        // the time ends inside this box's loop.
        whenModalAppears<QMessageBox>([&](QMessageBox* box) {
            boxWasOpen = box->windowTitle() == openBox;
            openOne = box;
            pressEnter();
            if (FakeTicker* ticker = clockTicker())
                ticker->tick(2700);
        });
        // Finish comes from answering the last question. Otherwise 2100 ticks raise the warning,
        // which a real box opens only once events run, so the check waits.
        if (openBox == FinishTitle) {
            const int count = test()->questionCount();
            for (int i = 0; i < count; ++i) {
                answer(true);
                next();
            }
        } else {
            clockTicker()->tick(2100);
            QTRY_VERIFY(boxWasOpen);
        }
        QTRY_VERIFY(result());
        QVERIFY(boxWasOpen);
        // The last box pressed was the time-up box.
        QCOMPARE(titles.last(), TimeUpTitle);
        QTRY_VERIFY(!window);
        // The box that was open when time ran out must be destroyed along with the test window.
        QTRY_VERIFY(!openOne);
        QVERIFY(!test());
        QVERIFY(result()->isVisible());
        QCOMPARE(liveWindows<FrmResult>().size(), 1);
        QVERIFY(!resultFile().isEmpty());
        // No modal dialog may remain open.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void ticksDuringTheDrawMeetNoHalfDrawnTest()
    {
        makeApp(makeTables(5, 9, 12, 3));
        // Every moment the draw lets events run, a whole test's worth of ticks arrives
        // at every clock there is.
        m_fakes->events->whilePumping = [&] {
            for (FakeTicker* ticker : m_fakes->timers->tickers()) {
                if (ticker)
                    ticker->tick(2700);
            }
        };
        startFromMenu();
        // The draw really let events run, so the ticks were delivered.
        QVERIFY(m_fakes->events->pumps > 0);
        QVERIFY(test());
        QVERIFY(!result());
        // The clock still reads 45:00 and no result file exists: ticks during the draw ended
        // nothing.
        QCOMPARE(test()->Lbltmr()->text(), QStringLiteral("45 min : 0 sec"));
        QVERIFY(!QFile::exists(m_home->filePath(QStringLiteral("result131226.txt"))));

        // Finish, then Repeat: the new draw runs while the old clock still exists.
        for (int i = 0; i < 19; ++i) {
            // All wrong, then Finish, to reach the result and Repeat.
            answer(false);
            next();
        }
        answer(false);
        m_fakes->messageBoxes->expect(FinishTitle, MsgAnswer::Ok);
        next();
        QVERIFY(result());
        // Repeat's draw must also let events run, so the hook ticks while the old clock still
        // exists.
        const int pumpsBefore = m_fakes->events->pumps;
        userClick(result()->Repeat());
        QVERIFY(m_fakes->events->pumps > pumpsBefore);
        QVERIFY(test());
        QVERIFY(!result());
        QCOMPARE(test()->Lbltmr()->text(), QStringLiteral("45 min : 0 sec"));
        QCOMPARE(test()->label_question()->text(), QStringLiteral("Question 1"));
        // The hook is removed before the clock runs out below.
        m_fakes->events->whilePumping = nullptr;
        // Leave through the clock, so the test window goes.
        runOutTheClock();
        QVERIFY(result());
    }

    void shortPartKeepsTheMenu()
    {
        // Part 3 holds only 6 questions, below the 10 that the message says the test needs from
        // it.
        makeApp(makeTables(36, 31, 6, 31));
        m_fakes->messageBoxes->expect(RulesTitle, MsgAnswer::Ok);
        m_fakes->messageBoxes->expect(QStringLiteral("Warning - Sample test not available"), MsgAnswer::Ok);
        userClick(menu()->CmdSample());
        QCOMPARE(m_fakes->messageBoxes->answered().last().request.text,
                 QStringLiteral("The sample test cannot start: it needs 10 questions from Part 3 of the booklet, but "
                                "the question bank holds only 6.\r\nPlease check the question files in the home folder."));
        QVERIFY(menu()->isVisible());
        QVERIFY(!test());
        removeDiscardedWindows();
        QCOMPARE(liveWindows<FrmSampletest>().size(), 0);
        // No clock is made for a test that cannot start.
        QCOMPARE(m_fakes->timers->tickers().size(), 0);
        menu()->hide();
    }

    void closeIsRefusedWhileTheTestRuns()
    {
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        // close() returns false while the test runs, and Alt+F4 leaves the window open as well.
        QVERIFY(!test()->close());
        QVERIFY(test()->isVisible());
        QTest::keyClick(test(), Qt::Key_F4, Qt::AltModifier);
        QVERIFY(test()->isVisible());
        // Time up; then the result window's close box starts a new test.
        runOutTheClock();
        // Closing the result window starts a new test, as Repeat does.
        QVERIFY(result()->close());
        QVERIFY(test());
        QVERIFY(test()->isVisible());
        QVERIFY(!result());
        // Exit with No keeps the result; Yes ends the program.
        runOutTheClock();
        // Exit asks first: No keeps the result and ends nothing; Yes ends the program with exit
        // code 0.
        m_fakes->messageBoxes->expect(QStringLiteral("Exit Program"), MsgAnswer::No);
        userClick(result()->Exit());
        QCOMPARE(m_fakes->programEnd->calls, 0);
        m_fakes->messageBoxes->expect(QStringLiteral("Exit Program"), MsgAnswer::Yes);
        userClick(result()->Exit());
        QCOMPARE(m_fakes->programEnd->exitCode, std::optional<int>(0));
    }

    // Every text can be read: with its wave where the audio index names one that is
    // there, otherwise by the voice. Only audio=false hides the buttons.
    void readAloudButtons_data()
    {
        // audio is the settings value; loaded tells whether the audio index has rows; visible is
        // whether the read-aloud buttons show.
        QTest::addColumn<QString>("audio");
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<bool>("visible");
        QTest::newRow("true") << "true" << true << true;
        QTest::newRow("false") << "false" << true << false;
        QTest::newRow("other value, no audio index: the voice reads") << "yes" << false << true;
    }

    void readAloudButtons()
    {
        QFETCH(QString, audio);
        QFETCH(bool, loaded);
        QFETCH(bool, visible);
        ContentTables tables = makeTables(5, 9, 12, 3);
        // Writes a question wave and three answer waves for each question number from 1. The
        // content is only the "RIFF" tag.
        for (int number = 1; number < tables.Questions.size(); ++number) {
            for (const QString& suffix : {QString(), QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("a3")})
                m_home->write(QStringLiteral("Audio/q%1%2.wav").arg(number).arg(suffix), "RIFF");
        }
        if (!loaded)
            tables.AudioIndex = QVector<AudioIndexRecord>(1);
        makeApp(tables, audio);
        startFromMenu();
        for (int i = 0; i < 20; ++i) {
            const QuestionRecord& question = m_state.TestQuestions[i];
            const bool third = question.Answer3 != QLatin1String("n/a");
            QCOMPARE(test()->Command4()->isVisible(), visible);
            QCOMPARE(test()->Command1()->isVisible(), visible);
            // Command3 shows only with a third answer. The third option shows only then, whatever
            // the audio setting.
            QCOMPARE(test()->Command3()->isVisible(), visible && third);
            QCOMPARE(test()->Option1(2)->isVisible(), third);
            if (visible) {
                userClick(test()->Command4());
                userClick(test()->Command2());
                // Command4 then Command2 play the question's wave and answer 2's wave, the last
                // two sounds played.
                if (loaded)
                    QCOMPARE(m_fakes->sound->played.mid(m_fakes->sound->played.size() - 2),
                             (QStringList{QDir(m_home->path()).filePath(QStringLiteral("Audio/q%1.wav").arg(question.QuestNo)),
                                          QDir(m_home->path()).filePath(QStringLiteral("Audio/q%1a2.wav").arg(question.QuestNo))}));
                else
                    QCOMPARE(m_fakes->speech->said.mid(m_fakes->speech->said.size() - 2),
                             (QStringList{question.Question, question.Answer2}));
            }
            answer(true);
            if (i < 19)
                next();
        }
        // Without an audio index or with audio=false, no wave plays. With the index loaded,
        // nothing is spoken.
        if (!loaded || !visible)
            QVERIFY(m_fakes->sound->played.isEmpty());
        if (loaded)
            QVERIFY(m_fakes->speech->said.isEmpty());
        m_fakes->messageBoxes->expect(FinishTitle, MsgAnswer::Ok);
        next();
    }

    void unwritableHomeSaysSoPlainly()
    {
        makeApp(makeTables(5, 9, 12, 3));
        // After makeApp the home becomes a folder that does not exist, so saving must fail.
        m_settings.home_path = m_home->filePath(QStringLiteral("no such folder"));
        startFromMenu();
        runOutTheClock();
        QVERIFY(result());
        QVERIFY(result()->Lblsave()->text().startsWith(QStringLiteral("Your results could not be saved in \"")));
        QVERIFY(!result()->Lblsave()->text().contains(QStringLiteral("Results are saved in")));
        QVERIFY(!QFile::exists(result()->resultFilePath()));
        // The score still shows although nothing was saved.
        QCOMPARE(result()->Lblscore()->text(), QStringLiteral("0/20"));
    }

    void rowLabelsHighlightUnderTheMouse()
    {
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        runOutTheClock();
        FrmResult* window = result();
        // An Enter event highlights the row it reaches and sets HoverIndex. Entering another row
        // clears the first one back to ButtonText.
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(window->Label1(3), &enter);
        QVERIFY(window->isRowHighlighted(3));
        QCOMPARE(window->HoverIndex(), 3);
        QCOMPARE(window->Label1(3)->palette().color(QPalette::WindowText), QPalette().color(QPalette::Highlight));
        QCoreApplication::sendEvent(window->Label1(5), &enter);
        QVERIFY(!window->isRowHighlighted(3));
        QVERIFY(window->isRowHighlighted(5));
        QCOMPARE(window->Label1(3)->palette().color(QPalette::WindowText), QPalette().color(QPalette::ButtonText));
        // Both QTest's move and a synthetic MouseMove at the window's corner must clear every
        // highlight.
        QTest::mouseMove(window, QPoint(2, 2));
        QMouseEvent move(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        for (int i = 0; i < 20; ++i)
            QVERIFY(!window->isRowHighlighted(i));
    }

    void everyButtonHasAccessKeyAndName()
    {
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        // Radio buttons are skipped. Push buttons need an '&' access key and an accessible name
        // equal to the caption without '&'. Other buttons must have their tooltip as their name.
        const auto check = [](QWidget* window) {
            for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
                if (qobject_cast<QRadioButton*>(button))
                    continue; // the answers: reached with Tab and the arrow keys
                QVERIFY2(!button->accessibleName().isEmpty(), qPrintable(button->objectName()));
                if (qobject_cast<QPushButton*>(button)) {
                    QVERIFY2(button->text().contains(QLatin1Char('&')), qPrintable(button->objectName()));
                    QCOMPARE(button->accessibleName(), QString(button->text()).remove(QLatin1Char('&')));
                } else {
                    QCOMPARE(button->accessibleName(), button->toolTip());
                }
            }
        };
        check(test());
        runOutTheClock();
        check(result());
        // The review is built directly with the application's context, as a child of the result
        // window.
        frmPrintResult review(m_app->context(), result());
        check(&review);
    }

    void resultFileInEveryLocale_data()
    {
        // Each locale's short date sets both the file name's digits and the "Tested on" line.
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("firstLine");
        QTest::newRow("en_AU") << "en_AU" << "result131226.txt" << QByteArray("Tested on 13/12/26");
        QTest::newRow("en_US") << "en_US" << "result121326.txt" << QByteArray("Tested on 12/13/26");
        QTest::newRow("de_DE") << "de_DE" << "result131226.txt" << QByteArray("Tested on 13.12.26");
        QTest::newRow("C") << "C" << "result13122026.txt" << QByteArray("Tested on 13 Dec 2026");
        QTest::newRow("ar_EG") << "ar_EG" << "result13122026.txt" << QByteArray("Tested on 13/12/2026");
        QTest::newRow("fa_IR") << "fa_IR" << "result20261213.txt" << QByteArray("Tested on 2026/12/13");
        QTest::newRow("bn_BD") << "bn_BD" << "result131226.txt" << QByteArray("Tested on 13/12/26");
        QTest::newRow("my_MM") << "my_MM" << "result131226.txt" << QByteArray("Tested on 13-12-26");
        QTest::newRow("hu_HU") << "hu_HU" << "result20261213.txt" << QByteArray("Tested on 2026. 12. 13.");
        QTest::newRow("ko_KR") << "ko_KR" << "result261213.txt" << QByteArray("Tested on 26. 12. 13.");
        QTest::newRow("bg_BG") << "bg_BG" << "result20261213.txt" << QByteArray("Tested on 2026-12-13");
    }

    // Two tests on one day in each locale: one file named by the day, holding the second.
    void resultFileInEveryLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, fileName);
        QFETCH(QByteArray, firstLine);
        // The locale applies only to this row; ScopedLocale's destructor restores the pinned one.
        const ScopedLocale pinned{QLocale(locale)};
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        runOutTheClock();
        // A second test on the same day, with one right answer, then timed out.
        userClick(result()->Repeat());
        answer(true);
        runOutTheClock();
        QCOMPARE(QFileInfo(result()->resultFilePath()).fileName(), fileName);
        // Only one file: the second result took the day's name.
        QCOMPARE(QDir(m_home->path()).entryList(QDir::Files), QStringList{fileName});
        const QByteArray file = resultFile();
        QCOMPARE(file.left(file.indexOf("\r\n")), firstLine);
        // It holds the second result, 1/20.
        QVERIFY(file.endsWith("Result = 1/20\r\n"));
    }

    void aTestEndingAtMidnightKeepsItsDayTogether()
    {
        auto clock = std::make_shared<MidnightClock>();
        // Only the clock is swapped for MidnightClock.
        makeApp(makeTables(5, 9, 12, 3), QStringLiteral("true"), [&](Services& services) { services.clock = clock; });
        startFromMenu();
        // The clock is armed while the time-up box is open. Its first reading after that is the
        // day's last second, and every later one is the next day.
        m_fakes->messageBoxes->whileShown = [&](const MessageBoxRequest& box) {
            if (box.title == TimeUpTitle)
                clock->armed = true; // the result is marked right after this box
        };
        runOutTheClock();
        QVERIFY(result());
        const QString path = result()->resultFilePath();
        // The name and the first line both show the same day as the tests above. The result uses a
        // single reading for both, or one of them would show the next day.
        QCOMPARE(QFileInfo(path).fileName(), QStringLiteral("result131226.txt"));
        QCOMPARE(QDir(m_home->path()).entryList(QDir::Files), QStringList{QStringLiteral("result131226.txt")});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("Tested on 13/12/26\r\n"));
        QCOMPARE(result()->Lblsave()->text(), QStringLiteral("Results are saved in \"%1\"").arg(path));
    }

    void fullDiskKeepsTheEarlierTestAndSaysSo()
    {
        // A fake disk whose free space the test can set.
        auto disk = std::make_shared<FakeDisk>();
        makeApp(makeTables(5, 9, 12, 3), QStringLiteral("true"), [&](Services& services) { services.files = disk; });
        startFromMenu();
        answer(true);
        runOutTheClock();
        QVERIFY(result()->Lblsave()->text().startsWith(QStringLiteral("Results are saved in")));
        const QByteArray earlier = resultFile();
        QVERIFY(earlier.endsWith("Result = 1/20\r\n"));

        // 100 bytes are not room for a whole result, so the second save fails.
        disk->freeBytes = 100; // not room for a whole result
        userClick(result()->Repeat());
        runOutTheClock();
        QCOMPARE(result()->Lblsave()->text(),
                 QStringLiteral("Your results could not be saved in \"%1\": the disk is full. The results above are "
                                "still correct; free some space on the disk so that the next result can be saved.")
                     .arg(result()->resultFilePath()));
        // The "failed" property is set on the save label when the save fails.
        QCOMPARE(result()->Lblsave()->property("failed").toBool(), true);
        // The earlier file is left exactly as it was.
        QCOMPARE(resultFile(), earlier);
        QCOMPARE(result()->Lblscore()->text(), QStringLiteral("0/20"));
    }

    // A choice counts however an option gets selected, once for each change.
    void everyWayOfChoosingRecordsOnce()
    {
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        QVERIFY(QTest::qWaitForWindowActive(test()));
        // Counts every choiceRecorded signal from the test window.
        QSignalSpy recorded(test(), &FrmSampletest::choiceRecorded);

        // A screen reader's Toggle action sends no click.
        userAccessibleAction(test()->Option1(1), QAccessibleActionInterface::toggleAction());
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(m_state.TestAnswers[0].Chosen, std::int16_t(1));
        QVERIFY(test()->CmdNext()->isVisible());

        // The mouse: a new option once, the same option again not at all.
        userClick(test()->Option1(0));
        QCOMPARE(recorded.size(), 2);
        // Clicking the option already chosen records nothing.
        userClick(test()->Option1(0));
        QCOMPARE(recorded.size(), 2);
        QCOMPARE(m_state.TestAnswers[0].Chosen, std::int16_t(0));

        // Keys: Down moves the choice on, the access key picks an option.
        test()->Option1(0)->setFocus();
        // Down moves the choice from option 0 to option 1 and records it.
        QTest::keyClick(test()->Option1(0), Qt::Key_Down);
        QCOMPARE(recorded.size(), 3);
        QCOMPARE(m_state.TestAnswers[0].Chosen, std::int16_t(1));
        // Alt+1 picks option 0. The check waits, as the shortcut may be handled after the key call
        // returns.
        QTest::keyClick(test(), Qt::Key_1, Qt::AltModifier);
        QTRY_COMPARE(recorded.size(), 4);
        QCOMPARE(m_state.TestAnswers[0].Chosen, std::int16_t(0));

        // A choice put back on the way to an answered question is no new one.
        next();
        answer(true);
        QCOMPARE(recorded.size(), 5);
        // Prev and Next restore the earlier choice on question 2 without a new signal. The last
        // signal's first argument stays 1.
        userClick(test()->CmdPrev());
        next();
        QCOMPARE(recorded.size(), 5);
        QCOMPARE(recorded.last().at(0).toInt(), 1);
    }

    // The answers keep the keys learners know: Tab and Shift+Tab come in on the chosen
    // answer (the first when none is chosen) and the next Tab leaves; the arrows choose as
    // they move, round the ends. After every key the focus and the choice agree, for the eye
    // and for a screen reader, and Next records the answer that has both.
    void keysMoveFocusAndChoiceTogether_data()
    {
        // picked is a mouse choice before the keys, or -1 for none. start is the widget focused
        // first, keys a spaced list, focusAfter the object name expected to hold the focus, and
        // chosenAfter the expected choice, -1 for none.
        QTest::addColumn<int>("picked");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("focusAfter");
        QTest::addColumn<int>("chosenAfter");
        // The first question, with three answers; "picked" is a mouse pick before the keys.
        QTest::newRow("nothing chosen: Tab comes in on the first answer")
            << -1 << "Command4" << "Tab" << "Option1_0" << -1;
        // From nothing chosen, Tab lands on the first answer and Down chooses the second.
        QTest::newRow("nothing chosen: Down chooses the second") << -1 << "Command4" << "Tab Down" << "Option1_1" << 1;
        QTest::newRow("Tab comes in on the chosen answer") << 2 << "Command4" << "Tab" << "Option1_2" << 2;
        QTest::newRow("Shift+Tab from Next comes in on the chosen answer") << 1 << "CmdNext" << "Shift+Tab"
                                                                            << "Option1_1" << 1;
        // Three Downs from answer 0 go round through 1 and 2 back to 0.
        QTest::newRow("Down chooses and keeps the focus, round from the last")
            << 0 << "CmdNext" << "Shift+Tab Down Down Down" << "Option1_0" << 0;
        QTest::newRow("Up from the first goes round to the last") << 0 << "CmdNext" << "Shift+Tab Up" << "Option1_2"
                                                                  << 2;
        QTest::newRow("Tab leaves the answers for Next") << 0 << "CmdNext" << "Shift+Tab Down Tab" << "CmdNext" << 1;
    }

    void keysMoveFocusAndChoiceTogether()
    {
        QFETCH(int, picked);
        QFETCH(QString, start);
        QFETCH(QString, keys);
        QFETCH(QString, focusAfter);
        QFETCH(int, chosenAfter);
        // Every question with three answers, so the first one has them.
        makeApp(QuestionBank()
                    .parts({5, 9, 12, 3})
                    .shape([](QuestionRecord& question, int part, int i) {
                        sampleQuestion(question, part, i);
                        question.Answer3 = QStringLiteral("Third answer of %1").arg(question.QuestNo);
                    })
                    .withAudioRows()
                    .tables());
        startFromMenu();
        QVERIFY(QTest::qWaitForWindowActive(test()));
        QList<QAbstractButton*> options;
        for (int i = 0; i < 3; ++i)
            options << test()->Option1(i);
        if (picked >= 0)
            userClick(test()->Option1(picked));
        // TabFocusReason makes the focus arrive as it would from the keyboard.
        test()->findChild<QWidget*>(start)->setFocus(Qt::TabFocusReason);

        // After each key, the focus and the choice must agree; the message names the key and what
        // differed.
        pressKeys(keys, [&](const QString& key) {
            QVERIFY2(focusAndChoiceDisagree(test(), options).isEmpty(),
                     qPrintable(key + QStringLiteral(": ") + focusAndChoiceDisagree(test(), options)));
        });
        // A failed QVERIFY inside the lambda returns only from the lambda, so the test stops here
        // itself.
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(QApplication::focusWidget()->objectName(), focusAfter);
        QCOMPARE(int(m_state.TestAnswers[0].Chosen), chosenAfter == -1 ? int(TestAnswer::NoAnswer) : chosenAfter);
        if (chosenAfter < 0)
            return;
        // Next takes the answer the learner is on.
        QTest::keyClick(test(), Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(test()->CurIndex(), 1);
        QCOMPARE(int(m_state.TestAnswers[0].Chosen), chosenAfter);
    }

    // Enter on a focused button presses it: the read-aloud buttons, Prev and Next, the
    // result's buttons and the review's.
    void enterPressesTheFocusedButton()
    {
        ContentTables tables = makeTables(5, 9, 12, 3);
        // One empty audio index record and audio "yes" make the voice read.
        tables.AudioIndex = QVector<AudioIndexRecord>(1); // no audio index: the voice reads
        makeApp(tables, QStringLiteral("yes"));
        startFromMenu();
        QVERIFY(QTest::qWaitForWindowActive(test()));
        // The window is activated and the check waits until it is active before focusing the
        // button and pressing the key.
        const auto enterOn = [](QWidget* button, Qt::Key key = Qt::Key_Return) {
            // The offscreen platform does not hand the focus to a new dialog by itself.
            button->window()->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), button->window());
            button->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), button);
            QTest::keyClick(button, key);
        };
        enterOn(test()->Command4());
        // The keypad Enter works as well as Return.
        enterOn(test()->Command1(), Qt::Key_Enter);
        // Command4 spoke the question and Command1 answer 1, in that order.
        QCOMPARE(m_fakes->speech->said,
                 (QStringList{m_state.TestQuestions[0].Question, m_state.TestQuestions[0].Answer1}));
        answer(true);
        // Next is shown only after an answer, so the answer comes first.
        enterOn(test()->CmdNext());
        QCOMPARE(test()->CurIndex(), 1);
        enterOn(test()->CmdPrev());
        QCOMPARE(test()->CurIndex(), 0);
    }

    // Keyboard only, as a user without a mouse goes: Space picks, Enter moves on, and a
    // second Enter never sends the test back a question.
    void keyboardOnlyThroughTestResultAndReview()
    {
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        QVERIFY(QTest::qWaitForWindowActive(test()));
        // Sends the key to whatever holds the focus, as a keyboard user does, and fails if nothing
        // has it.
        const auto press = [](int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            QTest::keyClick(focus, Qt::Key(key), modifiers);
        };
        // On each of the first 19 questions, Space picks the focused answer and the focus moves to
        // Next. Return goes on one question, and a second Return changes nothing.
        for (int i = 0; i < 19; ++i) {
            QVERIFY2(qobject_cast<QRadioButton*>(QApplication::focusWidget()),
                     qPrintable(QStringLiteral("question %1").arg(i + 1)));
            press(Qt::Key_Space);
            QCOMPARE(QApplication::focusWidget(), test()->CmdNext());
            press(Qt::Key_Return);
            QCOMPARE(test()->CurIndex(), i + 1);
            press(Qt::Key_Return); // once more: nothing happens
            QCOMPARE(test()->CurIndex(), i + 1);
        }
        press(Qt::Key_Space);
        m_fakes->messageBoxes->expect(FinishTitle, MsgAnswer::Ok);
        // On question 20, Return raises Finish, answered with OK.
        press(Qt::Key_Return);
        QVERIFY(result());
        QVERIFY(QTest::qWaitForWindowActive(result()));

        // The rows are reached with Tab; Enter opens the review, Alt+N steps, Alt+X closes.
        result()->Label1(0)->setFocus();
        bool reviewed = false;
        whenModalAppears<frmPrintResult>([&](frmPrintResult* review) {
            // The guard rejects the review however the handler exits, so a failed check cannot
            // leave its modal loop running.
            const auto closeAnyway = qScopeGuard([review] { review->reject(); });
            // The offscreen platform does not hand the focus to a new dialog by itself.
            review->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), review);
            QCOMPARE(review->LblQuest()->text().left(11), QStringLiteral("Question 1 "));
            // Alt+N steps the review to question 2; Alt+X closes it.
            QTest::keyClick(review, Qt::Key_N, Qt::AltModifier);
            QTRY_COMPARE(review->LblQuest()->text().left(11), QStringLiteral("Question 2 "));
            QTest::keyClick(review, Qt::Key_X, Qt::AltModifier);
            QTRY_VERIFY(!review->isVisible());
            reviewed = true;
        });
        // Return on the focused first row opens the review.
        press(Qt::Key_Return);
        QTRY_VERIFY(reviewed);
        QVERIFY(!QApplication::activeModalWidget());
    }

    void clockRunsUnderItsBoxes()
    {
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        QString clockAfterWarning;
        m_fakes->messageBoxes->whileShown = [&](const MessageBoxRequest& box) {
            if (box.title != WarningTitle)
                return;
            // Five seconds pass with the warning open, so the clock reads 9:55 after 10:00.
            clockTicker()->tick(5); // five seconds with the box open
            clockAfterWarning = test()->Lbltmr()->text();
        };
        m_fakes->messageBoxes->expect(WarningTitle, MsgAnswer::Ok);
        clockTicker()->tick(2100);
        QCoreApplication::processEvents();
        QCOMPARE(clockAfterWarning, QStringLiteral("9 min :55 sec"));
        // The accessible name spells out the same time in words.
        QCOMPARE(test()->Lbltmr()->accessibleName(), QStringLiteral("Time remaining: 9 minutes 55 seconds"));

        // Under the Finish box too.
        for (int i = 0; i < 19; ++i) {
            answer(true);
            next();
        }
        answer(true);
        QString clockUnderFinish;
        m_fakes->messageBoxes->whileShown = [&](const MessageBoxRequest& box) {
            if (box.title != FinishTitle)
                return;
            // Three more seconds under the Finish box: 9:55 becomes 9:52.
            clockTicker()->tick(3);
            clockUnderFinish = test()->Lbltmr()->text();
        };
        m_fakes->messageBoxes->expect(FinishTitle, MsgAnswer::Cancel);
        next();
        QCOMPARE(clockUnderFinish, QStringLiteral("9 min :52 sec"));
        m_fakes->messageBoxes->whileShown = nullptr;
        m_fakes->messageBoxes->expect(TimeUpTitle, MsgAnswer::Ok);
        // 9:52 is 592 seconds, so exactly this many end the test.
        clockTicker()->tick(592);
        QVERIFY(result());
    }

    void missingNonTestableBankKeepsTheTest()
    {
        // Part 4 is empty and its start reset to 0 and marked not placed; the test must still
        // start.
        ContentTables tables = makeTables(5, 9, 12, 0);
        tables.PartStart4 = 0; // as the loader leaves it when testQ4.etf is missing
        tables.PartPlaced[3] = false;
        makeApp(tables);
        startFromMenu();
        QVERIFY(test());
        QVERIFY(test()->isVisible());
        int fromPart3 = 0;
        for (int i = 0; i < SessionState::TestLength; ++i) {
            // 5 + 9 + 12 = 26 questions exist, so every drawn index lies below 26. Part 3 starts
            // at 5 + 9 = 14, and 10 of the draw must come from there.
            const int index = m_state.TestQuestions[i].QuestNo - 1;
            QVERIFY(index >= 0 && index < 26);
            fromPart3 += index >= 14 ? 1 : 0;
        }
        QCOMPARE(fromPart3, 10);
        runOutTheClock();
    }

    void ampersandsInAnswersStayAsWritten()
    {
        ContentTables tables = makeTables(5, 9, 12, 3);
        const QString text = QStringLiteral("Aboriginal & Torres Strait Islander peoples");
        for (QuestionRecord& question : tables.Questions) {
            // Every question with a nonzero number gets the same second answer.
            if (question.QuestNo != 0)
                question.Answer2 = text;
        }
        makeApp(tables);
        startFromMenu();
        QAbstractButton* option = test()->Option1(1);
        // The '&' shows as written, takes no access key and is read as written.
        QCOMPARE(shownCaption(option), text);
        QVERIFY(QKeySequence::mnemonic(option->text()).isEmpty());
        QCOMPARE(accessible(option)->text(QAccessible::Name), text);
        runOutTheClock();
        frmPrintResult review(m_app->context(), result());
        review.SetDisplay(GetQIndexOf(0), 0, 0);
        review.load();
        // In the review the '&' stays plain text, with no buddy.
        QCOMPARE(review.Label3(1)->text(), text);
        QCOMPARE(review.Label3(1)->textFormat(), Qt::PlainText);
        QVERIFY(!review.Label3(1)->buddy());
    }

    void destroyedTestWindowBringsTheMenuBack()
    {
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        QVERIFY(!menu()->isVisible());
        answer(true);
        // Destroying the test window directly, not through the flow, must still bring the menu
        // back and clear the answers. A new test can then start.
        delete test();
        QVERIFY(menu()->isVisible());
        QCOMPARE(m_state.TestAnswers[0].Chosen, TestAnswer::NoAnswer);
        startFromMenu();
        QVERIFY(test());
        QVERIFY(test()->isVisible());
        QVERIFY(!menu()->isVisible());
        runOutTheClock();
    }

    void assistiveToolsSeeWhatEachPartIs()
    {
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        QCOMPARE(accessible(test())->role(), QAccessible::Window);
        QCOMPARE(accessible(test()->Lbltmr())->text(QAccessible::Name),
                 QStringLiteral("Time remaining: 45 minutes 0 seconds"));
        clockTicker()->tick();
        QCOMPARE(accessible(test()->Lbltmr())->text(QAccessible::Name),
                 QStringLiteral("Time remaining: 44 minutes 59 seconds"));
        // The accessible name of each question's progress box, found by object name.
        const auto progressName = [this](int index) {
            return accessible(test()->findChild<QWidget*>(QStringLiteral("Picture1_%1").arg(index)))
                ->text(QAccessible::Name);
        };
        QCOMPARE(progressName(0), QStringLiteral("Question 1: current question, not answered"));
        answer(true);
        QCOMPARE(progressName(0), QStringLiteral("Question 1: current question, answered"));
        next();
        QCOMPARE(progressName(0), QStringLiteral("Question 1: answered"));
        QCOMPARE(progressName(1), QStringLiteral("Question 2: current question, not answered"));
        QCOMPARE(progressName(2), QStringLiteral("Question 3: not answered"));

        // Every control that takes the focus has a name; the access keys of a window differ.
        const auto check = [](QWidget* window) {
            QSet<QKeySequence> keys;
            for (QWidget* widget : window->findChildren<QWidget*>()) {
                if (widget->focusPolicy() != Qt::NoFocus && widget->isVisibleTo(window))
                    QVERIFY2(!accessible(widget)->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
                auto* button = qobject_cast<QAbstractButton*>(widget);
                if (!button)
                    continue;
                const QKeySequence key = button->shortcut();
                QVERIFY2(!key.isEmpty(), qPrintable(button->objectName()));
                QVERIFY2(!keys.contains(key), qPrintable(button->objectName() + QLatin1Char(' ') + key.toString()));
                keys.insert(key);
            }
        };
        check(test());
        runOutTheClock();
        check(result());
        QCOMPARE(accessible(result())->role(), QAccessible::Window);

        // A result row is a button that opens its review.
        QAccessibleInterface* row = accessible(result()->Label1(4));
        QCOMPARE(row->role(), QAccessible::Button);
        QCOMPARE(row->text(QAccessible::Name), QStringLiteral("Review question 5"));
        QVERIFY(row->actionInterface());
        QVERIFY(row->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        bool reviewed = false;
        // The review opens once the tool's call has returned, as after a button's press.
        row->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QVERIFY(!QApplication::activeModalWidget());
        whenModalAppears<frmPrintResult>([&](frmPrintResult* review) {
            const auto closeAnyway = qScopeGuard([review] { review->reject(); });
            QCOMPARE(accessible(review)->role(), QAccessible::Dialog);
            QCOMPARE(review->LblQuest()->text().left(11), QStringLiteral("Question 5 "));
            check(review);
            reviewed = true;
        });
        QTRY_VERIFY(reviewed);
    }

    void focusAndStateMarksStandOut()
    {
        // The program's style sheet is applied app-wide, as the marks are drawn by it.
        qApp->setStyleSheet(programStyleSheet());
        makeApp(makeTables(5, 9, 12, 3));
        startFromMenu();
        QVERIFY(QTest::qWaitForWindowActive(test()));

        // The focus mark on an answer, against the same answer without the focus.
        // Taken with what stands behind it, as it shows on screen.
        QRadioButton* option = test()->Option1(1);
        // Grabs the option's area from its parent, so the shot holds the background it stands on.
        const auto shot = [option] { return option->parentWidget()->grab(option->geometry()).toImage(); };
        // Prev is shown and focused so that the plain shot has the option without focus.
        test()->CmdPrev()->show();
        test()->CmdPrev()->setFocus();
        const QImage plain = shot();
        option->setFocus();
        QCOMPARE(QApplication::focusWidget(), option);
        const QImage focused = shot();
        // The outline is the option's perimeter in pixels: a 200x30 option needs 2 × (200 + 30) =
        // 460 pixels of contrast at least 3.0.
        const int outline = 2 * (option->width() + option->height());
        QVERIFY2(pixelsStandingOut(plain, focused, 3.0) >= outline,
                 qPrintable(QString::number(pixelsStandingOut(plain, focused, 3.0))));

        // The current question's box against an open one.
        auto* current = test()->findChild<QWidget*>(QStringLiteral("Picture1_0"));
        auto* open = test()->findChild<QWidget*>(QStringLiteral("Picture1_1"));
        // The current box must differ from an open box by at least its perimeter's worth of such
        // pixels.
        const int ring = 2 * (current->width() + current->height());
        const auto boxShot = [](QWidget* box) { return box->parentWidget()->grab(box->geometry()).toImage(); };
        QVERIFY(pixelsStandingOut(boxShot(open), boxShot(current), 3.0) >= ring);
        runOutTheClock();

        // A result row under the mouse keeps its text readable.
        QWidget* row = result()->Label1(2);
        QEvent enter(QEvent::Enter);
        QCoreApplication::sendEvent(row, &enter);
        QVERIFY(result()->isRowHighlighted(2));
        const QImage hovered = boxShot(row);
        // The background is sampled at x = 3 halfway down, and the strongest contrast of any pixel
        // against it must reach 4.5.
        const QColor background = hovered.pixelColor(3, hovered.height() / 2);
        double strongest = 0;
        for (int y = 0; y < hovered.height(); ++y) {
            for (int x = 0; x < hovered.width(); ++x)
                strongest = std::max(strongest, contrast(background, hovered.pixelColor(x, y)));
        }
        QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));
        // The app-wide style sheet is cleared again at the end.
        qApp->setStyleSheet(QString());
    }
};

TARVELO_TEST_MAIN(tst_SampleTestFlow)
#include "tst_sampletestflow.moc"
