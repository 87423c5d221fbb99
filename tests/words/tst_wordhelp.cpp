/*
 * Tests WordHelp in a small window built by MarkedWindow. It covers glossary marking of a label
 * and a radio option, the WordPopup opened by a mouse click on a marked word, and the
 * WordListWindow opened by the Words button, by its accessible press and by Alt+W. It also covers
 * a home with no glossary. init() gives each test a fresh WindowFixture whose glossary is parsed
 * from Fixture; cleanup() deletes it and fails the test if a window is still visible. Modal list
 * windows are handled by whenModalAppears callbacks, which are checked with
 * verifyModalWindowsHandled.
 */
#include "support/ModalWindows.h"
#include "support/TestMain.h"
#include "support/UserInput.h"
#include "support/WindowFixture.h"
#include "words/WordHelp.h"
#include "words/WordListWindow.h"
#include "words/WordPopup.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>
#include <QTextDocument>
#include <QVBoxLayout>
#include <QtTest>

using namespace testsupport;

namespace {

// Each line is word, meaning and example, separated by tabs. "High Court" has an empty example and
// "jury" has no example field, so the glossary order is vote, High Court, jury.
const QString Fixture = QStringLiteral("vote\tTo choose in an election.\tI vote every three years.\n"
                                       "High Court\tThe highest court in Australia.\t\n"
                                       "jury\tPeople who decide a court case.\n");

// A window as the program's windows use word help: a text label, an option and the
// Words button.
struct MarkedWindow {
    explicit MarkedWindow(const AppContext& context)
    {
        window.setObjectName(QStringLiteral("MarkedWindow"));
        label = new QLabel(&window);
        label->setObjectName(QStringLiteral("Label4"));
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        // The doubled ampersand shows a literal "&" instead of making a mnemonic. The accessible
        // name has a single one, so the test can check that marking leaves both unchanged.
        option = new QRadioButton(QStringLiteral("A jury && the High Court"), &window);
        option->setObjectName(QStringLiteral("Option1_0"));
        option->setAccessibleName(QStringLiteral("A jury & the High Court"));
        help = new WordHelp(context, &window);
        words = help->makeWordsButton(&window, QStringLiteral("The meanings of the marked words"));
        auto* page = new QVBoxLayout(&window);
        page->addWidget(label);
        page->addWidget(option);
        page->addWidget(words);
        // The label text has a double space, and mark() is given the same text. The tests expect
        // "Vote" to be marked as glossary entry 0 ("vote"), so matching there ignores case.
        label->setText(QStringLiteral("Vote for the  Senate."));
        help->mark(label, QStringLiteral("Vote for the  Senate."));
        help->markOption(option);
        window.resize(400, 200);
        // The window is shown and exposed before any click or key is sent to it.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    QWidget window;
    QLabel* label = nullptr;
    QRadioButton* option = nullptr;
    WordHelp* help = nullptr;
    QPushButton* words = nullptr;
};

} // namespace

/// Word help in a window: the marked words, the meaning pop-up by mouse, keys and
/// accessibility action, and the Words list.
class tst_WordHelp : public QObject {
    Q_OBJECT

    WindowFixture* m_fx = nullptr;

private Q_SLOTS:
    void init()
    {
        // A fresh fixture for each test, so records such as the fake speech output start empty.
        m_fx = new WindowFixture;
        m_fx->tables.glossary = Glossary::parse(Fixture);
    }

    void cleanup()
    {
        delete m_fx;
        verifyNoWindowsLeft();
    }

    void marksTextsAndKeepsOptionsAsTheyWere()
    {
        const AppContext context = m_fx->context();
        MarkedWindow marked(context);
        // After marking, the label holds rich text with a "word:0" link, where 0 is the index of
        // "vote" in the glossary.
        QVERIFY(marked.label->text().contains(QStringLiteral("<a href=\"word:0\"")));
        // The word is drawn with a dotted line in the text's own colour, not as a blue link.
        QTextDocument shown;
        shown.setHtml(marked.label->text());
        QTextCursor onWord(&shown);
        // Position 1 lies inside the first word, so the cursor reads the format of the marked
        // word.
        onWord.movePosition(QTextCursor::NextCharacter);
        QCOMPARE(onWord.charFormat().underlineStyle(), QTextCharFormat::DotLine);
        QCOMPARE(onWord.charFormat().foreground().color(), marked.label->palette().color(QPalette::WindowText));
        QCOMPARE(marked.label->accessibleDescription(), QStringLiteral("vote: To choose in an election."));
        // The option keeps its caption, its name and its click; only its description grows.
        QCOMPARE(marked.option->text(), QStringLiteral("A jury && the High Court"));
        QCOMPARE(marked.option->accessibleName(), QStringLiteral("A jury & the High Court"));
        // The meanings follow the order in which the words appear in the caption, jury before High
        // Court, and are joined by a newline.
        QCOMPARE(marked.option->accessibleDescription(),
                 QStringLiteral("jury: People who decide a court case.\nHigh Court: The highest court in Australia."));
        userClick(marked.option);
        QVERIFY(marked.option->isChecked());
        QVERIFY(!marked.help->popup());
        QVERIFY(marked.words->isVisible());
        // The ampersand makes Alt+W the access key, which a later test uses.
        QCOMPARE(marked.words->text(), QStringLiteral("&Words"));
    }

    void popupByMouseClosesOnEscapeAndReadsAloud()
    {
        const AppContext context = m_fx->context();
        MarkedWindow marked(context);
        // The marked word is the first of the text: a click on its second letter.
        const QFontMetrics metrics(marked.label->font());
        // The top-left of the contents, plus the width of "V" and 2 pixels, lands on the "o" of
        // "Vote", half a line down.
        const QPoint onWord = marked.label->contentsRect().topLeft() +
                              QPoint(metrics.horizontalAdvance(QStringLiteral("V")) + 2, metrics.height() / 2);
        QTest::mouseClick(marked.label, Qt::LeftButton, {}, onWord);
        QTRY_VERIFY(marked.help->popup() && marked.help->popup()->isVisible());
        WordPopup* popup = marked.help->popup();
        QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("lblMeaning"))->text(), QStringLiteral("To choose in an election."));
        QCOMPARE(popup->findChild<QLabel*>(QStringLiteral("lblExample"))->text(),
                 QStringLiteral("Example: I vote every three years."));

        userAccessibleAction(popup->findChild<QToolButton*>(QStringLiteral("CmdSndWord")));
        // The fake speech service records what was read aloud; the example is spoken after "For
        // example:".
        QCOMPARE(m_fx->fakes.speech->said.last(),
                 QStringLiteral("vote. To choose in an election. For example: I vote every three years."));

        QTest::keyClick(popup, Qt::Key_Escape);
        // QTRY_VERIFY waits, because popup() reads null only after the event loop has handled the
        // close.
        QTRY_VERIFY(!marked.help->popup());
    }

    void wordsButtonListsTheWordsOnScreen()
    {
        const AppContext context = m_fx->context();
        MarkedWindow marked(context);
        QStringList listed;
        bool popupOpened = false;
        // The callback is registered before the click because the list window is modal; it then
        // runs while that window is open.
        whenModalAppears<WordListWindow>([&](WordListWindow* list) {
            auto* words = list->findChild<QListWidget*>(QStringLiteral("lstWords"));
            for (int row = 0; row < words->count(); ++row)
                listed << words->item(row)->text();
            QCOMPARE(words->item(0)->data(Qt::AccessibleTextRole).toString(),
                     QStringLiteral("vote: To choose in an election. Example: I vote every three years."));
            QCOMPARE(list->findChild<QLabel*>(QStringLiteral("lblMeaning"))->text(),
                     QStringLiteral("vote\n\nTo choose in an election.\n\nExample: I vote every three years."));
            // Enter on a word opens its pop-up; Escape closes it again.
            words->setCurrentRow(1);
            userKey(words, Qt::Key_Return);
            auto* popup = list->findChild<WordPopup*>();
            popupOpened = popup && popup->isVisible();
            if (popup)
                QTest::keyClick(popup, Qt::Key_Escape);
            // "COURT CASE" matches only the meaning of jury ("People who decide a court case."),
            // whatever the case. So vote is hidden and the current row moves to jury; "The highest
            // court in Australia." does not match.
            list->findChild<QLineEdit*>(QStringLiteral("txtSearch"))->setText(QStringLiteral("COURT CASE"));
            QVERIFY(words->item(0)->isHidden());
            QCOMPARE(words->currentItem()->text(), QStringLiteral("jury"));
            userClick(list, QStringLiteral("CmdClose"));
        });
        userClick(marked.words);
        verifyModalWindowsHandled();
        // The list follows the order in which the words appear on screen, the label and then the
        // option, not the glossary order of vote, High Court, jury.
        QCOMPARE(listed, (QStringList{"vote", "jury", "High Court"}));
        QVERIFY(popupOpened);

        // A screen reader's press opens the same list.
        bool opened = false;
        whenModalAppears<WordListWindow>([&opened](WordListWindow* list) {
            opened = true;
            list->reject();
        });
        userAccessibleAction(marked.words);
        QTRY_VERIFY(opened); // the press comes a moment later, as a click a user sees
        verifyModalWindowsHandled();

        // And so does Alt+W, from whichever control has the focus.
        opened = false;
        whenModalAppears<WordListWindow>([&opened](WordListWindow* list) {
            opened = true;
            list->reject();
        });
        // With the focus on the option, Alt+W is sent to the option and still opens the list.
        marked.option->setFocus();
        userAccessKey(&marked.window, Qt::Key_W);
        QTRY_VERIFY(opened);
        verifyModalWindowsHandled();
    }

    void aHomeWithoutAGlossaryShowsNothing()
    {
        // An empty Glossary marks nothing: the label keeps its plain text, no description is added
        // and the Words button stays hidden.
        m_fx->tables.glossary = Glossary();
        const AppContext context = m_fx->context();
        MarkedWindow marked(context);
        QCOMPARE(marked.label->text(), QStringLiteral("Vote for the  Senate."));
        QCOMPARE(marked.label->textFormat(), Qt::PlainText);
        QVERIFY(marked.label->accessibleDescription().isEmpty());
        QVERIFY(marked.option->accessibleDescription().isEmpty());
        QVERIFY(!marked.words->isVisible());
    }
};

TARVELO_TEST_MAIN(tst_WordHelp)
#include "tst_wordhelp.moc"
