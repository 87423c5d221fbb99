#include "KeyboardPage.h"
#include "KeyboardWindows.h"
#include "WindowKeys.h"
#include "help/HelpFile.h"
#include "support/TestMain.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

using namespace testsupport;

namespace {

QString describe(const QList<WindowKey>& keys)
{
    QStringList lines;
    for (const WindowKey& key : keys)
        lines << key.keys + QStringLiteral(" = ") + key.does;
    return lines.join(QStringLiteral("; "));
}

const WindowKeys* windowNamed(const QList<WindowKeys>& windows, const QString& heading)
{
    for (const WindowKeys& window : windows)
        if (window.heading == heading)
            return &window;
    return nullptr;
}

} // namespace

class tst_KeyboardPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    // Every kind of control that answers to a key is found, with what it says it does;
    // controls without a key, and a label that leads nowhere, are not.
    void everyKindOfKeyIsFound()
    {
        QWidget window;
        new QPushButton(QStringLiteral("&Next >"), &window);
        new QPushButton(QStringLiteral("No key"), &window);
        new QPushButton(QStringLiteral("Fish && &Chips"), &window);
        auto* guessed = new QCheckBox(QStringLiteral("I &guessed"), &window);
        guessed->hide(); // shown only when it applies: still listed
        auto* option = new QRadioButton(QStringLiteral("An answer from the questions"), &window);
        option->setShortcut(QKeySequence(Qt::ALT | Qt::Key_1));
        option->setToolTip(QStringLiteral("Select first multiple choice answer"));
        auto* speaker = new QToolButton(&window);
        speaker->setText(QStringLiteral("Read the answer &aloud"));
        auto* day = new QLabel(QStringLiteral("&Day of the test:"), &window);
        day->setBuddy(new QDateEdit(&window));
        new QLabel(QStringLiteral("&Nowhere"), &window);
        auto* tabs = new QTabWidget(&window);
        tabs->addTab(new QWidget, QStringLiteral("C&ontents"));
        tabs->addTab(new QWidget, QStringLiteral("Plain"));
        auto* next = new QShortcut(QKeySequence(Qt::Key_PageDown), &window);
        next->setWhatsThis(QStringLiteral("Next page"));
        new QShortcut(QKeySequence(Qt::Key_PageDown), &window); // the same again, without a text
        auto* find = new QShortcut(QKeySequence::Find, &window);
        find->setWhatsThis(QStringLiteral("Search the help pages"));
        QWidget other(&window, Qt::Window); // a window of its own
        new QPushButton(QStringLiteral("&Other window"), &other);

        const QList<WindowKey> expected{
            {QStringLiteral("Alt+N"), QStringLiteral("Next >")},
            {QStringLiteral("Alt+C"), QStringLiteral("Fish & Chips")},
            {QStringLiteral("Alt+G"), QStringLiteral("I guessed")},
            {QStringLiteral("Alt+1"), QStringLiteral("Select first multiple choice answer")},
            {QStringLiteral("Alt+A"), QStringLiteral("Read the answer aloud")},
            {QStringLiteral("Alt+D"), QStringLiteral("Day of the test")},
            {QStringLiteral("Alt+O"), QStringLiteral("Contents")},
            {QStringLiteral("Page Down"), QStringLiteral("Next page")},
            {QStringLiteral("Page Down"), QString()},
            {QStringLiteral("Ctrl+F"), QStringLiteral("Search the help pages")},
        };
        const QList<WindowKey> found = collectWindowKeys(window);
        QVERIFY2(found == expected, qPrintable(describe(found)));
    }

    // The page puts the tables at the template's marker and reads back exactly what it
    // wrote, characters that HTML escapes included; a template without a marker gives nothing.
    void thePageHoldsTheTablesItWasGiven()
    {
        const QList<WindowKeys> windows{
            {QStringLiteral("On the menu"),
             {{QStringLiteral("Alt+P"), QStringLiteral("Practice Questions (Testable)")},
              {QStringLiteral("Alt+C"), QStringLiteral("Fish & <Chips> \"now\"")}}},
            {QStringLiteral("A window with no keys"), {}},
            {QStringLiteral("In the <booklet>"), {{QStringLiteral("Ctrl++"), QStringLiteral("Make the page bigger")}}},
        };
        const QByteArray page = keyboardPage("<html><body><h1>Keys</h1>\n<!-- key tables -->\n<h2>After</h2></body></html>",
                                             windows);
        QVERIFY(page.startsWith("<html><body><h1>Keys</h1>\n"));
        QVERIFY(page.endsWith("\n<h2>After</h2></body></html>"));
        QVERIFY(!page.contains(KeyTablesMarker));
        QCOMPARE(keyTablesOf(QString::fromUtf8(page)), (QList<WindowKeys>{windows.at(0), windows.at(2)}));
        QVERIFY(keyboardPage("<html></html>", windows).isEmpty());
        QVERIFY(keyTablesOf(QStringLiteral("<h2>Hand-written</h2><tr><td class=\"key\">Alt+Z</td><td>Z</td></tr>")).isEmpty());
    }

    // The keyboard page of the sample help lists, window by window, exactly the keys the
    // program's windows have now: a key added, changed or removed in a window without the
    // page following it fails here.
    void theHelpPageListsTheKeysTheWindowsHave()
    {
        QStringList messages;
        const QList<WindowKeys> windows = collectProgramKeys(QStringLiteral(TARVELO_SAMPLE_SOURCES "/content"), &messages);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join(QLatin1Char('\n'))));

        const HelpFile::OpenResult opened = HelpFile::open(QStringLiteral(TARVELO_SAMPLE_HOME "/tarvelo2.chm"));
        QVERIFY(opened.file);
        const QList<WindowKeys> onThePage =
            keyTablesOf(QString::fromUtf8(opened.file->read(QStringLiteral("keyboard.html")).value_or(QByteArray())));
        QCOMPARE(onThePage.size(), windows.size());
        for (int i = 0; i < windows.size(); ++i) {
            QCOMPARE(onThePage.at(i).heading, windows.at(i).heading);
            QVERIFY2(onThePage.at(i).keys == windows.at(i).keys,
                     qPrintable(windows.at(i).heading + QStringLiteral("\npage:    ") + describe(onThePage.at(i).keys)
                                + QStringLiteral("\nwindows: ") + describe(windows.at(i).keys)));
        }

        // The collection reaches the real windows: a few keys each kind of window is known by.
        const QList<std::pair<QString, WindowKey>> known{
            {QStringLiteral("On the menu"), {QStringLiteral("Alt+M"), QStringLiteral("My Mistakes")}},
            {QStringLiteral("On the menu"), {QStringLiteral("Alt+G"), QStringLiteral("My Progress")}},
            {QStringLiteral("While practising"), {QStringLiteral("Alt+A"), QStringLiteral("Answer")}},
            {QStringLiteral("In the answer window"), {QStringLiteral("Alt+G"), QStringLiteral("I guessed")}},
            {QStringLiteral("In the sample test"), {QStringLiteral("Alt+1"), QStringLiteral("Select first multiple choice answer")}},
            {QStringLiteral("In the booklet"), {QStringLiteral("Page Down"), QStringLiteral("Next page")}},
            {QStringLiteral("In My Progress"), {QStringLiteral("Alt+D"), QStringLiteral("Day of the test")}},
            {QStringLiteral("In this help window"), {QStringLiteral("Ctrl+F"), QStringLiteral("Search the help pages")}},
        };
        for (const auto& [heading, key] : known) {
            const WindowKeys* window = windowNamed(windows, heading);
            QVERIFY2(window, qPrintable(heading));
            QVERIFY2(window->keys.contains(key), qPrintable(heading + QStringLiteral(": ") + describe(window->keys)));
        }
    }

    // Every key says what it does, and no window gives one key to two different things.
    void everyKeyIsOneThingAndSaysWhat()
    {
        const QList<WindowKeys> windows = collectProgramKeys(QStringLiteral(TARVELO_SAMPLE_SOURCES "/content"));
        for (const WindowKeys& window : windows) {
            QVERIFY2(!window.keys.isEmpty(), qPrintable(window.heading));
            QHash<QString, QString> doesOf;
            for (const WindowKey& key : window.keys) {
                QVERIFY2(!key.does.isEmpty(), qPrintable(window.heading + QStringLiteral(": ") + key.keys));
                const QString before = doesOf.value(key.keys);
                QVERIFY2(before.isEmpty() || before == key.does,
                         qPrintable(window.heading + QStringLiteral(": ") + key.keys + QStringLiteral(" is both \"")
                                    + before + QStringLiteral("\" and \"") + key.does + QStringLiteral("\"")));
                doesOf.insert(key.keys, key.does);
            }
        }
    }
};

TARVELO_TEST_MAIN(tst_KeyboardPage)
#include "tst_keyboardpage.moc"
