/*
 * Tests the help file reader without a window: opening a file, reading its title, start page,
 * contents, pages and search, parsing its system record, checking the container's structure, and
 * reading objects in a child process whose byte stream is then parsed back. Damage is applied to a
 * copy of the sample at positions that layoutOf finds by reading the sample's own headers, so each
 * corruption hits its named field whatever pages the sample holds. After every refused file, the
 * test opens the sound sample again, showing that the program is still running.
 */
#include "CompiledHelp.h"
#include "help/HelpContainerCheck.h"
#include "help/HelpFile.h"
#include "help/HelpObjectReader.h"
#include "support/CoreTestMain.h"
#include "support/ScopedFilePermissions.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <functional>
#include <map>

using namespace testsupport;

namespace {

// The sample help file built with the program, used as the known good input.
const QString SampleHelp = QStringLiteral(TARVELO_SAMPLE_HOME "/tarvelo2.chm");

// The whole sample as bytes; empty when it cannot be read, which the tests check before damaging
// it.
QByteArray sampleBytes()
{
    QFile file(SampleHelp);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Where the fields of the sample file lie, found by reading its headers, so the damage
// below hits the field it names even when the sample's pages change.
struct SampleLayout {
    qsizetype directory = 0;   // ITSP header
    qsizetype firstChunk = 0;  // first PMGL or PMGI chunk
    qsizetype controlData = 0; // LZXC settings
    qsizetype resetTable = 0;
    qsizetype resetSection = 0; // the section number of the reset table's directory entry
};

quint64 encodedInt(const QByteArray& bytes, qsizetype& pos)
{
    // Reads groups of 7 bits, most significant first, where a set top bit means more bytes follow;
    // pos is left just past the last byte read. For example, bytes 0x81 0x05 give (1 << 7) | 5 =
    // 133. At the end of the data it stops and returns what it has.
    quint64 value = 0;
    while (pos < bytes.size()) {
        const uchar byte = uchar(bytes.at(pos++));
        value = (value << 7) | (byte & 0x7f);
        if (byte < 0x80)
            break;
    }
    return value;
}

// Offset in the file of the object whose directory entry ends with `name`, and where
// that entry's section number is.
qsizetype objectOffset(const QByteArray& bytes, const QByteArray& name, qsizetype* sectionAt = nullptr)
{
    // The first occurrence of the name anywhere in the file is taken as its directory entry.
    qsizetype pos = bytes.indexOf(name);
    if (pos < 0)
        return -1;
    pos += name.size();
    // The section number comes straight after the name, so its position is noted before it is
    // skipped.
    if (sectionAt)
        *sectionAt = pos;
    encodedInt(bytes, pos); // section
    const quint64 offset = encodedInt(bytes, pos);
    // The entry's offset is relative; the 64-bit little-endian value at 0x58 in the file is added
    // to make it a file offset.
    return qsizetype(qFromLittleEndian<quint64>(bytes.constData() + 0x58) + offset);
}

SampleLayout layoutOf(const QByteArray& bytes)
{
    SampleLayout layout;
    // The directory's position is the 64-bit little-endian value at 0x48 in the file.
    layout.directory = qsizetype(qFromLittleEndian<quint64>(bytes.constData() + 0x48));
    layout.firstChunk = layout.directory + 0x54;
    // -1 when the name is not found; the tests check the offsets are positive before writing
    // through them.
    layout.controlData = objectOffset(bytes, "MSCompressed/ControlData");
    layout.resetTable = objectOffset(bytes, "InstanceData/ResetTable", &layout.resetSection);
    return layout;
}

void put32(QByteArray& bytes, qsizetype at, quint32 value)
{
    // Overwrites 4 bytes in place, little-endian; at must leave room for them inside bytes.
    qToLittleEndian(value, bytes.data() + at);
}

void put64(QByteArray& bytes, qsizetype at, quint64 value)
{
    // Overwrites 8 bytes in place, little-endian; at must leave room for them inside bytes.
    qToLittleEndian(value, bytes.data() + at);
}

QByteArray systemEntry(quint16 code, const QByteArray& data)
{
    // A system record entry: a 16-bit code and a 16-bit length, both little-endian, then the data;
    // the length is cut to 16 bits.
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
        // open reports a failure kind and, only on success, a file.
        const HelpFile::OpenResult opened = HelpFile::open(SampleHelp);
        QCOMPARE(opened.failure, HelpOpenFailure::None);
        QVERIFY(opened.file);
        const HelpFile& help = *opened.file;
        QCOMPARE(help.title(), QStringLiteral("Tarvelo2 Help"));
        QCOMPARE(help.startPage().path, QStringLiteral("welcome.html"));
        // The sample's contents hold 17 entries.
        QCOMPARE(help.contents().entryCount, 17);
        // entries[1] is Studying, and its second child is the entry for the sample test.
        QCOMPARE(help.contents().entries.at(1).children.at(1).name, QStringLiteral("The sample test"));
        QCOMPARE(help.pageTitle(QStringLiteral("keyboard.html")), QStringLiteral("Keyboard keys"));

        const auto page = help.read(QStringLiteral("sampletest.html"));
        QVERIFY(page);
        QVERIFY(page->contains("15 right answers out of 20"));
        // The pictures and the style sheet are in the file too.
        QVERIFY(help.read(QStringLiteral("images/tarvelo-logo.png")).value_or(QByteArray()).startsWith("\x89PNG"));
        QVERIFY(help.read(QStringLiteral("help.css")).value_or(QByteArray()).contains("body"));
        // A path climbing out of the file reads nothing, as does a page the file lacks.
        QVERIFY(!help.read(QStringLiteral("../tarvelo2.chm")));
        QVERIFY(!help.read(QStringLiteral("nothing.html")));
    }

    // Once its directory needs two listing chunks, chmcmd's header names the second as the
    // first; the file still opens whole: its title, its contents and its welcome page (all
    // in the chunk the header leaves out) and every one of its pages.
    void largeHelpFromChmcmdOpensWhole()
    {
        // The welcome page comes first, so compileHelp makes it the default topic.
        QList<QPair<QString, QByteArray>> files{
            {QStringLiteral("welcome.html"),
             "<html><head><title>Welcome</title></head><body><h1>Welcome</h1></body></html>"}};
        QByteArray contents = "<html><body><ul>";
        for (int i = 0; i < 250; ++i) {
            // Names are zero-padded, so 7 becomes page007.html, matching the arg() form used to
            // read them back.
            const QByteArray name = "page" + QByteArray::number(i).rightJustified(3, '0') + ".html";
            files.append({QString::fromLatin1(name), "<html><head><title>Page " + QByteArray::number(i) +
                                                         "</title></head><body><p>Text of page " +
                                                         QByteArray::number(i) + ".</p></body></html>"});
            contents += "<li><object type=\"text/sitemap\"><param name=\"Name\" value=\"Page " +
                        QByteArray::number(i) + "\"><param name=\"Local\" value=\"" + name + "\"></object>";
        }
        contents += "</ul></body></html>";
        TempHome folder;
        folder.write(QStringLiteral("contents.hhc"), contents);
        // The extra option line names the contents file written just above.
        const QString path = compileHelp(folder, files, QStringLiteral("large"), "Contents file=contents.hhc\r\n");
        QVERIFY2(!path.isEmpty(), "chmcmd (package fp-utils) is needed to build the test's help file");

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The structural check passes the file as chmcmd wrote it.
        QCOMPARE(findHelpContainerFault(bytes), QString());
        const HelpFile::OpenResult opened = HelpFile::open(path);
        QCOMPARE(opened.failure, HelpOpenFailure::None);
        QVERIFY(opened.file);
        const HelpFile& help = *opened.file;
        QCOMPARE(help.title(), QStringLiteral("Test Help"));
        QCOMPARE(help.startPage().path, QStringLiteral("welcome.html"));
        QCOMPARE(help.contents().entryCount, 250);
        QVERIFY(help.read(QStringLiteral("welcome.html")).value_or(QByteArray()).contains("Welcome"));
        for (int i = 0; i < 250; ++i) {
            const QString page = QStringLiteral("page%1.html").arg(i, 3, 10, QLatin1Char('0'));
            QVERIFY2(help.read(page).value_or(QByteArray()).contains("Text of page " + QByteArray::number(i) + "."),
                     qPrintable(page));
        }
        // Every object of the file is listed, the special ones at the start of the chain too.
        const std::optional<HelpObjects> objects = readHelpObjectsIsolated(withTrueListingChain(bytes));
        QVERIFY(objects);
        QVERIFY(objects->paths.contains(QStringLiteral("/#SYSTEM")));
        QVERIFY(objects->paths.contains(QStringLiteral("/contents.hhc")));
    }

    void searchFindsPagesWithAllTheWords()
    {
        const HelpFile::OpenResult opened = HelpFile::open(SampleHelp);
        QVERIFY(opened.file);
        // Mixed case still finds the page, so matching ignores case.
        QList<HelpSearchHit> hits = opened.file->search(QStringLiteral("Screen READER"));
        QVERIFY(!hits.isEmpty());
        QCOMPARE(hits.first().page, QStringLiteral("screenreader.html"));
        QCOMPARE(hits.first().title, QStringLiteral("Using a screen reader"));
        QVERIFY(hits.first().excerpt.contains(QStringLiteral("screen reader"), Qt::CaseInsensitive));

        // One unusual word matches exactly one page; adding a word that no page holds leaves none,
        // so every word must match; blank input finds nothing.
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
        // Four opening bytes come before the entries; codes 0, 2 and 3 fill the contents file,
        // default topic and title, while code 9 is passed over.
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
        // Claims 0xffff bytes when only five are left.
        cut += QByteArray("\x03\x00\xff\xff" "short", 9);
        system = parseSystemRecord(cut);
        QCOMPARE(system.contentsFile, QStringLiteral("a.hhc"));
        QVERIFY(system.title.isEmpty());
        // A record shorter than its four opening bytes yields nothing.
        QVERIFY(parseSystemRecord(QByteArray("\x01", 1)).contentsFile.isEmpty());
    }

    void damagedContainersAreRefusedAndTheProgramGoesOn_data()
    {
        QTest::addColumn<QString>("damage");
        // One wrong byte where it was first seen to kill the program, then each header and
        // table that chmlib trusts, then files cut short.
        for (const char* damage :
             {"one byte in the reset table's name", "reset table in a section that does not exist", "compression window of zero",
              "no windows per reset", "reset interval of one byte", "reset table frames of zero bytes",
              "reset table with endless frames", "reset table frame past the content", "reset table frames out of order",
              "compressed length past the content", "directory chunks of zero bytes", "directory chunks of 4 GB",
              "index root past the last chunk", "listing chunk that follows itself", "listing chunk with free space past its end",
              "directory past the end of the file", "content offset past the end of the file", "file header of a newer version",
              "cut in the directory", "cut in the content", "cut by one byte"})
            QTest::newRow(damage) << QString::fromLatin1(damage);
    }

    void damagedContainersAreRefusedAndTheProgramGoesOn()
    {
        QFETCH(QString, damage);
        const QByteArray good = sampleBytes();
        QVERIFY(!good.isEmpty());
        // Positions are read from the good bytes and then written into the copy.
        const SampleLayout at = layoutOf(good);
        QVERIFY(at.controlData > 0 && at.resetTable > 0 && at.resetSection > 0);
        QByteArray bad = good;
        // Start of the reset table's frame list: the table's offset plus the 32-bit value 12 bytes
        // into the table.
        const qsizetype table = at.resetTable + qsizetype(qFromLittleEndian<quint32>(good.constData() + at.resetTable + 12));
        // Each lambda changes bad in place through its capture; put32 and put64 write
        // little-endian over the named field.
        const std::map<QString, std::function<void()>> corruptions{
            // The byte first seen to kill the program: the '/' in the reset table's name
            // in the directory, wherever the file's other names put it.
            {"one byte in the reset table's name", [&] {
                 const qsizetype slash = good.indexOf("}/InstanceData/ResetTable") + 1;
                 bad[slash] = char(bad.at(slash) ^ 0x02);
             }},
            {"reset table in a section that does not exist", [&] { bad[at.resetSection] = 5; }},
            {"compression window of zero", [&] { put32(bad, at.controlData + 0x10, 0); }},
            {"no windows per reset", [&] { put32(bad, at.controlData + 0x14, 0); }},
            {"reset interval of one byte", [&] { put32(bad, at.controlData + 0x08, 1); put32(bad, at.controlData + 0x0c, 1); }},
            {"reset table frames of zero bytes", [&] { put64(bad, at.resetTable + 0x20, 0); }},
            {"reset table with endless frames", [&] { put32(bad, at.resetTable + 4, 0xffffffffu); }},
            {"reset table frame past the content", [&] { put64(bad, table, 0x7fffffffffffULL); }},
            {"reset table frames out of order",
             [&] { put32(bad, at.resetTable + 4, 2); put64(bad, table + 8, 0); put64(bad, table, 100); }},
            {"compressed length past the content", [&] { put64(bad, at.resetTable + 0x18, 0x10000000ULL); }},
            {"directory chunks of zero bytes", [&] { put32(bad, at.directory + 0x10, 0); }},
            {"directory chunks of 4 GB", [&] { put32(bad, at.directory + 0x10, 0xffffffffu); }},
            {"index root past the last chunk", [&] { put32(bad, at.directory + 0x1c, 77); }},
            {"listing chunk that follows itself", [&] { put32(bad, at.firstChunk + 0x10, 0); }},
            {"listing chunk with free space past its end", [&] { put32(bad, at.firstChunk + 4, 0x7fffffff); }},
            {"directory past the end of the file", [&] { put64(bad, 0x48, quint64(good.size()) + 10); }},
            {"content offset past the end of the file", [&] { put64(bad, 0x58, 0xffffffffffffULL); }},
            {"file header of a newer version", [&] { put32(bad, 4, 4); }},
            {"cut in the directory", [&] { bad.truncate(at.firstChunk + 100); }},
            {"cut in the content", [&] { bad.truncate(good.size() - 2000); }},
            {"cut by one byte", [&] { bad.chop(1); }},
        };
        // at throws for a name with no entry, so a row without a matching corruption cannot pass
        // silently.
        corruptions.at(damage)();
        // Catches a corruption that only rewrote the value already there.
        QVERIFY(bad != good);

        TempHome home;
        const QString path = home.write(QStringLiteral("tarvelo2.chm"), bad);
        const HelpFile::OpenResult opened = HelpFile::open(path);
        QVERIFY(!opened.file);
        // Every kind of damage must be reported as Damaged, never as another failure.
        QCOMPARE(opened.failure, HelpOpenFailure::Damaged);
        // The program is still here, and a sound file opens as before.
        QVERIFY(HelpFile::open(SampleHelp).file);
    }

    void theContainerCheckPassesTheSampleAndNamesFaults()
    {
        const QByteArray good = sampleBytes();
        QCOMPARE(findHelpContainerFault(good), QString());
        QByteArray bad = good;
        // Points the reset table's entry at section 2; the fault text has to name that section.
        bad[layoutOf(good).resetSection] = 2;
        QVERIFY(findHelpContainerFault(bad).contains(QStringLiteral("section 2")));
        // A file holding only the signature is faulted too.
        QVERIFY(!findHelpContainerFault(QByteArray("ITSF")).isEmpty());
    }

    void objectsAreReadInAChildAndAStreamCutShortIsRefused()
    {
        const QByteArray good = sampleBytes();
        // Reads every object of the sample in a separate process, returning their paths and data.
        const std::optional<HelpObjects> objects = readHelpObjectsIsolated(good);
        QVERIFY(objects);
        QVERIFY(objects->paths.contains(QStringLiteral("/welcome.html")));
        QVERIFY(objects->data.value(QStringLiteral("/welcome.html")).contains("Welcome to Tarvelo2"));
        // Bytes chmlib cannot open end the child with a failure, not the program.
        QVERIFY(!readHelpObjectsIsolated(QByteArray("ITSF") + QByteArray(200, '\xff')));

        // The stream the child writes, as the program reads it back.
        const HelpObjectLimits limits;
        QByteArray stream;
        // Runs the child's writer in this process; the callback appends each block and returns
        // true.
        QVERIFY(streamHelpObjects(QFile::encodeName(SampleHelp).constData(), limits, [&](const void* data, std::size_t size) {
            stream.append(static_cast<const char*>(data), qsizetype(size));
            return true;
        }));
        QVERIFY(parseHelpObjectStream(stream, limits));
        // A child that died part way leaves no end mark; one cut anywhere is refused whole.
        for (const qsizetype cut : {qsizetype(0), qsizetype(1), qsizetype(5), stream.size() / 2, stream.size() - 1})
            QVERIFY2(!parseHelpObjectStream(stream.left(cut), limits), qPrintable(QString::number(cut)));
        // A stray byte after the end mark is refused as well.
        QVERIFY(!parseHelpObjectStream(stream + 'E', limits));
        // An object longer than the limit, or longer than what follows, is refused.
        HelpObjectLimits small = limits;
        // A 16-byte limit is below the size of the sample's objects, so the whole stream is
        // refused.
        small.maxObjectBytes = 16;
        QVERIFY(!parseHelpObjectStream(stream, small));
        QByteArray lying("O\x05\x00\x00\x00/a.ht\x01\xff\xff\xff\xff\x00\x00\x00\x00E", 20);
        QVERIFY(!parseHelpObjectStream(lying, limits));
    }

    void filesThatCannotBeShownSayWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("failure");
        QTest::newRow("missing") << "missing" << int(HelpOpenFailure::Missing);
        // A folder at the path counts as damaged, not missing.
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
        // Holds the permission setup for the rest of the test when the unreadable case needs it.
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
            // Skipped where permissions do not bind the user running the test, since the file
            // would then stay readable.
            if (!permissionsApply->applies())
                QSKIP("file permissions cannot be made to apply to this user here");
            home.write(QStringLiteral("tarvelo2.chm"), good);
            // Removes every permission bit from the file.
            QFile::setPermissions(path, QFileDevice::Permissions());
        }
        const HelpFile::OpenResult opened = HelpFile::open(path);
        QVERIFY(!opened.file);
        QCOMPARE(int(opened.failure), failure);
        // Each failure has a message box title and a text that names the path.
        QVERIFY(helpFailureTitle(opened.failure).startsWith(QStringLiteral("Error - Help file")));
        QVERIFY(helpFailureText(opened.failure, path).contains(path));
    }
};

TARVELO_CORE_TEST_MAIN(TestHelpFile)
#include "tst_helpfile.moc"
