#include "help/HelpPageBounds.h"
#include "support/CoreTestMain.h"

#include <QDir>
#include <QFile>

namespace {

QString repeated(const QString& piece, int times)
{
    QString text;
    text.reserve(piece.size() * times);
    for (int i = 0; i < times; ++i)
        text += piece;
    return text;
}

QString nested(const QString& open, const QString& close, int depth, const QString& inside = QStringLiteral("x"))
{
    return repeated(open, depth) + inside + repeated(close, depth);
}

} // namespace

class TestHelpPageBounds : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void theSampleHelpPagesFit()
    {
        const QDir sources(QStringLiteral(TARVELO_SAMPLE_SOURCES "/help"));
        const QStringList pages = sources.entryList({QStringLiteral("*.html")});
        QVERIFY(pages.size() >= 5);
        for (const QString& page : pages) {
            QFile file(sources.filePath(page));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QVERIFY2(checkHelpPage(QString::fromUtf8(file.readAll())) == HelpPageVerdict::Fits, qPrintable(page));
        }
    }

    void pagesAreJudged_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<int>("verdict");
        const int fits = int(HelpPageVerdict::Fits);
        const int deep = int(HelpPageVerdict::NestedTooDeep);
        const int word = int(HelpPageVerdict::WordTooLong);
        const int complex = int(HelpPageVerdict::TooComplex);
        const QString table = QStringLiteral("<table><tr><td>");
        const QString tableEnd = QStringLiteral("</td></tr></table>");

        // Shapes that froze or crashed the text engine.
        QTest::newRow("22 nested tables") << nested(table, tableEnd, 22) << deep;
        QTest::newRow("3000 nested tables") << nested(table, tableEnd, 3000) << deep;
        QTest::newRow("20000 nested lists") << nested(QStringLiteral("<ul><li>"), QString(), 20000) << deep;
        QTest::newRow("a word of 3,000,000 letters") << "<p>" + QString(3000000, QLatin1Char('w')) + "</p>" << word;
        // The same kinds of fault, just past the bounds, and ways round a simple count.
        QTest::newRow("9 nested tables") << nested(table, tableEnd, 9) << deep;
        QTest::newRow("33 nested quotes") << nested(QStringLiteral("<blockquote>"), QStringLiteral("</blockquote>"), 33) << deep;
        QTest::newRow("5000 nested spans") << nested(QStringLiteral("<span>"), QString(), 5000) << deep;
        QTest::newRow("many 6-deep tables") << repeated(nested(table, tableEnd, 6), 100) << complex;
        QTest::newRow("many 30-deep lists")
            << repeated(nested(QStringLiteral("<ul><li>"), QStringLiteral("</li></ul>"), 15), 1000) << complex;
        QTest::newRow("cells outside any table") << repeated(QStringLiteral("<td>"), 4000) << complex;
        QTest::newRow("a table of 2000 cells")
            << "<table>" + repeated(QStringLiteral("<tr><td>a</td><td>b</td></tr>"), 1000) + "</table>" << complex;
        QTest::newRow("word of 257 letters") << QString(257, QLatin1Char('w')) << word;
        QTest::newRow("word split by bold tags") << repeated(QStringLiteral("ww<b>ww</b>"), 100) << word;
        QTest::newRow("words joined by no-break spaces") << repeated(QStringLiteral("word&nbsp;"), 60) << word;
        QTest::newRow("words joined by U+00A0") << repeated(QStringLiteral("word") + QChar(0xa0), 60) << word;

        // Real pages stay well inside.
        QTest::newRow("8 nested tables") << nested(table, tableEnd, 8) << fits;
        QTest::newRow("word of 256 letters") << QString(256, QLatin1Char('w')) << fits;
        QTest::newRow("a long page of ordinary words") << repeated(QStringLiteral("<p>Press the button to go on. </p>"), 5000) << fits;
        QTest::newRow("a list without end tags") << "<ul>" + repeated(QStringLiteral("<li>item"), 3000) + "</ul>" << fits;
        QTest::newRow("a table without end tags")
            << "<table>" + repeated(QStringLiteral("<tr><td>key<td>what it does"), 400) + "</table>" << fits;
        QTest::newRow("paragraphs without end tags") << repeated(QStringLiteral("<p>text"), 3000) << fits;
        QTest::newRow("a long address in a link")
            << "<a href=\"" + QString(5000, QLatin1Char('a')) + "\">short text</a>" << fits;
        QTest::newRow("a long script is not text")
            << "<script>" + QString(5000, QLatin1Char('s')) + "</script><p>text</p>" << fits;
        QTest::newRow("a quoted > in an attribute") << "<img alt=\"a > b\" src=\"x.png\"><p>text</p>" << fits;
        QTest::newRow("line breaks and images do not nest")
            << repeated(QStringLiteral("<br><img src=\"a.png\"><hr/>"), 2000) << fits;
        QTest::newRow("text with lone < signs") << repeated(QStringLiteral("1 < 2 "), 1000) << fits;
        QTest::newRow("Chinese text without blanks") << QString(2000, QChar(0x4e2d)) << fits;
    }

    void pagesAreJudged()
    {
        QFETCH(QString, html);
        QFETCH(int, verdict);
        QCOMPARE(int(checkHelpPage(html)), verdict);
    }
};

TARVELO_CORE_TEST_MAIN(TestHelpPageBounds)
#include "tst_helppagebounds.moc"
