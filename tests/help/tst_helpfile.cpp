#include "help/HelpFile.h"
#include "support/CoreTestMain.h"
#include "support/ScopedFilePermissions.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

using namespace testsupport;

namespace {

const QString SampleHelp = QStringLiteral(TARVELO_SAMPLE_HOME "/tarvelo2.chm");

QByteArray sampleBytes()
{
    QFile file(SampleHelp);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray systemEntry(quint16 code, const QByteArray& data)
{
    QByteArray bytes(4, '\0');
    qToLittleEndian<quint16>(code, bytes.data());
    qToLittleEndian<quint16>(quint16(data.size()), bytes.data() + 2);
    return bytes + data;
}

} // namespace

class TestHelpFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sampleFileOpensAtItsContentsAndDefaultPage()
    {
        const HelpFile::OpenResult opened = HelpFile::open(SampleHelp);
        QCOMPARE(opened.failure, HelpOpenFailure::None);
        QVERIFY(opened.file);
        const HelpFile& help = *opened.file;
        QCOMPARE(help.title(), QStringLiteral("Tarvelo2 Help"));
        QCOMPARE(help.startPage().path, QStringLiteral("welcome.html"));
        QCOMPARE(help.contents().entryCount, 10);
        QCOMPARE(help.contents().entries.at(1).children.at(1).name, QStringLiteral("The sample test"));
        QCOMPARE(help.pageTitle(QStringLiteral("keyboard.html")), QStringLiteral("Keyboard keys"));

        const auto page = help.read(QStringLiteral("sampletest.html"));
        QVERIFY(page);
        QVERIFY(page->contains("15 right answers out of 20"));
        // The pictures and the style sheet are in the file too.
        QVERIFY(help.read(QStringLiteral("images/tarvelo-logo.png")).value_or(QByteArray()).startsWith("\x89PNG"));
        QVERIFY(help.read(QStringLiteral("help.css")).value_or(QByteArray()).contains("body"));
        QVERIFY(!help.read(QStringLiteral("../tarvelo2.chm")));
        QVERIFY(!help.read(QStringLiteral("nothing.html")));
    }

    void searchFindsPagesWithAllTheWords()
    {
        const HelpFile::OpenResult opened = HelpFile::open(SampleHelp);
        QVERIFY(opened.file);
        QList<HelpSearchHit> hits = opened.file->search(QStringLiteral("Screen READER"));
        QVERIFY(!hits.isEmpty());
        QCOMPARE(hits.first().page, QStringLiteral("screenreader.html"));
        QCOMPARE(hits.first().title, QStringLiteral("Using a screen reader"));
        QVERIFY(hits.first().excerpt.contains(QStringLiteral("screen reader"), Qt::CaseInsensitive));

        hits = opened.file->search(QStringLiteral("prac_result"));
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits.first().page, QStringLiteral("results.html"));
        QVERIFY(opened.file->search(QStringLiteral("prac_result zebra")).isEmpty());
        QVERIFY(opened.file->search(QStringLiteral("  ")).isEmpty());
        // Markup is not text: no page says "href" to its reader.
        QVERIFY(opened.file->search(QStringLiteral("href")).isEmpty());
    }

    void systemRecordIsReadWithinItsBounds()
    {
        QByteArray record("\x03\x00\x00\x00", 4);
        record += systemEntry(0, QByteArray("contents.hhc\0", 13));
        record += systemEntry(2, QByteArray("start.html\0", 11));
        record += systemEntry(9, "ignored");
        record += systemEntry(3, QByteArray("My Help\0", 8));
        HelpSystemRecord system = parseSystemRecord(record);
        QCOMPARE(system.contentsFile, QStringLiteral("contents.hhc"));
        QCOMPARE(system.defaultTopic, QStringLiteral("start.html"));
        QCOMPARE(system.title, QStringLiteral("My Help"));

        // An entry claiming more bytes than are left ends the reading; what came before stays.
        QByteArray cut = record.left(4) + systemEntry(0, QByteArray("a.hhc\0", 6));
        cut += QByteArray("\x03\x00\xff\xff" "short", 9);
        system = parseSystemRecord(cut);
        QCOMPARE(system.contentsFile, QStringLiteral("a.hhc"));
        QVERIFY(system.title.isEmpty());
        QVERIFY(parseSystemRecord(QByteArray("\x01", 1)).contentsFile.isEmpty());
    }

    void filesThatCannotBeShownSayWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failure");
        QTest::newRow("missing") << "missing" << int(HelpOpenFailure::Missing);
        QTest::newRow("a folder") << "folder" << int(HelpOpenFailure::Damaged);
        QTest::newRow("not a help file") << "text" << int(HelpOpenFailure::Damaged);
        QTest::newRow("empty") << "empty" << int(HelpOpenFailure::Damaged);
        QTest::newRow("cut short") << "cut" << int(HelpOpenFailure::Damaged);
        QTest::newRow("header only") << "header" << int(HelpOpenFailure::Damaged);
        QTest::newRow("not readable") << "unreadable" << int(HelpOpenFailure::Unreadable);
    }

    void filesThatCannotBeShownSayWhy()
    {
        QFETCH(QString, kind);
        QFETCH(int, failure);
        TempHome home;
        const QString path = home.filePath(QStringLiteral("tarvelo2.chm"));
        const QByteArray good = sampleBytes();
        QVERIFY(!good.isEmpty());
        std::optional<ScopedFilePermissionsApply> permissionsApply;
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(path));
        else if (kind == QLatin1String("text"))
            home.write(QStringLiteral("tarvelo2.chm"), "This is not a help file.\r\n");
        else if (kind == QLatin1String("empty"))
            home.write(QStringLiteral("tarvelo2.chm"), QByteArray());
        else if (kind == QLatin1String("cut"))
            home.write(QStringLiteral("tarvelo2.chm"), good.left(good.size() / 3));
        else if (kind == QLatin1String("header"))
            home.write(QStringLiteral("tarvelo2.chm"), good.left(0x60));
        else if (kind == QLatin1String("unreadable")) {
            permissionsApply.emplace();
            if (!permissionsApply->applies())
                QSKIP("file permissions cannot be made to apply to this user here");
            home.write(QStringLiteral("tarvelo2.chm"), good);
            QFile::setPermissions(path, QFileDevice::Permissions());
        }
        const HelpFile::OpenResult opened = HelpFile::open(path);
        QVERIFY(!opened.file);
        QCOMPARE(int(opened.failure), failure);
        QVERIFY(helpFailureTitle(opened.failure).startsWith(QStringLiteral("Error - Help file")));
        QVERIFY(helpFailureText(opened.failure, path).contains(path));
    }
};

TARVELO_CORE_TEST_MAIN(TestHelpFile)
#include "tst_helpfile.moc"
