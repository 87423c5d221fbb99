// The answer review on its own: markers, the unanswered case, Prev and Next at the
// ends of the test, and the explanation it hands on.

#include "sampletest/frmPrintResult.h"
#include "support/FakeServices.h"
#include "support/TempHome.h"
#include "support/WindowFixture.h"
#include "support/QuestionBank.h"
#include "support/TestMain.h"
#include "support/ModalWindows.h"
#include "support/UserInput.h"
#include "words/WordListWindow.h"

#include <QFrame>
#include <QListWidget>
#include <QLabel>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QPushButton>
#include <QToolButton>

using namespace testsupport;

class tst_frmPrintResult : public QObject {
    Q_OBJECT

private:
    // Holds the tables, session state, settings, fakes and recorded window calls that this class's
    // windows are built on through context().
    WindowFixture m_fx;

    AppContext context() { return m_fx.context(); }

    // Marker rows on display: (correct, user) per option.
    static QString markers(const frmPrintResult& window)
    {
        QString shown;
        for (int k = 0; k < 3; ++k) {
            shown += window.Shape4(k)->isVisibleTo(&window) && window.LblCorrectAns(k)->isVisibleTo(&window)
                         ? QLatin1Char('C')
                         : QLatin1Char('-');
            shown += window.Shape5(k)->isVisibleTo(&window) && window.LblUsrAns(k)->isVisibleTo(&window)
                         ? QLatin1Char('U')
                         : QLatin1Char('-');
        }
        return shown;
    }

private Q_SLOTS:
    // QtTest calls init before each test function. The fixture is a member of the test object and
    // lives on between tests, so everything a test reads is rebuilt here.
    void init()
    {
        // 60 questions numbered 1 on; test question i is question 3 * i, at index 3 * i - 1.
        // The window reads rows only: every Part starts at the first row, as before loading.
        m_fx.tables = QuestionBank()
                          .part(4, 60)
                          .shape([](QuestionRecord& question, int, int k) {
                              // k is the zero-based row, so row k holds question k + 1, and its
                              // texts carry k + 1.
                              question.Question = QStringLiteral("Question text %1").arg(k + 1);
                              question.Answer1 = QStringLiteral("A%1").arg(k + 1);
                              question.Answer2 = QStringLiteral("B%1").arg(k + 1);
                              // Row 56, question 57, has "N/A" as its third answer, with the
                              // second option right.
                              question.Answer3 = k == 56 ? QStringLiteral("N/A") : QStringLiteral("C%1").arg(k + 1);
                              if (k == 50)
                                  question.Answer3 = QStringLiteral("N/a"); // not the spelling of "no third option"
                              // Elsewhere the right option is k % 3, so row 2, question 3, has
                              // option 2 (C3) right.
                              question.CorrectAnswer = std::int16_t(k == 56 ? 1 : k % 3);
                              question.PageNo = std::int16_t(k + 5);
                              question.PartTitle = PartTitles::Part2;
                          })
                          .tables();
        // Test question i takes row 3i + 2, which is question 3i + 3, with no answer yet.
        for (int i = 0; i < 20; ++i) {
            m_fx.state.TestQuestions[i] = m_fx.tables.Questions.at(3 * i + 2);
            m_fx.state.TestQuestionIndexes[i] = 3 * i + 2;
            m_fx.state.TestAnswers[i] = TestAnswer{};
        }
        m_fx.state.TestQuestions[2] = m_fx.tables.Questions.at(56); // two options, correct is the second
        m_fx.state.TestQuestionIndexes[2] = 56;
        m_fx.state.TestAnswers[2] = {1, 1};                      // right
        // Test question 0 is row 2, where option 2 is right, so (2 + 1) % 3 = 0 picks A3, a wrong
        // answer with flag 0.
        m_fx.state.TestAnswers[0] = {std::int16_t((m_fx.state.TestQuestions[0].CorrectAnswer + 1) % 3), 0}; // wrong
        // Drops the calls, settings, sounds and speech that the previous test recorded.
        m_fx.windows.calls.clear();
        m_fx.settings = Settings{};
        m_fx.fakes.sound->played.clear();
        m_fx.fakes.speech->said.clear();
    }

    void cleanup() { verifyNoWindowsLeft(); }

    // The three speaker buttons read the question, the right answer and the learner's
    // answer: the wave where the audio index names one that is there and the voice is not
    // preferred, otherwise the voice reads the text. Pressed with the mouse, the access
    // key and a screen reader's press action.
    void speakerButtonsReadWithTheWaveOrTheVoice_data()
    {
        // audio holds the setting as text; the "yes" row checks a value other than "true".
        QTest::addColumn<QString>("audio");
        QTest::addColumn<bool>("indexed");
        QTest::addColumn<bool>("wavesThere");
        QTest::addColumn<bool>("preferVoice");
        QTest::addColumn<bool>("expectWaves");
        QTest::newRow("waves there") << "true" << true << true << false << true;
        QTest::newRow("waves named but missing") << "true" << true << false << false << false;
        QTest::newRow("audio index not loaded") << "true" << false << true << false << false;
        QTest::newRow("audio setting not understood") << "yes" << true << true << false << false;
        QTest::newRow("prefer_voice") << "true" << true << true << true << false;
    }

    void speakerButtonsReadWithTheWaveOrTheVoice()
    {
        QFETCH(QString, audio);
        QFETCH(bool, indexed);
        QFETCH(bool, wavesThere);
        QFETCH(bool, preferVoice);
        QFETCH(bool, expectWaves);
        TempHome home;
        m_fx.settings.home_path = home.path();
        m_fx.settings.audio = audio;
        m_fx.settings.prefer_voice = preferVoice;
        if (indexed) {
            m_fx.tables.AudioIndex.clear();
            for (int k = 0; k < 60; ++k)
                m_fx.tables.AudioIndex.append(AudioIndexRecord{std::int16_t(k + 1), QStringLiteral("q%1.wav").arg(k + 1),
                                                               QStringLiteral("q%1a1.wav").arg(k + 1),
                                                               QStringLiteral("q%1a2.wav").arg(k + 1),
                                                               QStringLiteral("q%1a3.wav").arg(k + 1)});
            m_fx.tables.AudioIndex.append(AudioIndexRecord{});
        }
        if (wavesThere) {
            // Only question 3's waves are written: the question, option 1 (A3, the learner's
            // answer) and option 3 (C3, the right one).
            for (const char* name : {"q3.wav", "q3a1.wav", "q3a3.wav"})
                home.write(QStringLiteral("Audio/") + QLatin1String(name), "RIFF");
        }
        frmPrintResult window(context());
        // This shows row 2 as test question 0, with correct flag 0.
        window.SetDisplay(2, 0, 0); // test question 1 is question 3: the right answer is C3, the learner chose A3
        window.load();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        auto* question = window.findChild<QToolButton*>(QStringLiteral("CmdSndQuestion"));
        auto* right = window.findChild<QToolButton*>(QStringLiteral("CmdSndRight"));
        auto* user = window.findChild<QToolButton*>(QStringLiteral("CmdSndUser"));
        QVERIFY(question && right && user);
        for (QToolButton* button : {question, right, user})
            QVERIFY(button->isVisible() && !button->toolTip().isEmpty() && !button->accessibleName().isEmpty());
        FakeServices& fakes = m_fx.fakes;
        // Counts plays and spoken lines together, so each press adds one whichever path it takes.
        const auto pressed = [&] { return fakes.sound->played.size() + fakes.speech->said.size(); };
        userClick(question);
        QCOMPARE(pressed(), 1);
        // An access key presses its button after a short flash.
        QTest::keyClick(&window, Qt::Key_C, Qt::AltModifier);
        QTRY_COMPARE(pressed(), 2);
        userAccessibleAction(user);
        QCOMPARE(pressed(), 3);
        // Enter on the focused button presses it, not one of the window's push buttons.
        question->setFocus(Qt::TabFocusReason);
        QTest::keyClick(question, Qt::Key_Return);
        QCOMPARE(pressed(), 4);
        QVERIFY(window.isVisible());
        QVERIFY(fakes.messageBoxes->answered().isEmpty());
        if (expectWaves) {
            // The presses run question, right answer, learner's answer, then question again.
            QCOMPARE(fakes.sound->played, (QStringList{home.filePath(QStringLiteral("Audio/q3.wav")),
                                                       home.filePath(QStringLiteral("Audio/q3a3.wav")),
                                                       home.filePath(QStringLiteral("Audio/q3a1.wav")),
                                                       home.filePath(QStringLiteral("Audio/q3.wav"))}));
            QVERIFY(fakes.speech->said.isEmpty());
        } else {
            QVERIFY(fakes.sound->played.isEmpty());
            QCOMPARE(fakes.speech->said, (QStringList{QStringLiteral("Question text 3"), QStringLiteral("C3"),
                                                      QStringLiteral("A3"), QStringLiteral("Question text 3")}));
        }
    }

    // A question left unanswered: "your answer" reads the window's sentence saying so.
    // The new buttons' access keys clash with no other control of the window.
    void anUnansweredQuestionIsReadAsSuch()
    {
        // "true", but no audio index is loaded, so every button speaks.
        m_fx.settings.audio = QStringLiteral("true");
        // Test question 1 (row 5, question 6) is left unanswered.
        m_fx.state.TestAnswers[1] = TestAnswer{};
        frmPrintResult window(context());
        window.SetDisplay(5, 1, 0);
        window.load();
        window.show(); // a user clicks only what is on screen
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        userClick(window.findChild<QToolButton*>(QStringLiteral("CmdSndUser")));
        // The learner's button speaks the window's own no-answer sentence.
        QCOMPARE(m_fx.fakes.speech->said, QStringList{window.LblNoAnswer()->text()});

        QHash<int, QString> keys;
        // Collects each button's mnemonic from its text. A second button with the same key fails
        // the test and names both buttons.
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
            const QKeySequence key = QKeySequence::mnemonic(button->text());
            if (key.isEmpty())
                continue;
            QVERIFY2(!keys.contains(key[0].toCombined()),
                     qPrintable(keys.value(key[0].toCombined()) + QStringLiteral(" and ") + button->objectName()));
            keys.insert(key[0].toCombined(), button->objectName());
        }
        // At least seven buttons must carry an access key.
        QVERIFY(keys.size() >= 7);
    }

    // With a word list, the review marks its words and Words lists them: Alt+W from any
    // control, and a screen reader's press.
    void wordsListsTheMarkedWordsOfTheReview()
    {
        // Two tab-separated entries: "text" occurs in "Question text 3", and C3 is the right
        // answer of the question shown.
        m_fx.tables.glossary = Glossary::parse(QStringLiteral("text\tWritten words.\nC3\tThe third answer.\n"));
        frmPrintResult window(context());
        window.SetDisplay(2, 0, 0);
        window.load();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The first word-list term in the question text becomes a word:0 link.
        QVERIFY(window.Label4()->text().contains(QStringLiteral("href=\"word:0\"")));
        QStringList listed;
        // Reads the list's rows, then rejects the dialog so that its modal loop ends.
        const auto readList = [&listed](WordListWindow* list) {
            auto* words = list->findChild<QListWidget*>(QStringLiteral("lstWords"));
            for (int row = 0; row < words->count(); ++row)
                listed << words->item(row)->text();
            list->reject();
        };
        // The handler is registered before the key press, because the modal list would hold
        // control until it closes.
        whenModalAppears<WordListWindow>(readList);
        userAccessKey(&window, Qt::Key_W);
        // The words are listed in their word-list order.
        QTRY_COMPARE(listed, (QStringList{QStringLiteral("text"), QStringLiteral("C3")}));
        verifyModalWindowsHandled();
        listed.clear();
        whenModalAppears<WordListWindow>(readList);
        userAccessibleAction(window.findChild<QPushButton*>(QStringLiteral("CmdWords")));
        QTRY_COMPARE(listed.size(), 2);
        verifyModalWindowsHandled();
        // Leaves the fixture without a word list for the tests that follow.
        m_fx.tables.glossary = Glossary();
    }

    void audioFalseHidesTheSpeakerButtons()
    {
        m_fx.settings.audio = QStringLiteral("false");
        frmPrintResult window(context());
        window.SetDisplay(2, 0, 0);
        window.load();
        window.show();
        for (const char* name : {"CmdSndQuestion", "CmdSndRight", "CmdSndUser"})
            QVERIFY(!window.findChild<QToolButton*>(QLatin1String(name))->isVisible());
    }

    void showsTheMarkers_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("quest");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("noAnswer");
        QTest::addColumn<bool>("thirdShown");
        // quest shows the test number, then the question number. On row 2, option 1 holds both
        // markers and the "N/A" third option is hidden. Row 5 is question 18, whose right option
        // is 17 % 3 = 2. Row 16 is question 51, where "N/a" keeps its third option.
        QTest::newRow("wrong") << 0 << "Question 1 (3)" << "-U--C-" << false << true;
        QTest::newRow("right, two options") << 2 << "Question 3 (57)" << "--CU--" << false << false;
        QTest::newRow("unanswered") << 5 << "Question 6 (18)" << "----C-" << true << true;
        QTest::newRow("third option N/a, shown as in the test") << 16 << "Question 17 (51)" << "----C-" << true << true;
    }

    void showsTheMarkers()
    {
        QFETCH(int, row);
        QFETCH(QString, quest);
        QFETCH(QString, shown);
        QFETCH(bool, noAnswer);
        QFETCH(bool, thirdShown);
        frmPrintResult window(context());
        // QuestNo counts from 1, so k is the question's row.
        const int k = m_fx.state.TestQuestions[row].QuestNo - 1;
        // Passes the correct flag stored for this row.
        window.SetDisplay(std::int16_t(k), std::int16_t(row), m_fx.state.TestAnswers[row].Correct);
        window.load();
        QCOMPARE(window.windowTitle(), QStringLiteral("TarVELO(TM) - Display User and Correct Answer"));
        QCOMPARE(window.LblQuest()->text(), quest);
        QCOMPARE(window.Label4()->text(), m_fx.tables.Questions.at(k).Question);
        QCOMPARE(window.LblSubHeader()->text(), PartTitles::Part2);
        QCOMPARE(markers(window), shown);
        QCOMPARE(window.LblNoAnswer()->isVisibleTo(&window), noAnswer);
        QCOMPARE(window.Label3(2)->isVisibleTo(&window), thirdShown);
    }

    void prevAndNextStopAtTheEnds()
    {
        frmPrintResult window(context());
        window.SetDisplay(2, 0, 0);
        window.load();
        window.show(); // a user clicks only what is on screen
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Command2 is Prev; on test question 1 it stays at index 0.
        userClick(window.Command2()); // Prev on question 1
        QCOMPARE(window.state().TestIndex, std::int16_t(0));
        QCOMPARE(window.LblQuest()->text(), QStringLiteral("Question 1 (3)"));
        // Command3 is Next. Two presses reach test question 3 (row 56), which was answered right,
        // so IsRight becomes 1.
        userClick(window.Command3());
        userClick(window.Command3());
        QCOMPARE(window.LblQuest()->text(), QStringLiteral("Question 3 (57)"));
        QCOMPARE(window.state().IsRight, std::int16_t(1));
        // 25 presses are more than the 17 steps that remain; Next stops at index 19, question 60.
        for (int i = 0; i < 25; ++i)
            userClick(window.Command3());
        QCOMPARE(window.state().TestIndex, std::int16_t(19));
        QCOMPARE(window.LblQuest()->text(), QStringLiteral("Question 20 (60)"));
    }

    void explainHandsOnTheQuestion()
    {
        frmPrintResult window(context());
        // Row 56 at test question 3 (index 2), answered right.
        window.SetDisplay(56, 2, 1);
        window.load();
        window.show(); // a user clicks only what is on screen
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QString explanation;
        QWidget* parent = nullptr;
        m_fx.windows.onExplanation = [&](QWidget* over, int, const QString& text, int, int) {
            parent = over;
            explanation = text;
        };
        userClick(window.Command1());
        // The recorded call holds row 56, flag 1 and page 61 (56 + 5).
        QCOMPARE(m_fx.windows.calls, QStringList{QStringLiteral("showExplanation 56 1 61")});
        QCOMPARE(explanation, QStringLiteral("Because 57."));
        QCOMPARE(parent, &window);
        // A wrong answer after Prev: the flag goes with it.
        userClick(window.Command2());
        userClick(window.Command2());
        userClick(window.Command1());
        // Two Prev presses reach test question 1, row 2: a wrong answer, so flag 0, and page 7 (2
        // + 5).
        QCOMPARE(m_fx.windows.calls.last(), QStringLiteral("showExplanation 2 0 7"));
        // The callback captures this test's locals, so it is cleared before they go out of scope.
        m_fx.windows.onExplanation = nullptr;
    }
};

TARVELO_TEST_MAIN(tst_frmPrintResult)
#include "tst_frmprintresult.moc"
