// The one writer of both result files: the date inside the file and in its name in every
// locale, the bytes, and a save that never puts a short file in place of a good one.

#include "core/ResultFileWriter.h"
#include "support/CoreTestMain.h"
#include "support/FakeDisk.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRegularExpression>

#include <unistd.h>

using namespace testsupport;

namespace {

const QDate TestDay(2026, 12, 13);

QByteArray contentOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Sets the default locale for one test and puts the pinned one back after it.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~ScopedLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::Australia)); }
};

// A tmpfs of a few pages, mounted for one test: a real disk that runs full.
class SmallDisk {
public:
    SmallDisk()
    {
        if (::geteuid() != 0)
            return;
        m_mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"),
                                                                QStringLiteral("-o"), QStringLiteral("size=32k"),
                                                                QStringLiteral("tmpfs"), m_folder.path()}) == 0;
    }
    ~SmallDisk()
    {
        if (m_mounted)
            QProcess::execute(QStringLiteral("umount"), {m_folder.path()});
    }
    bool mounted() const { return m_mounted; }
    QString filePath(const QString& name) const { return m_folder.filePath(name); }

private:
    TempHome m_folder;
    bool m_mounted = false;
};

} // namespace

class tst_ResultFileWriter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void dateInsideAndInTheName_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("dateText");
        QTest::addColumn<QString>("datePart");
        // The short date of each locale is in its comment.
        QTest::newRow("en_AU") << "en_AU" << "13/12/26" << "131226";          // 13/12/26
        QTest::newRow("en_US") << "en_US" << "12/13/26" << "121326";          // 12/13/26
        QTest::newRow("de_DE") << "de_DE" << "13.12.26" << "131226";          // 13.12.26
        QTest::newRow("C") << "C" << "13 Dec 2026" << "13122026";             // no separator: the numbers
        QTest::newRow("ar_EG") << "ar_EG" << "13/12/2026" << "13122026";      // Arabic-Indic digits, RLM marks
        QTest::newRow("fa_IR") << "fa_IR" << "2026/12/13" << "20261213";      // Persian digits
        QTest::newRow("bn_BD") << "bn_BD" << "13/12/26" << "131226";          // Bengali digits
        QTest::newRow("my_MM") << "my_MM" << "13-12-26" << "131226";          // Burmese digits
        QTest::newRow("hu_HU") << "hu_HU" << "2026. 12. 13." << "20261213";   // blanks after the dots
        QTest::newRow("ko_KR") << "ko_KR" << "26. 12. 13." << "261213";       // blanks after the dots
        QTest::newRow("bg_BG") << "bg_BG" << "2026-12-13" << "20261213";      // 13.12.26 г.: Cyrillic
    }

    void dateInsideAndInTheName()
    {
        QFETCH(QString, locale);
        QFETCH(QString, dateText);
        QFETCH(QString, datePart);
        const ScopedLocale pinned{QLocale(locale)};
        QCOMPARE(ResultFileWriter::fileDateText(TestDay), dateText);
        QCOMPARE(ResultFileWriter::datePart(TestDay), datePart);
        const ResultFileWriter writer(QStringLiteral("/home/user"), QStringLiteral("result"), TestDay);
        QCOMPARE(writer.path(), QStringLiteral("/home/user/result%1.txt").arg(datePart));
        QCOMPARE(writer.dateText(), dateText);
        // Latin-1 holds the whole line: nothing comes out as a question mark.
        QCOMPARE(ResultFileWriter::fileBytes({QStringLiteral("Tested on ") + writer.dateText()}),
                 QByteArray("Tested on ") + dateText.toLatin1() + "\r\n");
        QVERIFY(!ResultFileWriter::fileBytes({writer.dateText()}).contains('?'));
    }

    void datePartOfAText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("part");
        QTest::newRow("slashes") << "5/12/2026" << "5122026";
        QTest::newRow("dots") << "13.12.26" << "131226";
        QTest::newRow("dashes") << "2026-12-13" << "20261213";
        QTest::newRow("slash wins over dots") << "13/12/26." << "131226";
        QTest::newRow("more pieces keep three") << "1-2-3-4" << "123";
        QTest::newRow("letters and blanks go") << "13.12.26 \u0433." << "131226";
        QTest::newRow("direction marks go") << "13\u200f/12\u200f/2026" << "13122026";
        QTest::newRow("no separator") << "13 Dec 2026" << "";
        QTest::newRow("two pieces") << "12/2026" << "";
        QTest::newRow("a piece without digits") << "13-Dec-2026" << "";
    }

    void datePartOfAText()
    {
        QFETCH(QString, text);
        QFETCH(QString, part);
        const std::optional<QString> made = ResultFileWriter::datePartOf(text);
        QCOMPARE(made.value_or(QString()), part);
        QCOMPARE(made.has_value(), !part.isEmpty());
    }

    // Short dates without padding give two days the same digits: 11 Jan and 1 Nov 2026
    // are 11/1/26 and 1/11/26 in en_AU. A later day never replaces an earlier day's file,
    // whichever of the three files it is; a second file of the same day still replaces
    // the first.
    void noDayReplacesAnotherDaysFile_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("firstWords");
        for (const char* locale : {"C", "en_AU", "en_US", "ar_EG", "bn_BD", "fa_IR", "ko_KR", "de_DE"}) {
            QTest::addRow("%s, test", locale) << locale << "result" << "Tested on ";
            QTest::addRow("%s, practice", locale) << locale << "prac_result" << "Practice test on ";
            QTest::addRow("%s, rule set", locale) << locale << "result-current-" << "Tested on ";
        }
    }

    void noDayReplacesAnotherDaysFile()
    {
        QFETCH(QString, locale);
        QFETCH(QString, stem);
        QFETCH(QString, firstWords);
        const ScopedLocale pinned{QLocale(locale)};
        TempHome home;
        const auto writeDay = [&](const QDate& day) {
            const ResultFileWriter writer(home.path(), stem, day);
            const QString path = writer.path();
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                return QString();
            file.write(ResultFileWriter::fileBytes({firstWords + writer.dateText(), QStringLiteral("body")}));
            return path;
        };

        // Every day of five years, in order: each keeps a file of its own.
        const QDate first(2026, 1, 1);
        const QDate last(2030, 12, 31);
        QHash<QString, QDate> writtenBy;
        for (QDate day = first; day <= last; day = day.addDays(1)) {
            const QString path = writeDay(day);
            QVERIFY2(!path.isEmpty(), qPrintable(day.toString(Qt::ISODate)));
            QVERIFY2(!writtenBy.contains(path),
                     qPrintable(QStringLiteral("%1 replaced the file of %2: %3")
                                    .arg(day.toString(Qt::ISODate), writtenBy.value(path).toString(Qt::ISODate), path)));
            writtenBy.insert(path, day);
        }
        QCOMPARE(QDir(home.path()).entryList(QDir::Files).size(), int(first.daysTo(last)) + 1);

        // The same day again replaces its own file, under either name.
        for (const QDate& day : {QDate(2026, 1, 11), QDate(2026, 11, 1)}) {
            const QString again = writeDay(day);
            QCOMPARE(writtenBy.value(again), day);
        }
        // Where no other day's file stands in the way, the name is the one described.
        TempHome fresh;
        const QDate day(2026, 11, 1);
        QCOMPARE(ResultFileWriter(fresh.path(), stem, day).path(),
                 QDir(fresh.path()).filePath(stem + ResultFileWriter::datePart(day) + QStringLiteral(".txt")));
    }

    void linesAreLatin1WithCrLf()
    {
        QCOMPARE(ResultFileWriter::fileBytes({QStringLiteral("a"), QString(), QStringLiteral("13.d\u00e9c.26")}),
                 QByteArray("a\r\n\r\n13.d\xe9" "c.26\r\n"));
    }

    void sameDayReplacesTheFileWhole()
    {
        TempHome home;
        const ResultFileWriter writer(home.path(), QStringLiteral("result"), TestDay);
        QVERIFY(writer.write({QStringLiteral("first test, a longer text than the second")}, *realFileSaver()).saved);
        const FileSaveOutcome second = writer.write({QStringLiteral("second")}, *realFileSaver());
        QVERIFY(second.saved);
        QVERIFY(second.reason.isEmpty());
        QCOMPARE(contentOf(writer.path()), QByteArray("second\r\n"));
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("result131226.txt")});
    }

    void fullDiskKeepsTheEarlierFile_data()
    {
        QTest::addColumn<qint64>("room");
        QTest::newRow("no room at all") << qint64(0);
        QTest::newRow("room for half") << qint64(10);
        QTest::newRow("one byte short") << qint64(22);
    }

    void fullDiskKeepsTheEarlierFile()
    {
        QFETCH(qint64, room);
        TempHome home;
        const QString path = home.write(QStringLiteral("result131226.txt"), "the earlier test\r\n");
        FakeDisk disk;
        disk.freeBytes = room;
        const QByteArray bytes = "twenty-two bytes here\r\n"; // 23 bytes
        const FileSaveOutcome outcome = ResultFileWriter::saveWhole(path, bytes, disk);
        QVERIFY(!outcome.saved);
        QVERIFY(outcome.diskFull);
        QCOMPARE(outcome.reason, QStringLiteral("the disk is full"));
        QCOMPARE(disk.commits, 0);
        QCOMPARE(contentOf(path), QByteArray("the earlier test\r\n"));
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList{QStringLiteral("result131226.txt")});
        QCOMPARE(disk.freeBytes, room); // the cut copy was taken away again

        disk.freeBytes = bytes.size();
        QVERIFY(ResultFileWriter::saveWhole(path, bytes, disk).saved);
        QCOMPARE(contentOf(path), bytes);
    }

    void failingStepLeavesTheEarlierFile_data()
    {
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("reason");
        QTest::newRow("open") << int(FakeDisk::Step::Open) << "Permission denied";
        QTest::newRow("write") << int(FakeDisk::Step::Write) << "Input/output error";
        QTest::newRow("flush") << int(FakeDisk::Step::Flush) << "Input/output error";
        QTest::newRow("size") << int(FakeDisk::Step::Size) << "Input/output error";
        QTest::newRow("rename") << int(FakeDisk::Step::Commit) << "Read-only file system";
    }

    void failingStepLeavesTheEarlierFile()
    {
        QFETCH(int, step);
        QFETCH(QString, reason);
        TempHome home;
        const QString path = home.write(QStringLiteral("prac_result131226.txt"), "earlier\r\n");
        FakeDisk disk;
        disk.failingStep = FakeDisk::Step(step);
        const FileSaveOutcome outcome = ResultFileWriter::saveWhole(path, "later\r\n", disk);
        QVERIFY(!outcome.saved);
        QVERIFY(!outcome.diskFull);
        QCOMPARE(outcome.reason, reason);
        QCOMPARE(contentOf(path), QByteArray("earlier\r\n"));
    }

    void missingFolderIsNoFullDisk()
    {
        TempHome home;
        const QString path = home.filePath(QStringLiteral("missing folder/result131226.txt"));
        const FileSaveOutcome outcome = ResultFileWriter::saveWhole(path, "whole\r\n", *realFileSaver());
        QVERIFY(!outcome.saved);
        QVERIFY(!outcome.diskFull);
        QVERIFY(!outcome.reason.isEmpty());
        QVERIFY(!QFile::exists(path));
    }

    // The real file system on a real disk that runs full (a tmpfs, where this runs as
    // root): the earlier test's file keeps its bytes and the full disk is named.
    void realFullDiskKeepsTheEarlierFile()
    {
        SmallDisk disk;
        if (!disk.mounted())
            QSKIP("a small tmpfs can be mounted only as root");
        const QString path = disk.filePath(QStringLiteral("result131226.txt"));
        const QByteArray earlier = "Tested on 13/12/26\r\n";
        QVERIFY(ResultFileWriter::saveWhole(path, earlier, *realFileSaver()).saved);
        {
            QFile filler(disk.filePath(QStringLiteral("filler")));
            QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
            const QByteArray block(1024, 'x');
            while (filler.write(block) == block.size()) {
            }
        }
        const QByteArray later = QByteArray("Tested on 13/12/26\r\n").repeated(200);
        const FileSaveOutcome outcome = ResultFileWriter::saveWhole(path, later, *realFileSaver());
        QVERIFY(!outcome.saved);
        QVERIFY(outcome.diskFull);
        QCOMPARE(outcome.reason, QStringLiteral("the disk is full"));
        QCOMPARE(contentOf(path), earlier);
        const QStringList left = QDir(disk.filePath(QString())).entryList(QDir::Files);
        QCOMPARE(left, (QStringList{QStringLiteral("filler"), QStringLiteral("result131226.txt")}));
    }
};

TARVELO_CORE_TEST_MAIN(tst_ResultFileWriter)
#include "tst_resultfilewriter.moc"
