/*
 * Tests how raw key values become text and how a key lookup is answered from a fake desktop.
 * valuesBecomeText feeds typed byte arrays through keyValueText: type 1 reads as text, type 4 as
 * an unsigned little-endian 32-bit number, and type 3 gives no value.
 * lookUpFindsTheFirstToolOnPath checks that the lookup answers the tool-path value with a path
 * from the programs on the fake PATH, and answers nothing for another root, key or value name.
 */
#include "shell/SystemInfoLookup.h"
#include "support/CoreTestMain.h"
#include "support/FakeServices.h"

using namespace testsupport;

class TestSystemInfoLookup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void valuesBecomeText_data()
    {
        QTest::addColumn<uint>("type");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("text"); // "<none>": no value
        // A trailing zero byte is dropped; without one the bytes are taken whole.
        QTest::newRow("string with its zero byte") << 1u << QByteArray("/usr/bin/hardinfo\0", 18) << "/usr/bin/hardinfo";
        QTest::newRow("string without one") << 1u << QByteArray("C:\\x") << "C:\\x";
        QTest::newRow("empty string") << 1u << QByteArray("\0", 1) << "";
        QTest::newRow("number 5") << 4u << QByteArray("\x05\x00\x00\x00", 4) << "5";
        QTest::newRow("number 0") << 4u << QByteArray("\x00\x00\x00\x00", 4) << "0";
        // With one hex digit per byte the next two read as 0x12 (18) and 0x1 (1).
        QTest::newRow("bytes under 16 keep two digits") << 4u << QByteArray("\x02\x01\x00\x00", 4) << "258";
        QTest::newRow("a zero byte inside") << 4u << QByteArray("\x00\x01\x00\x00", 4) << "256";
        // Little-endian: bytes 78 56 34 12 read as 0x12345678 = 305419896.
        QTest::newRow("all four bytes") << 4u << QByteArray("\x78\x56\x34\x12", 4) << "305419896";
        // 0x80000000 = 2147483648 shows the value is read as unsigned.
        QTest::newRow("top bit set is not negative") << 4u << QByteArray("\x00\x00\x00\x80", 4) << "2147483648";
        QTest::newRow("largest") << 4u << QByteArray("\xff\xff\xff\xff", 4) << "4294967295";
        // Type 3 is neither text nor number, so no value results.
        QTest::newRow("other type") << 3u << QByteArray("\x01\x02", 2) << "<none>";
    }

    void valuesBecomeText()
    {
        QFETCH(uint, type);
        QFETCH(QByteArray, data);
        QFETCH(QString, text);
        const std::optional<QString> value = keyValueText(RawKeyValue{type, data});
        // The sentinel stands for an absent result, since the empty string is a real value in the
        // empty-string row.
        if (text == QLatin1String("<none>")) {
            QVERIFY(!value);
            return;
        }
        QVERIFY(value);
        QCOMPARE(*value, text);
    }

    void lookUpFindsTheFirstToolOnPath()
    {
        FakeDesktop desktop;
        const auto root = SystemInfoKeys::HKEY_LOCAL_MACHINE;
        // With nothing on the fake PATH the lookup finds no value.
        QVERIFY(!lookUpKey(desktop, root, SystemInfoKeys::MsInfoKey, SystemInfoKeys::MsInfoPathValue));

        desktop.programsOnPath.insert(QStringLiteral("lshw-gtk"), QStringLiteral("/usr/bin/lshw-gtk"));
        desktop.programsOnPath.insert(QStringLiteral("hardinfo"), QStringLiteral("/usr/bin/hardinfo"));
        // With both tools present, the expected path is hardinfo's, though lshw-gtk was added
        // first.
        const auto found = lookUpKey(desktop, root, SystemInfoKeys::MsInfoKey, SystemInfoKeys::MsInfoPathValue);
        QVERIFY(found);
        // The found value converts to text, so it is read back through keyValueText like a string
        // value.
        QCOMPARE(keyValueText(*found), std::optional<QString>(QStringLiteral("/usr/bin/hardinfo")));

        // Other roots, keys and value names are not there.
        QVERIFY(!lookUpKey(desktop, 0x80000001u, SystemInfoKeys::MsInfoKey, SystemInfoKeys::MsInfoPathValue));
        QVERIFY(!lookUpKey(desktop, root, QStringLiteral("SOFTWARE\\Other"), SystemInfoKeys::MsInfoPathValue));
        QVERIFY(!lookUpKey(desktop, root, SystemInfoKeys::MsInfoKey, QStringLiteral("VERSION")));
    }
};

TARVELO_CORE_TEST_MAIN(TestSystemInfoLookup)
#include "tst_systeminfolookup.moc"
