/*
 * Tests the selection menu frmMain against a WindowFixture of fakes: init fills the fixture's
 * tables with 42 testable and 8 non-testable questions, builds, loads and waits for the menu, and
 * cleanup hides it first so deleting it asks no exit question, then requires every expected
 * message box to have been shown. Clicks and access keys are judged by the fake message boxes'
 * answered requests and by the strings the fake windows record in calls, such as "openPractice 0
 * 1". Several tests write a testrules.ini into a TempHome and point settings.home_path at it, then
 * check the rule-set buttons' captions, tips, accessible texts, focus order and how the whole menu
 * fits a 1024 x 768 screen.
 */
#include "content/ContentTables.h"
#include "shell/ProgramStyle.h"
#include "shell/frmMain.h"
#include "support/FakeServices.h"
#include "support/WindowFixture.h"
#include "support/TempHome.h"
#include "support/QuestionBank.h"
#include "support/TestMain.h"
#include "support/UserInput.h"

#include <QAccessible>
#include <QKeySequence>
#include <QScopeGuard>
#include <QApplication>
#include <QPushButton>
#include <QHelpEvent>
#include <QToolTip>

using namespace testsupport;

namespace {
// The title of the sample test's rules box; a test must expect it before clicking CmdSample, or
// the fake has no answer queued.
const QString RulesTitle = QStringLiteral("Information - Please read Sample demonstration test instruction!");
const QString ExitTitle = QStringLiteral("Exit");
} // namespace

class TestFrmMain : public QObject {
    Q_OBJECT

private:
    // Made in init and deleted in cleanup, so each test function gets fresh fakes and a fresh
    // menu.
    WindowFixture* m_fx = nullptr;
    frmMain* m_menu = nullptr;

    // Looks a button up by object name; the result is null when no button has that name, so tests
    // verify it where it may be missing.
    QPushButton* button(const QString& name) { return m_menu->findChild<QPushButton*>(name); }

private Q_SLOTS:
    void init()
    {
        m_fx = new WindowFixture;
        // Four part sizes; numbered from 1, the testable questions are 1 to 42 and the first
        // non-testable one is 43, the number nonTestableSectionExplainsItselfFirst expects in its
        // openPractice call.
        m_fx->tables = QuestionBank().parts({0, 0, 42, 8}).tables(); // 42 testable, 8 non-testable
        m_menu = new frmMain(m_fx->context());
        m_menu->load();
        // Waiting for the menu to be active lets access keys and key clicks reach it.
        QVERIFY(QTest::qWaitForWindowActive(m_menu));
    }

    void cleanup()
    {
        m_menu->hide(); // hiding skips the exit question
        delete m_menu;
        // Checked before the fixture is deleted, since the count lives in the fixture's fakes.
        QCOMPARE(m_fx->fakes.messageBoxes->pendingCount(), 0);
        delete m_fx;
        verifyNoWindowsLeft();
    }

    // Assistive tools announce the menu as a window, not as a nameless panel.
    void theMenuIsExposedAsAWindow()
    {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(m_menu);
        QVERIFY(iface);
        // The menu's accessible role must be Window and its accessible name the full window title.
        QCOMPARE(iface->role(), QAccessible::Window);
        QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("TarVELO (TM) - Selection Menu"));
        // Its buttons keep the roles Qt gives them.
        QCOMPARE(QAccessible::queryAccessibleInterface(button(QStringLiteral("CmdPractice")))->role(),
                 QAccessible::Button);
    }

    void buttonsCarryTheirCaptionsAndTooltips_data()
    {
        // Each row gives a button's object name, its caption with its & access key, and the first
        // line of its tooltip.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("practice") << "CmdPractice" << "&Practice Questions (Testable)"
                                  << "Testable Practice Questions - ALT+P";
        QTest::newRow("non-testable") << "CmdNonPrac" << "Practices Question (&Non-testable)"
                                      << "Non testable questions - Alt+N";
        QTest::newRow("sample") << "CmdSample" << "&Sample  Test"
                                << "Simulated SAMPLE test - 20 random questions - ALT+S";
        QTest::newRow("my mistakes") << "CmdMistakes" << "&My Mistakes"
                                     << "Practise the questions you last answered wrongly - ALT+M";
        QTest::newRow("today's review") << "CmdReview" << "Today's &Review"
                                        << "Practise the questions due for review today, with a few new ones - ALT+R";
        QTest::newRow("help") << "cmdHelp" << "&Help" << "Help Display (ALT+H)";
        QTest::newRow("about") << "CmdAbout" << "&About" << "About this program - Please check www.tarvelo2.com.au";
        QTest::newRow("exit") << "CmdExit" << "E&xit" << "Exit program - ALT+X";
        QTest::newRow("progress") << "cmdProgress" << "My Pro&gress"
                                  << "Your answers so far, and your chance of passing - ALT+G";
        QTest::newRow("settings") << "cmdSettings" << "S&ettings"
                                  << "Text size, high contrast and the reading voice - ALT+E";
    }

    void buttonsCarryTheirCaptionsAndTooltips()
    {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, tooltip);
        QPushButton* found = button(name);
        QVERIFY(found);
        QCOMPARE(found->text(), caption);
        // The described tip stays whole on its first line; a plain line may follow it.
        QCOMPARE(found->toolTip().section(u'\n', 0, 0), tooltip);
        QVERIFY(found->isVisible());
        // The accessible name is the caption without its &: "&Practice Questions (Testable)"
        // becomes "Practice Questions (Testable)".
        QCOMPARE(found->accessibleName(), QString(caption).remove(QLatin1Char('&')));
    }

    // Alt+E opens the Settings window over the menu, as a click does.
    void settingsOpenByTheirAccessKeyAndByClick()
    {
        userAccessKey(m_menu, Qt::Key_E);
        // Polled, because a press by access key comes after a short flash; the click that follows
        // is counted at once, giving 2.
        QTRY_COMPARE(m_fx->windows.calls.count(QStringLiteral("showSettings")), 1);
        userClick(button(QStringLiteral("cmdSettings")));
        QCOMPARE(m_fx->windows.calls.count(QStringLiteral("showSettings")), 2);
    }

    void testButtonIsHidden()
    {
        // Command2 exists but is hidden, and the first focus lands on CmdPractice.
        QVERIFY(button(QStringLiteral("Command2")));
        QVERIFY(!button(QStringLiteral("Command2"))->isVisible());
        QCOMPARE(m_menu->focusWidget(), button(QStringLiteral("CmdPractice")));
    }

    void exitQuestionNoKeepsTheMenuAndYesEnds()
    {
        // Answered No, the menu stays open and the fake program end records no exit code.
        m_fx->fakes.messageBoxes->expect(ExitTitle, MsgAnswer::No);
        userClick(button(QStringLiteral("CmdExit")));
        QVERIFY(m_menu->isVisible());
        QVERIFY(!m_fx->fakes.programEnd->exitCode);
        const MessageBoxRequest& question = m_fx->fakes.messageBoxes->answered().at(0).request;
        QCOMPARE(question.text, QStringLiteral("Are sure you want to Exit NOW?"));
        QCOMPARE(question.buttons, MsgButtons::YesNo);
        QCOMPARE(question.icon, MsgIcon::Question);

        // The question comes again on the next attempt, this time by the title bar.
        m_fx->fakes.messageBoxes->expect(ExitTitle, MsgAnswer::Yes);
        // Closing the window goes through the same question; answered Yes, exit code 0 is recorded
        // by the fake instead of ending the test program.
        m_menu->close();
        QCOMPARE(m_fx->fakes.programEnd->exitCode, std::optional<int>(0));
        // Both attempts asked: one answer for the button, one for the close.
        QCOMPARE(m_fx->fakes.messageBoxes->answered().size(), 2);
    }

    void accessKeysReachTheButtons()
    {
        // The exit question is answered No so the menu stays open for the keys that follow.
        m_fx->fakes.messageBoxes->expect(ExitTitle, MsgAnswer::No);
        // An access key presses its button the way a click would, after a short flash.
        QTest::keyClick(m_menu->windowHandle(), Qt::Key_X, Qt::AltModifier);
        QTRY_COMPARE(m_fx->fakes.messageBoxes->answered().size(), 1);

        m_fx->fakes.messageBoxes->expect(RulesTitle, MsgAnswer::Cancel);
        QTest::keyClick(m_menu->windowHandle(), Qt::Key_S, Qt::AltModifier);
        QTRY_COMPARE(m_fx->fakes.messageBoxes->answered().size(), 2);
        // answered() keeps earlier answers in order, so index 0 is still the exit question from
        // Alt+X.
        QCOMPARE(m_fx->fakes.messageBoxes->answered().at(0).request.title, ExitTitle);

        QTest::keyClick(m_menu->windowHandle(), Qt::Key_G, Qt::AltModifier);
        // Alt+X and Alt+S were both refused, so the only window opened is the one from Alt+G.
        QTRY_COMPARE(m_fx->windows.calls, QStringList{QStringLiteral("showProgress")});
    }

    void sampleTestRulesCancelLeavesTheMenuAsItWas()
    {
        m_fx->fakes.messageBoxes->expect(RulesTitle, MsgAnswer::Cancel);
        userClick(button(QStringLiteral("CmdSample")));
        QVERIFY(m_menu->isVisible());
        const MessageBoxRequest& rules = m_fx->fakes.messageBoxes->answered().at(0).request;
        // The rules are shown with OK and Cancel; only OK goes on to the test.
        QCOMPARE(rules.buttons, MsgButtons::OkCancel);
        QCOMPARE(rules.icon, MsgIcon::Information);
        // The whole rules text is compared, with its \r\n line breaks: 20 questions, 45 minutes, a
        // prompt 10 minutes before the end, 15 of 20 right to pass.
        QCOMPARE(rules.text,
                 QStringLiteral(
                     "Information - You cannot exit from this sample demonstration test until all 20 questions have "
                     "completed. \r\nThe basic rule is for a maximum time of 45 minutes, you need to complete 20 "
                     "randomly selected questions from the mode of practice questions in the testable section. \r\n10 "
                     "mins till the end of the test, a popup message box will prompt you to continue. \r\nYou are to "
                     "answer at least 15 out of 20 questions correctly to pass the test.\r\n\r\nThis section had been "
                     "designed as accordingly with the actual rules to the citizenship test. \r\n\r\nDisclaimer: These "
                     "are not the official citizenship test questions, please prepare your citizenship test knowledge "
                     "by reading the official booklet.\r\n\r\nThese are the test rules of 2009. Today's real test also "
                     "needs every Australian values question right."));
    }

    // The menu says which test is today's: the rules of 2009 say they are old, beside
    // their own texts, for the mouse (the tip) and for a screen reader (the description).
    void theSampleTestSaysItsRulesAreThoseOf2009()
    {
        QPushButton* sample = button(QStringLiteral("CmdSample"));
        // The tip is the button's own tip line, a newline, then the note that these are the rules
        // of 2009.
        const QString expected = QStringLiteral("Simulated SAMPLE test - 20 random questions - ALT+S\nThese are the test "
                                                "rules of 2009. Today's real test also needs every Australian values "
                                                "question right.");
        QCOMPARE(sample->toolTip(), expected);
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(sample);
        // The screen reader's description carries the same text as the tip.
        QCOMPARE(reader->text(QAccessible::Description), expected);
        // The name drops the & and keeps the caption's double space.
        QCOMPARE(reader->text(QAccessible::Name), QStringLiteral("Sample  Test"));
        // The tip as a mouse user meets it: hover over the button.
        QTest::mouseMove(sample);
        // A ToolTip help event at the button's centre, in local and global coordinates, is sent
        // straight to the button so the tip shows without waiting for a hover delay.
        QHelpEvent hover(QEvent::ToolTip, sample->rect().center(), sample->mapToGlobal(sample->rect().center()));
        QCoreApplication::sendEvent(sample, &hover);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), expected);
        // Hidden so the tip does not stay up into later tests.
        QToolTip::hideText();
    }

    // The current rules' button says it is like today's real test, from the rule set's
    // own numbers and date; a rule set a later one replaced says until when.
    void aRuleSetSaysHowItStandsBesideTheRealTest()
    {
        TempHome home;
        // Worked: [current] has parts 5+5+5+5 = 20 questions, part5 = 5 with all_right_parts = 5
        // gives "5 on Australian values, all 5 must be right", and in_force_from 2020-11-15 gives
        // "since 15 November 2020"; [undated] has no in_force_from.
        home.write(QStringLiteral("testrules.ini"),
                   "[current]\nname = Sample Test (Current Rules)\nin_force_from = 2020-11-15\npart1 = 5\npart2 = 5\n"
                   "part3 = 5\npart5 = 5\nminutes = 45\nwarning_minutes_left = 10\npass_mark = 15\n"
                   "all_right_parts = 5\n"
                   "[undated]\nname = Quick Ten\npart1 = 10\nminutes = 15\nwarning_minutes_left = 0\npass_mark = 8\n");
        m_fx->settings.home_path = home.path();
        // The menu is built after home_path is set, so the rule sets are read while it is made and
        // their buttons exist before load.
        frmMain menu(m_fx->context());
        // rulesTestButtons follows the file's order of sections.
        QPushButton* current = menu.rulesTestButtons().at(0);
        const QString line =
            QStringLiteral("Like the real test since 15 November 2020: 20 questions, 5 on Australian values, all 5 "
                           "must be right");
        QCOMPARE(current->toolTip(),
                 QStringLiteral("Simulated SAMPLE test - Sample Test (Current Rules) - 20 random questions - ALT+T\n") +
                     line);
        QCOMPARE(QAccessible::queryAccessibleInterface(current)->text(QAccessible::Description), current->toolTip());
        // A rule set that does not say when the real test took it up claims nothing.
        QVERIFY(!menu.rulesTestButtons().at(1)->toolTip().contains(QStringLiteral("real test")));

        // A later rule set of the home, in force today, takes "since" over.
        home.write(QStringLiteral("testrules.ini"),
                   "[current]\nname = Sample Test (Current Rules)\nin_force_from = 2020-11-15\npart1 = 5\npart2 = 5\n"
                   "part3 = 5\npart5 = 5\nminutes = 45\nwarning_minutes_left = 10\npass_mark = 15\n"
                   "all_right_parts = 5\n"
                   "[newer]\nname = Newer Rules\nin_force_from = 2025-03-01\npart1 = 4\npart2 = 5\npart3 = 5\n"
                   "part5 = 6\nminutes = 45\nwarning_minutes_left = 10\npass_mark = 18\nall_right_parts = 5\n");
        // A second menu is built because the file is read when a menu is made; the first menu
        // keeps what it read.
        frmMain later(m_fx->context());
        QVERIFY(later.rulesTestButtons().at(0)->toolTip().endsWith(
            QStringLiteral("\nLike the real test from 15 November 2020 until 1 March 2025: 20 questions, 5 on "
                           "Australian values, all 5 must be right")));
        QVERIFY(later.rulesTestButtons().at(1)->toolTip().endsWith(
            QStringLiteral("\nLike the real test since 1 March 2025: 20 questions, 6 on Australian values, all 6 must "
                           "be right")));
    }

    // The buttons inside the menu's panel, top to bottom.
    static QStringList panelButtons(frmMain* menu)
    {
        // Walks the panel Shape3's layout items in order; items that hold no widget give null and
        // are skipped by both checks.
        QStringList names;
        auto* panel = menu->findChild<QWidget*>(QStringLiteral("Shape3"));
        for (int i = 0; i < panel->layout()->count(); ++i) {
            QWidget* item = panel->layout()->itemAt(i)->widget();
            if (auto* found = qobject_cast<QPushButton*>(item))
                names << found->objectName();
            // More than one rule set: their buttons stand in a list that scrolls.
            if (item && item->objectName() == QLatin1String("RulesTestList")) {
                for (QPushButton* listed : item->findChildren<QPushButton*>())
                    names << listed->objectName();
            }
        }
        return names;
    }

    void homeWithoutRulesFileShowsTheUsualMenu()
    {
        TempHome home;
        // An empty home has no testrules.ini, so no rule-set buttons are made and the panel keeps
        // its usual buttons, Command2 last.
        m_fx->settings.home_path = home.path();
        frmMain menu(m_fx->context());
        QVERIFY(menu.rulesTestButtons().isEmpty());
        QCOMPARE(panelButtons(&menu), (QStringList{"CmdPractice", "CmdNonPrac", "CmdSample", "CmdMistakes",
                                                   "CmdReview", "cmdProgress", "cmdSettings", "cmdHelp", "CmdAbout", "CmdExit", "Command2"}));
    }

    void rulesFileAddsATestButtonBelowTheSampleTest_data()
    {
        // This data function belongs to rulesFileAddsATestButtonBelowTheSampleTest by its name,
        // not by where it stands.
        QTest::addColumn<MsgAnswer>("answer");
        QTest::addColumn<QStringList>("calls");
        // The call string carries the section name of the rule set, here current.
        QTest::newRow("OK starts the test") << MsgAnswer::Ok << QStringList{"openRulesTest current"};
        QTest::newRow("Cancel stays on the menu") << MsgAnswer::Cancel << QStringList{};
    }

    void rulesButtonsComeWithSettingsReadAfterTheMenuIsMade()
    {
        // The program makes its menu before it reads the settings: the home's rule sets
        // are offered when the menu is first shown, below the sample test and next to it
        // for Tab.
        TempHome home;
        home.write(QStringLiteral("testrules.ini"),
                   "[current]\nname = Sample Test (Current Rules)\npart1 = 5\npart2 = 5\npart3 = 5\npart5 = 5\n"
                   "minutes = 45\nwarning_minutes_left = 10\npass_mark = 15\nall_right_parts = 5\n");
        // No home is set while the menu is made, so it starts with no rule-set buttons.
        m_fx->settings.home_path.clear();
        frmMain menu(m_fx->context());
        QVERIFY(menu.rulesTestButtons().isEmpty());
        m_fx->settings.home_path = home.path();
        // The fixture's menu is hidden so this menu can become the active window.
        m_menu->hide();
        menu.load();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        // The button for [current] is made at load and placed right after CmdSample.
        QCOMPARE(panelButtons(&menu), (QStringList{"CmdPractice", "CmdNonPrac", "CmdSample", "CmdRulesTest_current",
                                                   "CmdMistakes", "CmdReview", "cmdProgress", "cmdSettings", "cmdHelp", "CmdAbout", "CmdExit",
                                                   "Command2"}));
        QPushButton* sample = menu.findChild<QPushButton*>(QStringLiteral("CmdSample"));
        // The new button is put into the focus chain between CmdSample and CmdMistakes, so Tab
        // reaches it in place.
        QCOMPARE(sample->nextInFocusChain(), menu.rulesTestButtons().at(0));
        QCOMPARE(menu.rulesTestButtons().at(0)->nextInFocusChain()->objectName(), QStringLiteral("CmdMistakes"));
        menu.load(); // shown again: the buttons are not made twice
        // Still one button after a second load.
        QCOMPARE(menu.rulesTestButtons().size(), 1);
        menu.hide();
    }

    // With a rule set and the study buttons, in the program's style, the menu still fits a
    // 1024 x 768 screen with room for a title bar and a panel, and no button is squeezed.
    void theWholeMenuFitsASmallScreen()
    {
        TempHome home;
        home.write(QStringLiteral("testrules.ini"),
                   "[current]\nname = Sample Test (Current Rules)\npart1 = 5\npart2 = 5\npart3 = 5\npart5 = 5\n"
                   "minutes = 45\nwarning_minutes_left = 10\npass_mark = 15\nall_right_parts = 5\n");
        m_fx->settings.home_path = home.path();
        // The fake screen reports 1024 x 768, the size the menu must fit.
        m_fx->fakes.screen->size = QSize(1024, 768);
        // A home with a word list: the menu gains its Word list button.
        m_fx->tables.glossary = Glossary::parse(QStringLiteral("vote\tTo choose.\n"));
        // The program's style sheet changes button sizes, so the fit is checked with it applied;
        // it is cleared again afterwards for the other tests.
        qApp->setStyleSheet(programStyleSheet());
        {
            frmMain menu(m_fx->context());
            m_menu->hide();
            menu.load();
            QVERIFY(QTest::qWaitForWindowExposed(&menu));
            QCOMPARE(menu.rulesTestButtons().size(), 1);
            QVERIFY(menu.findChild<QPushButton*>(QStringLiteral("CmdWordList"))->isVisible());
            // Worked: 768 - 70 = 698 pixels at most, leaving 70 for a title bar and a panel.
            QVERIFY2(menu.height() <= 768 - 70, qPrintable(QString::number(menu.height())));
            for (QPushButton* button : menu.findChildren<QPushButton*>()) {
                if (button->isVisible())
                    QVERIFY2(button->height() >= button->sizeHint().height(), qPrintable(button->objectName()));
            }
            menu.hide();
        }
        qApp->setStyleSheet(QString());
    }

    // However many rule sets the home's file holds, and however long their names, the
    // whole menu stays on a 1024 x 768 screen: the rule sets scroll in a list of their
    // own, a long name is cut on its button and whole in its tip and accessible name.
    void manyRuleSetsKeepEveryButtonOnASmallScreen_data()
    {
        QTest::addColumn<int>("ruleSets");
        QTest::newRow("3") << 3;
        QTest::newRow("200") << 200;
    }

    void manyRuleSetsKeepEveryButtonOnASmallScreen()
    {
        QFETCH(int, ruleSets);
        // The name is "Long " and 10000 letters, 10005 characters in all, far longer than any
        // button.
        const QString longName = QStringLiteral("Long ") + QString(10000, QLatin1Char('n'));
        QByteArray file = "[long]\nname = " + longName.toUtf8() + "\npart1 = 4\nminutes = 10\nwarning_minutes_left = 0\npass_mark = 3\n";
        // The [long] section plus ruleSets - 1 numbered ones, so the rows make 3 and 200 rule sets
        // in all.
        for (int i = 1; i < ruleSets; ++i)
            file += QStringLiteral("[set%1]\nname = Rule set %1\npart1 = 4\nminutes = 10\nwarning_minutes_left = 0\npass_mark = 3\n").arg(i).toUtf8();
        TempHome home;
        home.write(QStringLiteral("testrules.ini"), file);
        m_fx->settings.home_path = home.path();
        m_fx->fakes.screen->size = QSize(1024, 768);
        qApp->setStyleSheet(programStyleSheet());
        // The guard clears the style sheet even when a check returns early.
        const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        frmMain menu(m_fx->context());
        m_menu->hide();
        menu.load();
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        QCOMPARE(menu.rulesTestButtons().size(), ruleSets);
        QVERIFY2(menu.height() <= 768 - 70, qPrintable(QString::number(menu.height())));
        QVERIFY2(menu.width() <= 1024, qPrintable(QString::number(menu.width())));
        for (const char* name : {"CmdPractice", "CmdSample", "CmdMistakes", "cmdProgress", "cmdHelp", "CmdAbout", "CmdExit"}) {
            auto* shown = menu.findChild<QPushButton*>(QString::fromLatin1(name));
            QVERIFY2(shown && shown->isVisible(), name);
            // The button's rectangle in menu coordinates must lie wholly inside the menu, so
            // nothing is cut off at its edge.
            const QRect inMenu(shown->mapTo(&menu, QPoint(0, 0)), shown->size());
            QVERIFY2(menu.rect().contains(inMenu), name);
            QVERIFY2(shown->height() >= shown->sizeHint().height(), name);
        }
        QPushButton* longOne = menu.rulesTestButtons().first();
        QCOMPARE(longOne->accessibleName(), longName);
        QVERIFY(longOne->toolTip().contains(longName));
        // The caption is cut short but still keeps an access key.
        QVERIFY(longOne->text().size() < 60);
        QVERIFY(!QKeySequence::mnemonic(longOne->text()).isEmpty());
        // Tab runs from the sample test through every rule set on to the study buttons.
        QCOMPARE(menu.findChild<QPushButton*>(QStringLiteral("CmdSample"))->nextInFocusChain(), longOne);
        // Tab leaves the last rule set for CmdMistakes, so the scrolling list does not trap the
        // focus.
        QCOMPARE(menu.rulesTestButtons().last()->nextInFocusChain()->objectName(), QStringLiteral("CmdMistakes"));
        menu.hide();
    }

    // Rows come from rulesFileAddsATestButtonBelowTheSampleTest_data: OK opens the rule set's
    // test, Cancel opens nothing.
    void rulesFileAddsATestButtonBelowTheSampleTest()
    {
        QFETCH(MsgAnswer, answer);
        QFETCH(QStringList, calls);
        TempHome home;
        // A broken section is left out; the good ones keep the file's order.
        home.write(QStringLiteral("testrules.ini"),
                   "[current]\nname = Sample Test (Current Rules)\npart1 = 5\npart2 = 5\npart3 = 5\npart5 = 5\n"
                   "minutes = 45\nwarning_minutes_left = 10\npass_mark = 15\nall_right_parts = 5\n"
                   "[broken]\nname = Broken\nminutes = x\n"
                   "[short]\nname = Short & Sweet\npart1 = 4\nminutes = 10\nwarning_minutes_left = 0\npass_mark = 3\n");
        m_fx->settings.home_path = home.path();
        frmMain menu(m_fx->context());
        QCOMPARE(panelButtons(&menu), (QStringList{"CmdPractice", "CmdNonPrac", "CmdSample", "CmdRulesTest_current",
                                                   "CmdRulesTest_short", "CmdMistakes", "CmdReview", "cmdProgress", "cmdSettings", "cmdHelp",
                                                   "CmdAbout", "CmdExit", "Command2"}));
        QPushButton* current = menu.rulesTestButtons().at(0);
        QCOMPARE(current->text(), QStringLiteral("Sample &Test (Current Rules)"));
        QCOMPARE(current->accessibleName(), QStringLiteral("Sample Test (Current Rules)"));
        // Without in_force_from the tip is the single line, with no note on the real test.
        QCOMPARE(current->toolTip(),
                 QStringLiteral("Simulated SAMPLE test - Sample Test (Current Rules) - 20 random questions - ALT+T"));
        // Without in_force_from the rule set claims nothing about the real test.
        // Taken keys move on to the next free letter; an "&" of the name stays visible.
        QPushButton* shortTest = menu.rulesTestButtons().at(1);
        // "&&" is how a caption shows a literal &, and the accessible name shows it as one &.
        QCOMPARE(shortTest->text(), QStringLiteral("Sh&ort && Sweet"));
        QCOMPARE(shortTest->accessibleName(), QStringLiteral("Short & Sweet"));

        // The fixture's menu is hidden and this one loaded so the click lands on an active window.
        m_menu->hide();
        menu.load();
        QVERIFY(QTest::qWaitForWindowActive(&menu));
        // The rules box's title names the rule set.
        m_fx->fakes.messageBoxes->expect(QStringLiteral("Information - Please read the Sample Test (Current Rules) "
                                                        "instruction!"),
                                         answer);
        userClick(current);
        QCOMPARE(m_fx->fakes.messageBoxes->answered().size(), 1);
        QCOMPARE(m_fx->windows.calls, calls);
        const MessageBoxRequest& box = m_fx->fakes.messageBoxes->answered().at(0).request;
        QCOMPARE(box.buttons, MsgButtons::OkCancel);
        // The pass text comes from pass_mark = 15 and all_right_parts = 5 of [current].
        QVERIFY(box.text.contains(QStringLiteral("To pass, you need at least 15 right answers, and all 5 Australian "
                                                 "values questions right.")));
        menu.hide();
    }

    void nonTestableSectionExplainsItselfFirst()
    {
        // The information box is shown before the practice window opens, and answered OK.
        m_fx->fakes.messageBoxes->expect(QStringLiteral("Information - Non testable section"), MsgAnswer::Ok);
        userClick(button(QStringLiteral("CmdNonPrac")));
        // The whole bank, opened at the first non-testable question.
        QCOMPARE(m_fx->windows.calls, QStringList{QStringLiteral("openPractice 1 43")});
        const MessageBoxRequest& info = m_fx->fakes.messageBoxes->answered().at(0).request;
        QCOMPARE(info.icon, MsgIcon::Information);
        // The whole text is compared, with its \r\n line breaks.
        QCOMPARE(info.text,
                 QStringLiteral("Information - You will not be tested in this section!\r\nThis section is purely for "
                                "education, general knowledge and research purpose about Australia.\r\nThe information "
                                "from this section is found in the non-testable parts in the official booklet."));
    }

    void buttonsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("firstTitle");
        QTest::addColumn<QString>("call");
        QTest::newRow("practice") << "CmdPractice" << QString() << "openPractice 0 1";
        QTest::newRow("sample test after OK") << "CmdSample" << RulesTitle << "openSampleTest";
        QTest::newRow("help") << "cmdHelp" << QString() << "showHelp";
        QTest::newRow("about") << "CmdAbout" << QString() << "showAbout";
        QTest::newRow("progress") << "cmdProgress" << QString() << "showProgress";
    }

    void buttonsOpenTheirWindows()
    {
        QFETCH(QString, name);
        QFETCH(QString, firstTitle);
        QFETCH(QString, call);
        // Only rows with a title have a box to answer first; the others open their window at once.
        if (!firstTitle.isEmpty())
            m_fx->fakes.messageBoxes->expect(firstTitle, MsgAnswer::Ok);
        userClick(button(name));
        QCOMPARE(m_fx->windows.calls, QStringList{call});
    }

    void emptyBanksSayWhereTheyWereLookedFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("questions");
        // partStart4 is passed as the third part size and the rest of the rows become the fourth.
        QTest::addColumn<int>("partStart4");
        QTest::newRow("practice, nothing loaded") << "CmdPractice" << 1 << 0;
        QTest::newRow("non-testable, nothing loaded") << "CmdNonPrac" << 1 << 0;
        QTest::newRow("non-testable, only testable banks") << "CmdNonPrac" << 11 << 10;
    }

    void emptyBanksSayWhereTheyWereLookedFor()
    {
        QFETCH(QString, name);
        QFETCH(int, questions);
        QFETCH(int, partStart4);
        // `questions` counts the spare entry behind the rows.
        m_fx->tables = QuestionBank().parts({0, 0, partStart4, questions - 1 - partStart4}).tables();
        // The warning must name this home between line breaks, so the user sees where the
        // questions were looked for.
        m_fx->settings.home_path = QStringLiteral("/srv/tarvelo-home");
        m_fx->fakes.messageBoxes->expect(QStringLiteral("Warning - No questions loaded"), MsgAnswer::Ok);
        userClick(button(name));
        // With nothing to show, no window is opened and the menu stays.
        QVERIFY(m_fx->windows.calls.isEmpty());
        QVERIFY(m_menu->isVisible());
        const MessageBoxRequest& box = m_fx->fakes.messageBoxes->answered().at(0).request;
        QVERIFY2(box.text.contains(QStringLiteral("\r\n/srv/tarvelo-home\r\n")), qPrintable(box.text));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
    }

    void sampleTestClearsTheLastAnswersFirst()
    {
        // Every stored answer is first set to {1, 1} so that a reset can be seen.
        for (TestAnswer& answer : m_fx->state.TestAnswers)
            answer = TestAnswer{1, 1};
        m_fx->fakes.messageBoxes->expect(RulesTitle, MsgAnswer::Cancel);
        userClick(button(QStringLiteral("CmdSample")));
        // Even when the rules are cancelled, every one of the TestLength answers is back to
        // NoAnswer with Correct 0, so the clearing comes before the rules box is answered.
        for (int i = 0; i < SessionState::TestLength; ++i) {
            QCOMPARE(m_fx->state.TestAnswers[i].Chosen, TestAnswer::NoAnswer);
            QCOMPARE(m_fx->state.TestAnswers[i].Correct, std::int16_t(0));
        }
        QVERIFY(m_fx->windows.calls.isEmpty());
    }
};

TARVELO_TEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
