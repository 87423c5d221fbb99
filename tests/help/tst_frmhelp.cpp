/*
 * Drives the help window through a shared fixture: each test builds a fresh frmHelp in init and
 * tears it down in cleanup, which also demands that every expected message box was answered and
 * that no window is left open. Tests open either the sample help file or one compiled on the spot
 * by compileHelp from pages written into a temporary folder. They then act as a user would,
 * through keys, clicks and emitted signals, and read the results back through the window's
 * accessors. Several tests plant pictures, style sheets and named pipes outside the help file and
 * use a helper thread to watch whether the window ever reaches for them.
 */
#include "CompiledHelp.h"
#include "help/HelpBrowser.h"
#include "help/frmHelp.h"
#include "support/FakeServices.h"
#include "support/Fifo.h"
#include "support/ModalWindows.h"
#include "support/WindowFixture.h"
#include "support/TempHome.h"
#include "support/TestMain.h"
#include "support/UserInput.h"
#include "words/WordListWindow.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTextDocument>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QAbstractTextDocumentLayout>

#include <atomic>
#include <chrono>
#include <fcntl.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;

namespace {

// The sample help file built with the program; the titles, pages and contents tree expected below
// are the ones it holds.
const QString SampleHelp = QStringLiteral(TARVELO_SAMPLE_HOME "/tarvelo2.chm");

// Texts of the tree's top-level items in order, so a whole level can be compared in one QCOMPARE;
// children are not included.
QStringList topLevelNames(QTreeWidget* tree)
{
    QStringList names;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        names << tree->topLevelItem(i)->text(0);
    return names;
}

// First item at any depth whose text matches exactly, or nullptr when none does; callers pass the
// result straight on, so the name must exist.
QTreeWidgetItem* findItem(QTreeWidget* tree, const QString& name)
{
    const QList<QTreeWidgetItem*> found = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

} // namespace

// Each slot is one test case; QtTest runs init before and cleanup after every one, so m_fx and
// m_help are new for each case.
class TestFrmHelp : public QObject {
    Q_OBJECT

private:
    // Owns the fake services and tables the window reads; created in init and deleted in cleanup
    // after the window.
    WindowFixture* m_fx = nullptr;
    frmHelp* m_help = nullptr;

    // Looks a button up by object name; the result is nullptr when no child has that name.
    QPushButton* button(const QString& name) { return m_help->findChild<QPushButton*>(name); }
    // Plain text of the shown page, without markup, which the page assertions search.
    QString pageText() { return m_help->txtPage()->toPlainText(); }

private Q_SLOTS:
    void init()
    {
        m_fx = new WindowFixture;
        // The window is built on the fixture's context, which is how it sees the fakes and any
        // glossary a test sets.
        m_help = new frmHelp(m_fx->context());
    }

    // Order matters here: the window goes before the fixture whose context it was built on, and
    // the message box count is read while the fakes still exist.
    void cleanup()
    {
        m_help->hide();
        delete m_help;
        QCOMPARE(m_fx->fakes.messageBoxes->pendingCount(), 0);
        delete m_fx;
        // Fails the test if a window from it is still around.
        verifyNoWindowsLeft();
    }

    void opensAtTheContentsAndTheDefaultPage()
    {
        // openFile both loads the file and shows the window, so exposure can be awaited straight
        // after.
        QVERIFY(m_help->openFile(SampleHelp));
        QVERIFY(QTest::qWaitForWindowExposed(m_help));
        QCOMPARE(m_help->windowTitle(), QStringLiteral("TarVELO(TM) - Tarvelo2 Help"));
        QCOMPARE(topLevelNames(m_help->tvwContents()),
                 (QStringList{"Welcome to Tarvelo2", "Studying", "Your study history", "Using Tarvelo2"}));
        QTreeWidgetItem* studying = findItem(m_help->tvwContents(), QStringLiteral("Studying"));
        // The second heading opens with its children showing, six of them in the sample.
        QCOMPARE(studying->childCount(), 6);
        QVERIFY(studying->isExpanded());
        QCOMPARE(m_help->currentPage(), QStringLiteral("welcome.html"));
        QVERIFY(pageText().contains(QStringLiteral("Tarvelo2 helps you get ready for the Australian Citizenship Test")));
        QCOMPARE(m_help->tvwContents()->currentItem()->text(0), QStringLiteral("Welcome to Tarvelo2"));
        // A freshly opened file has no history, so Back starts disabled.
        QVERIFY(!button(QStringLiteral("cmdBack"))->isEnabled());
        QVERIFY(m_help->windowModality() == Qt::NonModal);
    }

    void picturesAndStylesComeFromTheHelpFile()
    {
        QVERIFY(m_help->openFile(SampleHelp));
        QTextDocument* document = m_help->txtPage()->document();
        // The logo is asked of the document by the relative name a page's img tag would use; it
        // may come back as an image or as raw bytes, so both forms are turned into a QImage.
        const QVariant picture = document->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("images/tarvelo-logo.png")));
        QImage image;
        if (picture.canConvert<QImage>())
            image = picture.value<QImage>();
        else
            image.loadFromData(picture.toByteArray());
        // 64 by 64 is the size of the logo stored in the sample file.
        QCOMPARE(image.size(), QSize(64, 64));
        // The page's own style sheet gives the headings their colour.
        const QVariant css = m_help->txtPage()->loadResource(QTextDocument::StyleSheetResource, QUrl(QStringLiteral("help.css")));
        QVERIFY(css.toString().contains(QStringLiteral("#0b1f4d")));
        // Nothing outside the file is loaded, whatever the page asks for.
        for (const char* outside : {"file:///etc/passwd", "http://127.0.0.1/x.png", "../../etc/passwd"})
            QVERIFY2(!m_help->txtPage()->loadResource(QTextDocument::ImageResource, QUrl(QLatin1String(outside))).isValid()
                         || m_help->txtPage()->loadResource(QTextDocument::ImageResource, QUrl(QLatin1String(outside))).toByteArray().isEmpty(),
                     outside);
    }

    void picturesAndStylesFromOutsideTheFileAreNeverRead()
    {
        // The picture, the style sheet and the pipe sit in their own temporary folder, reachable
        // from the page only through file URLs.
        TempHome outside;
        QImage red(32, 32, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString picture = outside.filePath(QStringLiteral("outside.png"));
        QVERIFY(red.save(picture));
        outside.write(QStringLiteral("outside.css"), "body { color: #ff0000; }");
        // A named pipe blocks whoever opens it until a writer comes: this writer notes when
        // the help window opened it, and lets it read to the end so a fault cannot hang the test.
        const QString pipe = outside.filePath(QStringLiteral("pipe.png"));
        QVERIFY(makeFifo(pipe));
        // Set by whichever side comes first: the writer once its open has found a reader, or the
        // test once drawing is done; exchange tells each side whether the other got there before
        // it.
        std::atomic<bool> pipeOpened{false};
        std::thread writer([&] {
            // Opening a FIFO for writing blocks until some reader opens it, so this waits for
            // either the help window or the release further down.
            const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY);
            if (fd < 0)
                return;
            // Only when the test has not yet claimed the flag does the writer send one byte and
            // close, giving a reader data and then end of file instead of an endless wait.
            if (!pipeOpened.exchange(true))
                (void)!::write(fd, "x", 1);
            ::close(fd);
        });
        // The page reaches the red picture, the style sheet and the pipe by absolute file URLs.
        const QByteArray page = "<html><head><title>Outside</title><link rel=\"stylesheet\" href=\"" +
                                QUrl::fromLocalFile(outside.filePath(QStringLiteral("outside.css"))).toEncoded() +
                                "\"></head><body><p>Pictures:</p><img src=\"" + QUrl::fromLocalFile(picture).toEncoded() +
                                "\"><img src=\"" + QUrl::fromLocalFile(pipe).toEncoded() + "\"></body></html>";
        TempHome sources;
        const QString help = compileHelp(sources, {{QStringLiteral("page.html"), page}});
        // An empty path means chmcmd is absent or failed; the message names what to install.
        QVERIFY2(!help.isEmpty(), "chmcmd (package fp-utils) is needed to build the test's help file");

        QVERIFY(m_help->openFile(help));
        QVERIFY(QTest::qWaitForWindowExposed(m_help));
        QTextDocument* document = m_help->txtPage()->document();
        document->documentLayout()->documentSize(); // lays the page out, which loads its pictures
        // Painting can fetch resources that layout did not, so the page is also drawn into a
        // pixmap.
        m_help->txtPage()->grab();
        // Claims the flag: a true result means the writer got there first, that is, the window
        // opened the pipe.
        const bool pipeWasOpened = pipeOpened.exchange(true);
        // Let the writer go: it is still waiting for a reader when all went well.
        const int release = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        writer.join();
        if (release >= 0)
            ::close(release);

        QVERIFY2(!pipeWasOpened, "a named pipe outside the help file was opened");
        QVERIFY(pageText().contains(QStringLiteral("Pictures:")));
        // Looked up by the same file URL the page used; whatever form comes back must not be the
        // 32 by 32 red picture.
        const QVariant shown = document->resource(QTextDocument::ImageResource, QUrl::fromLocalFile(picture));
        QImage image;
        if (shown.canConvert<QImage>())
            image = shown.value<QImage>();
        if (image.isNull())
            image.loadFromData(shown.toByteArray());
        QVERIFY2(image.size() != red.size(), "a picture outside the help file was shown");
        // The outside sheet's colour must not reach the document's resources.
        QVERIFY(!document->resource(QTextDocument::StyleSheetResource,
                                    QUrl::fromLocalFile(outside.filePath(QStringLiteral("outside.css"))))
                     .toString()
                     .contains(QStringLiteral("#ff0000")));
    }

    // Plain paths in a page's pictures (an absolute one, one climbing out of the working
    // folder, a named pipe) are never looked up on the disk: the pipe cannot hang the
    // window, and no picture from outside the help file is shown.
    void picturesByPlainPathAreNeverLookedUp()
    {
        // Red pictures at an absolute path and two folders up, plus a FIFO, all outside the help
        // file.
        TempHome outside;
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QString picture = outside.filePath(QStringLiteral("picture.png"));
        QVERIFY(red.save(picture));
        QVERIFY(red.save(outside.filePath(QStringLiteral("x.png"))));
        // Three folders deep, so the page's relative path climbs back up to the folder holding
        // x.png.
        QVERIFY(QDir(outside.path()).mkpath(QStringLiteral("a/b/c")));
        const QString pipe = outside.filePath(QStringLiteral("fifo"));
        QVERIFY(makeFifo(pipe));
        // The src attributes are raw paths, not file URLs: the pipe's, the picture's, and a
        // relative one.
        const QByteArray page = "<html><head><title>Plain paths</title></head><body><p>Pictures:</p>"
                                "<img src=\"" + QFile::encodeName(pipe) + "\"><img src=\"" + QFile::encodeName(picture)
                                + "\"><img src=\"../../../x.png\"></body></html>";
        TempHome sources;
        const QString help = compileHelp(sources, {{QStringLiteral("page.html"), page}});
        QVERIFY2(!help.isEmpty(), "chmcmd (package fp-utils) is needed to build the test's help file");

        // "../../../x.png" from here is the red picture beside the pipe.
        const QString before = QDir::currentPath();
        // The relative src would resolve against the process's working folder; it is set back only
        // after the guard has been joined.
        QVERIFY(QDir::setCurrent(outside.filePath(QStringLiteral("a/b/c"))));
        QImage shown;
        // The page is laid out and painted on this thread; were the pipe opened, only a
        // writer would let it go, and the guard is that writer, after 10 seconds.
        std::atomic<bool> done{false};
        std::atomic<bool> released{false};
        std::thread guard([&] {
            // Up to 1000 naps of 10 ms, about 10 seconds, ending early once the page has been
            // drawn.
            for (int waited = 0; waited < 1000 && !done.load(); ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            while (!done.load()) {
                // A non-blocking write open of a FIFO succeeds only while some reader holds it
                // open, so success means the window opened the pipe; closing then hands that
                // reader end of file.
                const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    released = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
        // The result is only checked after the guard is joined and the folder restored, so a
        // failed check cannot leave the thread running.
        const bool opened = m_help->openFile(help);
        if (opened) {
            m_help->show();
            m_help->txtPage()->document()->documentLayout()->documentSize();
            // This grab is the image in which the red pixels are counted.
            shown = m_help->txtPage()->grab().toImage();
        }
        // Ends the guard's loop in either of its two phases.
        done = true;
        guard.join();
        QDir::setCurrent(before);

        QVERIFY(opened);
        QVERIFY2(!released, "a named pipe named by a plain path was opened");
        QVERIFY(pageText().contains(QStringLiteral("Pictures:")));
        // Counts pixels exactly equal to pure red; the planted pictures are filled with it, so any
        // count above zero means one was drawn.
        int redPixels = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                redPixels += shown.pixelColor(x, y) == QColor(Qt::red) ? 1 : 0;
        QCOMPARE(redPixels, 0);
    }

    void pagesTooBigOrTooDeepAreNotShown()
    {
        // Builds times copies of piece; for example, 3 copies of <ul><li> give three nested list
        // levels.
        const auto repeated = [](const QByteArray& piece, int times) {
            QByteArray text;
            for (int i = 0; i < times; ++i)
                text += piece;
            return text;
        };
        // Wraps a body in a minimal titled page.
        const auto page = [](const QByteArray& body) { return "<html><head><title>Page</title></head><body>" + body + "</body></html>"; };
        TempHome sources;
        // start.html comes first and so becomes the default topic; the others are nested 22 or
        // 3000 tables deep, 20000 lists deep, or hold one word of 3000000 or 100000 letters.
        const QString help = compileHelp(
            sources,
            {{QStringLiteral("start.html"), page("<p>A calm page.</p>")},
             {QStringLiteral("tables22.html"),
              page(repeated("<table><tr><td>", 22) + "deep" + repeated("</td></tr></table>", 22))},
             {QStringLiteral("tables3000.html"), page(repeated("<table><tr><td>", 3000) + "deep")},
             {QStringLiteral("lists.html"), page(repeated("<ul><li>", 20000) + "deep")},
             {QStringLiteral("word.html"), page("<p>" + QByteArray(3000000, 'w') + "</p>")},
             {QStringLiteral("word100k.html"), page("<p>" + QByteArray(100000, 'w') + "</p>")}});
        QVERIFY2(!help.isEmpty(), "chmcmd (package fp-utils) is needed to build the test's help file");
        QVERIFY(m_help->openFile(help));
        QVERIFY(QTest::qWaitForWindowExposed(m_help));
        // Each page is replaced by an explanation, yet it still becomes the current page, so
        // history treats it like any other.
        for (const char* hostile : {"tables22.html", "tables3000.html", "lists.html", "word.html", "word100k.html"}) {
            m_help->openPage({QString::fromLatin1(hostile), QString()});
            QCOMPARE(m_help->currentPage(), QString::fromLatin1(hostile));
            // Layout is forced, so any content let through would be laid out here.
            m_help->txtPage()->document()->documentLayout()->documentSize();
            QVERIFY2(pageText().startsWith(QStringLiteral("This page cannot be shown")), hostile);
            QVERIFY(!pageText().contains(QStringLiteral("deep")));
            // Back leads to the page before, as after any other page.
            QTest::keyClick(m_help, Qt::Key_Left, Qt::AltModifier);
            QCOMPARE(m_help->currentPage(), QStringLiteral("start.html"));
            QVERIFY(pageText().contains(QStringLiteral("A calm page.")));
        }
    }

    void linksBackAndForward()
    {
        QVERIFY(m_help->openFile(SampleHelp));
        QVERIFY(QTest::qWaitForWindowActive(m_help));
        // Tab to the first link on the page and follow it with Enter, as a keyboard user would.
        m_help->txtPage()->setFocus();
        // In the page browser, Tab moves the text cursor onto the first link and selects its text.
        QTest::keyClick(m_help->txtPage(), Qt::Key_Tab);
        QCOMPARE(m_help->txtPage()->textCursor().selectedText(), QStringLiteral("How to practise"));
        QTest::keyClick(m_help->txtPage(), Qt::Key_Return);
        // Retried until it holds or times out, as the link may be followed after the key event
        // returns.
        QTRY_COMPARE(m_help->currentPage(), QStringLiteral("practice.html"));
        QVERIFY(pageText().contains(QStringLiteral("Press Answer")));
        // Following a link also selects the matching entry in the contents tree.
        QCOMPARE(m_help->tvwContents()->currentItem()->text(0), QStringLiteral("How to practise"));
        QVERIFY(button(QStringLiteral("cmdBack"))->isEnabled());

        // Going back enables Forward; Alt+Right and Alt+Left then step between the same two pages.
        userClick(button(QStringLiteral("cmdBack")));
        QCOMPARE(m_help->currentPage(), QStringLiteral("welcome.html"));
        QVERIFY(button(QStringLiteral("cmdForward"))->isEnabled());
        QTest::keyClick(m_help, Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(m_help->currentPage(), QStringLiteral("practice.html"));
        QTest::keyClick(m_help, Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(m_help->currentPage(), QStringLiteral("welcome.html"));
    }

    void contentsOpenTheirPages()
    {
        QVERIFY(m_help->openFile(SampleHelp));
        // Making an entry current in the tree is enough to open its page.
        m_help->tvwContents()->setCurrentItem(findItem(m_help->tvwContents(), QStringLiteral("The sample test")));
        QCOMPARE(m_help->currentPage(), QStringLiteral("sampletest.html"));
        const QString text = pageText();
        // Sentences from the sample's page about the test.
        for (const char* rule : {"3 from Part 1, 7 from Part 2 and 10 from Part 3", "45 minutes",
                                 "when 10 minutes are left", "15 right answers out of 20"})
            QVERIFY2(text.contains(QLatin1String(rule)), rule);
        // A heading has no page of its own: the page stays.
        m_help->tvwContents()->setCurrentItem(findItem(m_help->tvwContents(), QStringLiteral("Using Tarvelo2")));
        QCOMPARE(m_help->currentPage(), QStringLiteral("sampletest.html"));
        // Home returns to the file's default topic.
        userClick(button(QStringLiteral("cmdHome")));
        QCOMPARE(m_help->currentPage(), QStringLiteral("welcome.html"));
    }

    void linksOutOfTheFileAreNotFollowed_data()
    {
        QTest::addColumn<QString>("link");
        // One row each for a web address, a local file and a mail address.
        QTest::newRow("web") << "https://example.com/";
        QTest::newRow("local file") << "file:///etc/passwd";
        QTest::newRow("mail") << "mailto:someone@example.com";
    }

    void linksOutOfTheFileAreNotFollowed()
    {
        QFETCH(QString, link);
        QVERIFY(m_help->openFile(SampleHelp));
        // The signal is emitted directly, as clicking such a link in a page would.
        Q_EMIT m_help->txtPage()->anchorClicked(QUrl(link));
        QCOMPARE(m_help->currentPage(), QStringLiteral("welcome.html"));
        QVERIFY(m_help->lblStatus()->text().startsWith(QStringLiteral("This link leads out of the help")));
        // The desktop fake records each address it is asked to open; the list must stay empty.
        QVERIFY(m_fx->fakes.desktop->opened.isEmpty());
    }

    void searchListsThePagesAndOpensThem()
    {
        QVERIFY(m_help->openFile(SampleHelp));
        // The search fills the result list itself; the first hit is identified by its page title.
        m_help->search(QStringLiteral("screen reader"));
        QVERIFY(m_help->lstResults()->count() >= 1);
        QCOMPARE(m_help->lstResults()->item(0)->text(), QStringLiteral("Using a screen reader"));
        // Clicks the centre of the first row, as a mouse user would.
        QTest::mouseClick(m_help->lstResults()->viewport(), Qt::LeftButton, {},
                          m_help->lstResults()->visualItemRect(m_help->lstResults()->item(0)).center());
        QCOMPARE(m_help->currentPage(), QStringLiteral("screenreader.html"));

        // A query that no page matches empties the list and says so in the results label.
        m_help->search(QStringLiteral("zebra crossing"));
        QCOMPARE(m_help->lstResults()->count(), 0);
        QVERIFY(m_help->findChild<QLabel*>(QStringLiteral("lblResults"))->text().startsWith(QStringLiteral("No page")));
    }

    // With a word list in the home the help offers it, by the mouse and by Alt+L (Alt+W
    // is the Welcome Page's here); without one the button stays hidden.
    void theWordListIsOfferedWhenTheHomeHasOne()
    {
        m_help->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_help));
        // Without a glossary the button is hidden.
        QVERIFY(!button(QStringLiteral("cmdWordList"))->isVisible());
        m_help->hide();

        // The glossary is set while the window is hidden, and the button is checked after it is
        // shown again.
        m_fx->tables.glossary = Glossary::parse(QStringLiteral("vote\tTo choose in an election.\njury\tPeople who decide.\n"));
        m_help->show();
        // The & makes Alt+L its access key.
        QCOMPARE(button(QStringLiteral("cmdWordList"))->text(), QStringLiteral("Word &list"));
        QStringList listed;
        // Runs when the word list appears modally: copies its rows, then rejects it so the call
        // that opened it returns.
        const auto readList = [&listed](WordListWindow* list) {
            auto* words = list->findChild<QListWidget*>(QStringLiteral("lstWords"));
            for (int row = 0; row < words->count(); ++row)
                listed << words->item(row)->text();
            list->reject();
        };
        whenModalAppears<WordListWindow>(readList);
        userAccessKey(m_help, Qt::Key_L);
        // The words come back sorted, although the glossary gave vote first.
        QTRY_COMPARE(listed, (QStringList{QStringLiteral("jury"), QStringLiteral("vote")}));
        verifyModalWindowsHandled();
        whenModalAppears<WordListWindow>(readList);
        userClick(button(QStringLiteral("cmdWordList")));
        // listed still holds the first two words, so opening the list with the mouse brings it to
        // four.
        QCOMPARE(listed.size(), 4);
        verifyModalWindowsHandled();
    }

    void escapeClosesAndTheNextOpeningStartsAfresh()
    {
        QVERIFY(m_help->openFile(SampleHelp));
        QVERIFY(QTest::qWaitForWindowActive(m_help));
        // Escape only hides the window; the object lives on and can be opened again.
        QTest::keyClick(m_help, Qt::Key_Escape);
        QVERIFY(!m_help->isVisible());

        // Reopening resets page and history: the default page again, with Back disabled.
        QVERIFY(m_help->openFile(SampleHelp));
        QCOMPARE(m_help->currentPage(), QStringLiteral("welcome.html"));
        QVERIFY(pageText().contains(QStringLiteral("Welcome to Tarvelo2")));
        QVERIFY(!button(QStringLiteral("cmdBack"))->isEnabled());
    }

    void hostileContentsDoNotHarmTheWindow()
    {
        // This file is compiled by hand with its own project file, which names a contents file.
        const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
        QVERIFY2(!chmcmd.isEmpty(), "chmcmd (package fp-utils) is needed to build the test's help file");
        TempHome sources;
        // Contents nested far too deep, an enormous name, and entries that try to leave the file.
        QByteArray hhc = "<UL>";
        // Each level opens another <UL> and never closes it, so the tree would be 3000 levels
        // deep.
        for (int i = 0; i < 3000; ++i)
            hhc += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Level " + QByteArray::number(i) +
                   "\"><param name=\"Local\" value=\"page.html\"></OBJECT><UL>";
        // One name of 100000 letters, below all of those levels.
        hhc += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + QByteArray(100000, 'N') +
               "\"></OBJECT>";
        // Four entries whose pages point up the folder tree, at an absolute path, at a file URL
        // and at the web.
        for (const char* outside : {"../../../etc/passwd", "/etc/passwd", "file:///etc/passwd", "http://example.com/"})
            hhc += "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"Outside\"><param name=\"Local\" "
                   "value=\"" + QByteArray(outside) + "\"></OBJECT>";
        sources.write(QStringLiteral("contents.hhc"), hhc);
        // The only page links up out of the file and asks for a picture by file URL.
        sources.write(QStringLiteral("page.html"),
                      "<html><head><title>Page</title></head><body><p>Only page. <a href=\"../../x.html\">up</a> "
                      "<img src=\"file:///usr/share/pixmaps/debian-logo.png\"></p></body></html>");
        sources.write(QStringLiteral("hostile.hhp"),
                      "[OPTIONS]\r\nCompiled file=hostile.chm\r\nContents file=contents.hhc\r\n"
                      "Default topic=page.html\r\nTitle=Hostile\r\n\r\n[FILES]\r\npage.html\r\n");
        QProcess compile;
        compile.setWorkingDirectory(sources.path());
        compile.start(chmcmd, {QStringLiteral("--no-html-scan"), QStringLiteral("hostile.hhp")});
        QVERIFY(compile.waitForFinished(60000));
        // A nonzero code means chmcmd refused the sources.
        QCOMPARE(compile.exitCode(), 0);

        QVERIFY(m_help->openFile(sources.filePath(QStringLiteral("hostile.chm"))));
        QCOMPARE(m_help->currentPage(), QStringLiteral("page.html"));
        QVERIFY(pageText().contains(QStringLiteral("Only page.")));
        int depth = 0;
        // Follows first children down from the top, counting levels along the deep chain this file
        // builds.
        for (QTreeWidgetItem* item = m_help->tvwContents()->topLevelItem(0); item; item = item->child(0))
            ++depth;
        // The tree the window built keeps within the sitemap limits on depth and on text length.
        QVERIFY(depth <= SitemapLimits{}.maxDepth);
        for (QTreeWidgetItemIterator it(m_help->tvwContents()); *it; ++it) {
            QVERIFY((*it)->text(0).size() <= SitemapLimits{}.maxTextLength);
            if ((*it)->text(0) == QLatin1String("Outside")) {
                // Entries pointing outside keep no page in their data, and selecting one leaves
                // the current page as it was.
                QVERIFY((*it)->data(0, Qt::UserRole).toString().isEmpty());
                m_help->tvwContents()->setCurrentItem(*it);
                QCOMPARE(m_help->currentPage(), QStringLiteral("page.html"));
            }
        }
    }

    void filesThatCannotBeShownAreExplained_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("firstLine");
        // Missing: no file is written at all.
        QTest::newRow("missing") << QByteArray() << "Error - Help file not found" << "The help file cannot be found:";
        QTest::newRow("damaged") << QByteArray("ITSF but not really a help file") << "Error - Help file damaged"
                                 << "The help file is damaged and cannot be shown:";
        // One wrong byte in the directory once made chmlib divide by zero and end the program.
        QFile sample(SampleHelp);
        // The damaged copy starts from the sample's own bytes.
        QVERIFY(sample.open(QIODevice::ReadOnly));
        QByteArray oneByte = sample.readAll();
        // The +1 steps from the '}' onto the '/' of the name; XOR with 0x02 flips one bit of it.
        const qsizetype slash = oneByte.indexOf("}/InstanceData/ResetTable") + 1; // in the reset table's name
        oneByte[slash] = char(oneByte.at(slash) ^ 0x02);
        QTest::newRow("one byte damaged") << oneByte << "Error - Help file damaged"
                                          << "The help file is damaged and cannot be shown:";
    }

    void filesThatCannotBeShownAreExplained()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, title);
        QFETCH(QString, firstLine);
        TempHome home;
        const QString path = home.filePath(QStringLiteral("tarvelo2.chm"));
        if (!content.isEmpty())
            home.write(QStringLiteral("tarvelo2.chm"), content);
        // The fake answers the box with this title with Ok; cleanup fails if it never appears.
        m_fx->fakes.messageBoxes->expect(title, MsgAnswer::Ok);
        QVERIFY(!m_help->openFile(path));
        QVERIFY(!m_help->isVisible());
        const MessageBoxRequest& box = m_fx->fakes.messageBoxes->answered().at(0).request;
        // The text is split on CRLF: the first line is the explanation and the second the path
        // that failed.
        QCOMPARE(box.text.split(QStringLiteral("\r\n")).mid(0, 2), (QStringList{firstLine, path}));
        QCOMPARE(box.icon, MsgIcon::Exclamation);
        QCOMPARE(box.buttons, MsgButtons::Ok);
        // The program goes on: the good file still opens.
        QVERIFY(m_help->openFile(SampleHelp));
        // exitCode stays unset as long as nothing asked the program to end.
        QVERIFY(!m_fx->fakes.programEnd->exitCode);
    }
};

TARVELO_TEST_MAIN(TestFrmHelp)
#include "tst_frmhelp.moc"
