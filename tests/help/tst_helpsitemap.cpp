#include "help/HelpLink.h"
#include "help/HelpSitemap.h"
#include "help/HelpText.h"
#include "support/CoreTestMain.h"

#include <QElapsedTimer>
#include <QFile>

namespace {

QStringList names(const QList<SitemapEntry>& entries)
{
    QStringList result;
    for (const SitemapEntry& entry : entries)
        result << entry.name;
    return result;
}

QByteArray entry(const QByteArray& name, const QByteArray& local)
{
    return "<LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"" + name +
           "\"><param name=\"Local\" value=\"" + local + "\"></OBJECT>\n";
}

int depthOf(const QList<SitemapEntry>& entries)
{
    int deepest = 0;
    for (const SitemapEntry& e : entries)
        deepest = std::max(deepest, 1 + depthOf(e.children));
    return deepest;
}

} // namespace

class TestHelpSitemap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void linksStayInsideTheFile_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("link");
        QTest::addColumn<QString>("path"); // empty: refused
        QTest::addColumn<QString>("fragment");
        QTest::newRow("plain") << "" << "welcome.html" << "welcome.html" << "";
        QTest::newRow("beside the page") << "guide/a.html" << "b.html" << "guide/b.html" << "";
        QTest::newRow("up within the file") << "guide/a.html" << "../welcome.html#top" << "welcome.html" << "top";
        QTest::newRow("dot segments") << "" << "./guide/./x/../b.html" << "guide/b.html" << "";
        QTest::newRow("backslashes") << "" << "guide\\b.html" << "guide/b.html" << "";
        QTest::newRow("anchor only") << "guide/a.html" << "#keys" << "guide/a.html" << "keys";
        QTest::newRow("escaped name") << "" << "my%20page.html" << "my page.html" << "";
        QTest::newRow("query dropped") << "" << "a.html?x=1#y" << "a.html" << "y";
        QTest::newRow("above the top") << "" << "../outside.html" << "" << "";
        QTest::newRow("above the top from a folder") << "guide/a.html" << "../../etc/passwd" << "" << "";
        QTest::newRow("escaped dots") << "" << "%2e%2e/%2e%2e/etc/passwd" << "" << "";
        QTest::newRow("absolute path") << "" << "/etc/passwd" << "" << "";
        QTest::newRow("network path") << "" << "\\\\server\\share\\a.html" << "" << "";
        QTest::newRow("web address") << "" << "http://example.com/a.html" << "" << "";
        QTest::newRow("file address") << "" << "file:///etc/passwd" << "" << "";
        QTest::newRow("script") << "" << "javascript:alert(1)" << "" << "";
        QTest::newRow("drive letter") << "" << "C:\\Windows\\win.ini" << "" << "";
        QTest::newRow("another help file") << "" << "ms-its:other.chm::/a.html" << "" << "";
        QTest::newRow("control character") << "" << "a%00.html" << "" << "";
        QTest::newRow("a folder") << "" << "guide/" << "" << "";
        QTest::newRow("empty") << "" << "   " << "" << "";
        QTest::newRow("too long") << "" << QString(600, QLatin1Char('a')) + ".html" << "" << "";
    }

    void linksStayInsideTheFile()
    {
        QFETCH(QString, from);
        QFETCH(QString, link);
        QFETCH(QString, path);
        QFETCH(QString, fragment);
        const auto location = resolveHelpLink(from, link);
        if (path.isEmpty()) {
            QVERIFY2(!location, qPrintable(location ? location->path : QString()));
            return;
        }
        QVERIFY(location);
        QCOMPARE(location->path, path);
        QCOMPARE(location->fragment, fragment);
        QVERIFY(isCleanHelpPath(location->path));
    }

    void sampleContentsGiveTheTree()
    {
        QFile file(QStringLiteral(TARVELO_SAMPLE_SOURCES "/help/contents.hhc"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const Sitemap map = parseSitemap(file.readAll());
        QVERIFY(!map.truncated);
        QCOMPARE(map.entryCount, 17);
        QCOMPARE(names(map.entries),
                 (QStringList{"Welcome to Tarvelo2", "Studying", "Your study history", "Using Tarvelo2"}));
        QCOMPARE(map.entries.at(0).page, QStringLiteral("welcome.html"));
        QVERIFY(map.entries.at(1).page.isEmpty()); // a heading
        QCOMPARE(names(map.entries.at(1).children),
                 (QStringList{"How to practise", "The sample test", "The rules of the test, then and now",
                              "What hints do", "Where results are saved", "Word help"}));
        QCOMPARE(names(map.entries.at(2).children),
                 (QStringList{"My Mistakes", "Today's Review", "I guessed", "My Progress", "Am I ready?"}));
        QCOMPARE(map.entries.at(3).children.at(1).page, QStringLiteral("screenreader.html"));
        QCOMPARE(firstPageEntry(map.entries)->page, QStringLiteral("welcome.html"));
    }

    void lenientWithUsualDeviations()
    {
        // Lower case, single quotes, unquoted values, entities, comments, a missing </UL>,
        // the site properties object, parameters in another order, and a list not after an entry.
        const QByteArray hhc =
            "<!-- <UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"hidden\"></OBJECT> -->"
            "<object type='text/site properties'><param name='Name' value='not an entry'></object>"
            "<ul><li><object type=text/sitemap><param value='a.html' name='local'><param name=name "
            "value='Fish &amp; Chips &#8211; &#x41;'></object>"
            "<ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Child\"><param name=\"Local\" "
            "value=\"sub\\child.htm#part\"></object></ul>"
            "<li><object type=\"text/sitemap\"><param name=\"Local\" value=\"only-link.html\"></object>"
            "<ul><ul><li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Deep\"></object>";
        const Sitemap map = parseSitemap(hhc);
        QCOMPARE(names(map.entries), (QStringList{QStringLiteral("Fish & Chips \u2013 A"), "only-link.html"}));
        QCOMPARE(map.entries.at(0).page, QStringLiteral("a.html"));
        QCOMPARE(map.entries.at(0).children.at(0).page, QStringLiteral("sub/child.htm"));
        QCOMPARE(map.entries.at(0).children.at(0).fragment, QStringLiteral("part"));
        QCOMPARE(names(map.entries.at(1).children), QStringList{"Deep"});
    }

    void linksLeavingTheFileAreDropped()
    {
        const QByteArray hhc = "<UL>" + entry("Web", "http://example.com/") + entry("Up", "../../secret.html") +
                               entry("Root", "/etc/passwd") + entry("Other", "ms-its:C:\\x.chm::/a.htm") +
                               entry("Fine", "fine.html") + "</UL>";
        const Sitemap map = parseSitemap(hhc);
        QCOMPARE(map.entryCount, 5);
        for (int i = 0; i < 4; ++i) {
            QVERIFY(map.entries.at(i).page.isEmpty());
            QVERIFY(map.entries.at(i).linkRefused);
        }
        QCOMPARE(map.entries.at(4).page, QStringLiteral("fine.html"));
        QVERIFY(!map.entries.at(4).linkRefused);
    }

    void hostileInputStaysBounded_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("maxEntries");
        QTest::addColumn<int>("maxDepth");
        QTest::addColumn<int>("maxName");
        QTest::addColumn<bool>("truncated");
        QByteArray deep;
        for (int i = 0; i < 100000; ++i)
            deep += "<UL>" + entry("level", "a.html");
        QTest::newRow("deep nesting") << deep << 100000 << 16 << 5 << true;
        // Entries before the first list sit at the top, so the lists after them start one deeper.
        QByteArray entriesFirst = entry("top", "a.html") + entry("top", "b.html");
        for (int i = 0; i < 40; ++i)
            entriesFirst += "<UL>" + entry("level", "a.html");
        QTest::newRow("entries before the first list") << entriesFirst << 100 << 16 << 5 << true;
        QTest::newRow("lists without entries") << QByteArray(100000 * 4, 'x').replace("xxxx", "<UL>") + entry("in", "a.html")
                                               << 1 << 1 << 2 << true;
        QByteArray many = "<UL>";
        for (int i = 0; i < 20000; ++i)
            many += entry("e", "e.html");
        QTest::newRow("many entries") << many << 10000 << 1 << 1 << true;
        const QByteArray huge = "<UL>" + entry(QByteArray(1'500'000, 'x'), QByteArray(1'500'000, 'y')) + "</UL>";
        QTest::newRow("huge entry") << huge << 1 << 1 << 512 << false;
        QTest::newRow("past the size") << QByteArray(5 * 1024 * 1024, '<') << 0 << 0 << 0 << true;
        QTest::newRow("open quote to the end") << QByteArray("<UL><LI><OBJECT type=\"text/sitemap\"><param name=\"Name\" value=\"") +
                                                      QByteArray(1'000'000, 'z')
                                               << 0 << 0 << 0 << false;
        QByteArray binary(200'000, '\0');
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 7919) % 251);
        QTest::newRow("binary") << binary << 0 << 0 << 0 << false;
    }

    void hostileInputStaysBounded()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, maxEntries);
        QFETCH(int, maxDepth);
        QFETCH(int, maxName);
        QFETCH(bool, truncated);
        QElapsedTimer clock;
        clock.start();
        const Sitemap map = parseSitemap(input);
        QVERIFY2(clock.elapsed() < 10000, "the sitemap reader took too long");
        QCOMPARE(map.truncated, truncated);
        QVERIFY(map.entryCount <= std::min(maxEntries, SitemapLimits{}.maxEntries));
        QVERIFY(depthOf(map.entries) <= maxDepth);
        for (const SitemapEntry& e : map.entries)
            QVERIFY(e.name.size() <= maxName || e.name == QLatin1String("(untitled)"));
    }

    void pageTextLeavesOutMarkup()
    {
        const HelpPageText page = extractHelpPageText(
            "<html><head><title>Keys &amp; more</title><style>p { color: red }</style></head>"
            "<body><script>var x = '<b>no</b>';</script><p>Press<b>Alt+N</b></p><!-- hidden --><td>a</td><td>b</td>"
            "&nbsp;caf\xc3\xa9</body></html>");
        QCOMPARE(page.title, QStringLiteral("Keys & more"));
        QCOMPARE(page.text, QStringLiteral("Press Alt+N a b caf\u00e9"));
        // A page in the old single-byte character set reads as such.
        QCOMPARE(extractHelpPageText("<p>caf\xe9</p>").text, QStringLiteral("caf\u00e9"));
    }
};

TARVELO_CORE_TEST_MAIN(TestHelpSitemap)
#include "tst_helpsitemap.moc"
