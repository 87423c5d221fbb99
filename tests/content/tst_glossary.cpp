#include "content/ContentLoader.h"
#include "content/Glossary.h"
#include "content/GlossaryMarkup.h"
#include "content/HomeFolder.h"
#include "support/CoreTestMain.h"
#include "support/FakeServices.h"
#include "support/TempHome.h"

#include <QtTest>

namespace {

// A small word list with the shapes that matter: several words, capitals and a hyphen,
// a word inside a longer headword, a word ending in y, and one ending in s.
const QString Fixture = QStringLiteral(
    "vote\tTo choose in an election.\tI vote every three years.\n"
    "High Court\tThe highest court in Australia.\t\n"
    "court\tA place where a judge decides cases.\n"
    "Governor-General\tThe King's representative in Australia.\tThe Governor-General signs laws.\n"
    "rule of law\tEveryone must obey the same laws.\n"
    "rule\tSomething you must do.\n"
    "territory\tA part of Australia that is not a state.\n"
    "tax\tMoney people pay to the government.\n"
    "law\tA rule made by parliament.\n");

// The marked words of `text` as "word" strings, in order, joined by "|".
QString marked(const Glossary& glossary, const QString& text)
{
    QStringList words;
    for (const GlossarySpan& span : glossary.spans(text))
        words << text.mid(span.start, span.length) + QLatin1Char('=') + glossary.entry(span.entry).word;
    return words.join(QLatin1Char('|'));
}

} // namespace

/// The word list: reading it, and finding its words in the texts of the windows.
class tst_Glossary : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void marksWholeWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a word") << "Who can vote?" << "vote=vote";
        QTest::newRow("capitals") << "VOTE now. Vote!" << "VOTE=vote|Vote=vote";
        QTest::newRow("plural s") << "Their votes count." << "votes=vote";
        QTest::newRow("plural es") << "Taxes pay for roads." << "Taxes=tax";
        QTest::newRow("plural ies") << "The territories are large." << "territories=territory";
        QTest::newRow("y itself") << "A territory." << "territory=territory";
        QTest::newRow("inside another word") << "The voter devoted time to taxing laws." << "laws=law";
        QTest::newRow("prefix of a word") << "Courtesy matters." << "";
        QTest::newRow("longest first") << "The High Court hears cases." << "High Court=High Court";
        QTest::newRow("line break inside") << "the high\ncourt" << "high\ncourt=High Court";
        QTest::newRow("hyphenated headword") << "The Governor-General." << "Governor-General=Governor-General";
        QTest::newRow("several words") << "Under the rule of law, every rule counts."
                                       << "rule of law=rule of law|rule=rule";
        QTest::newRow("apostrophe ends a word") << "The court's decision." << "court=court";
        QTest::newRow("access key before") << "&Vote now" << "";
        QTest::newRow("access key inside") << "Co&urt and co&&urt" << "";
        QTest::newRow("ampersand between words") << "vote & court" << "vote=vote|court=court";
        QTest::newRow("entity") << "&law; &vote;" << "";
        QTest::newRow("combining mark after") << QString("court\u0301") << "";
        QTest::newRow("letters with accents") << "Voté courtée" << "";
        QTest::newRow("empty") << "" << "";
    }

    void marksWholeWords()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const Glossary glossary = Glossary::parse(Fixture);
        QCOMPARE(marked(glossary, text), expected);
    }

    void findsWordsOnce()
    {
        const Glossary glossary = Glossary::parse(Fixture);
        QCOMPARE(glossary.find(u"HIGH   court"), 1);
        QCOMPARE(glossary.find(u"Territories"), 6);
        QCOMPARE(glossary.find(u"voter"), -1);
        const QList<int> entries = glossary.entriesIn({QStringLiteral("Laws and a vote"), QStringLiteral("Vote, law.")});
        QCOMPARE(entries, (QList<int>{8, 0}));
    }

    void parsingReportsBadLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("good with blank lines and CRLF")
            << "vote\tTo choose.\r\n\r\ncourt\tA place.\tAn example.\r\n" << QStringList{"vote", "court"} << QStringList{};
        QTest::newRow("no meaning") << "vote\n" << QStringList{}
                                    << QStringList{"glossary.tsv line 1: needs a word, a tab, its meaning and, after "
                                                   "another tab, an example (found 1 field(s))"};
        QTest::newRow("empty meaning") << "vote\t \tx" << QStringList{}
                                       << QStringList{"glossary.tsv line 1: \"vote\" has no meaning"};
        QTest::newRow("too many fields") << "a\tb\tc\tlist only\te\nlaw\tA rule." << QStringList{"law"}
                                         << QStringList{"glossary.tsv line 1: needs a word, a tab, its meaning and, "
                                                        "after another tab, an example (found 5 field(s))"};
        QTest::newRow("list only, any case") << "right\tA thing the law protects.\t\tList only\nvote\tTo choose.\tI vote.\t"
                                             << QStringList{"right", "vote"} << QStringList{};
        QTest::newRow("a fourth field that is no flag") << "vote\tTo choose.\t\tmaybe" << QStringList{}
                                                        << QStringList{"glossary.tsv line 1: \"vote\": after the example "
                                                                       "only \"list only\" may follow, not \"maybe\""};
        QTest::newRow("empty word") << "\tA meaning." << QStringList{}
                                    << QStringList{"glossary.tsv line 1: the word is empty"};
        QTest::newRow("duplicate in another case") << "Vote\tOne.\n\nvote\tTwo." << QStringList{"Vote"}
                                                   << QStringList{"glossary.tsv line 3: \"vote\" is already in the "
                                                                  "glossary"};
        QTest::newRow("a plural is not a duplicate") << "vote\tOne.\nvotes\tTwo." << QStringList{"vote", "votes"}
                                                     << QStringList{};
        QTest::newRow("ampersand") << "Q&A\tQuestions." << QStringList{}
                                   << QStringList{"glossary.tsv line 1: \"Q&A\": a word with \"&\" cannot be marked"};
    }

    void parsingReportsBadLines()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        QFETCH(QStringList, problems);
        QStringList found;
        const Glossary glossary = Glossary::parse(text, &found);
        QStringList loaded;
        for (const GlossaryEntry& entry : glossary.entries())
            loaded << entry.word;
        QCOMPARE(loaded, words);
        QCOMPARE(found, problems);
    }

    // A list-only word stays in the glossary (so in the word lists) but is never marked,
    // nor counted among a text's words; a longer headword holding it still is.
    void listOnlyWordsAreNotMarked()
    {
        const Glossary glossary = Glossary::parse(QStringLiteral("right\tSomething the law protects.\t\tlist only\n"
                                                                 "human rights\tThe rights every person has.\n"
                                                                 "vote\tTo choose.\n"
                                                                 "votes\tThe choices counted.\t\tlist only\n"));
        QCOMPARE(glossary.size(), 4);
        QVERIFY(glossary.entry(0).listOnly);
        QVERIFY(!glossary.entry(1).listOnly);
        QCOMPARE(marked(glossary, QStringLiteral("The right answer: human rights, and the right to vote.")),
                 QStringLiteral("human rights=human rights|vote=vote"));
        QCOMPARE(marked(glossary, QStringLiteral("Count the votes.")), QString());
        QCOMPARE(glossary.entriesIn({QStringLiteral("All rights reserved")}), QList<int>{});
        QCOMPARE(marked(Glossary::parse(QStringLiteral("right\tA thing.\t\tlist only")), QStringLiteral("right")),
                 QString());
    }

    void aHeadwordAndItsPluralBothFound()
    {
        // "votes" has its own line: the text's "votes" is that entry, not the plural of "vote".
        const Glossary glossary = Glossary::parse(QStringLiteral("vote\tOne.\nvotes\tTwo."));
        QCOMPARE(marked(glossary, QStringLiteral("votes vote")), QStringLiteral("votes=votes|vote=vote"));
    }

    void markupKeepsTheTextAsWritten()
    {
        const Glossary glossary = Glossary::parse(Fixture);
        const QString html = glossaryMarkedText(glossary, QStringLiteral("A <b> & Vote!  Then\nlaws."));
        QVERIFY2(html.contains(QStringLiteral("A &lt;b&gt; &amp; <a href=\"word:0\"")), qPrintable(html));
        QVERIFY(html.contains(QStringLiteral(">Vote</a>!  Then<br><a href=\"word:8\"")));
        QVERIFY(html.contains(QStringLiteral("white-space:pre-wrap")));
        QVERIFY(html.contains(QStringLiteral("text-underline-style:dotted")));
        QVERIFY(!html.contains(QStringLiteral("text-decoration"))); // it would draw the line solid
        QCOMPARE(glossaryEntryOfLink(QStringLiteral("word:8")), 8);
        QCOMPARE(glossaryEntryOfLink(QStringLiteral("http://x/8")), -1);
        QCOMPARE(glossaryEntryOfLink(QStringLiteral("word:x")), -1);
    }

    void readingTheFile()
    {
        testsupport::TempHome home;
        const QString path = HomeFolder(home.path()).glossary();
        QStringList problems;
        QVERIFY(Glossary::read(path, &problems).isEmpty()); // no file: no word help, no problem
        QVERIFY(problems.isEmpty());

        home.write(HomeFolder::GlossaryName, "\xEF\xBB\xBFvote\tTo choose.\tI vote.\n");
        const Glossary glossary = Glossary::read(path, &problems);
        QCOMPARE(glossary.size(), 1);
        QCOMPARE(glossary.entry(0).example, QStringLiteral("I vote."));
        QVERIFY(problems.isEmpty());

        home.write(HomeFolder::GlossaryName, "vote\tTo choose \xFF.\n");
        QVERIFY(Glossary::read(path, &problems).isEmpty());
        QCOMPARE(problems, QStringList{"glossary.tsv is not UTF-8 text"});
    }

    void loadedWithTheContentWithoutAWord()
    {
        // A word list that cannot be read is no reason for a message: the content loads
        // as before and the glossary stays empty.
        testsupport::TempHome home;
        home.write(HomeFolder::GlossaryName, QByteArray("vote\tx\n"));
        testsupport::FakeMessageBoxes boxes;
        ContentTables tables;
        int reports = 0;
        ContentLoadContext context{boxes, [&](int, const QString&, const QString&) { ++reports; }, {}, {}};
        loadContent(tables, home.path(), QStringLiteral("false"), context);
        QCOMPARE(tables.glossary.size(), 1);
        const int reportsWithGlossary = reports;

        QFile::remove(home.filePath(HomeFolder::GlossaryName));
        QVERIFY(QDir().mkdir(home.filePath(HomeFolder::GlossaryName))); // a folder where the file should be
        reports = 0;
        loadContent(tables, home.path(), QStringLiteral("false"), context);
        QVERIFY(tables.glossary.isEmpty());
        QCOMPARE(reports, reportsWithGlossary);
    }
};

TARVELO_CORE_TEST_MAIN(tst_Glossary)
#include "tst_glossary.moc"
