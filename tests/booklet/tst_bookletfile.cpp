/*
 * Checks BookletFile's static helpers against real files in a temporary home. inspect sorts
 * whatever sits at the booklet's path by kind and length, removeDamaged deletes only a short
 * regular file, and downloadAddress takes the configured address or falls back to the official
 * one. Each test builds its case from a row table, then compares one call with the expected
 * result.
 */
#include "booklet/BookletFile.h"
#include "support/CoreTestMain.h"
#include "support/TempHome.h"

#include <QDir>
#include <QFile>

using namespace testsupport;
using State = BookletFile::State;

// Registers State as a metatype so QTest columns and QFETCH can carry it.
Q_DECLARE_METATYPE(BookletFile::State)

class tst_BookletFile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void inspect_data();
    void inspect();
    void removeDamagedNeverTouchesAFolder();
    void downloadAddress_data();
    void downloadAddress();
};

// The rows put the length boundary between 4946148 and 4946149 bytes: one byte below is Damaged,
// and that length or more is Whole. An empty file is Damaged, not Missing.
void tst_BookletFile::inspect_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<State>("expected");

    QTest::newRow("nothing") << QStringLiteral("none") << qint64(0) << State::Missing;
    QTest::newRow("empty file") << QStringLiteral("file") << qint64(0) << State::Damaged;
    QTest::newRow("one byte short") << QStringLiteral("file") << qint64(4946148) << State::Damaged;
    QTest::newRow("exactly whole") << QStringLiteral("file") << qint64(4946149) << State::Whole;
    QTest::newRow("longer") << QStringLiteral("file") << qint64(6000000) << State::Whole;
    // Anything at the path that is not a regular file is NotAFile, including a link to a folder
    // and a link whose target is gone. A link reaching a file is judged by its target's length.
    QTest::newRow("folder") << QStringLiteral("folder") << qint64(0) << State::NotAFile;
    QTest::newRow("link to a folder") << QStringLiteral("link to folder") << qint64(0) << State::NotAFile;
    QTest::newRow("link to a whole file") << QStringLiteral("link to file") << qint64(4946149) << State::Whole;
    QTest::newRow("link to nothing") << QStringLiteral("dangling link") << qint64(0) << State::NotAFile;
}

void tst_BookletFile::inspect()
{
    QFETCH(QString, what);
    QFETCH(qint64, size);
    QFETCH(State, expected);

    TempHome home;
    const QString path = BookletFile::bookletPath(home.path());
    // Confirms that bookletPath only joins the home folder with the fixed file name.
    QCOMPARE(path, home.path() + QStringLiteral("/Australian_Citizenship_2009.pdf"));
    // "what" picks what is created at the booklet's path. For "none" nothing is created, and size
    // is used only when a file is written.
    if (what == QLatin1String("file")) {
        home.write(BookletFile::FileName, QByteArray(size, 'x'));
    } else if (what == QLatin1String("folder")) {
        QVERIFY(QDir(home.path()).mkdir(BookletFile::FileName));
    } else if (what == QLatin1String("link to folder")) {
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("elsewhere")));
        QVERIFY(QFile::link(home.filePath(QStringLiteral("elsewhere")), path));
    } else if (what == QLatin1String("link to file")) {
        const QString real = home.write(QStringLiteral("real.pdf"), QByteArray(size, 'x'));
        QVERIFY(QFile::link(real, path));
    } else if (what == QLatin1String("dangling link")) {
        QVERIFY(QFile::link(home.filePath(QStringLiteral("gone.pdf")), path));
    }
    QCOMPARE(BookletFile::inspect(path), expected);
}

void tst_BookletFile::removeDamagedNeverTouchesAFolder()
{
    TempHome home;
    const QString path = BookletFile::bookletPath(home.path());
    QVERIFY(QDir(home.path()).mkpath(BookletFile::FileName + QStringLiteral("/inside")));
    // A folder at the path makes removeDamaged return false and keep the folder with its contents.
    QVERIFY(!BookletFile::removeDamaged(path));
    QVERIFY(QFileInfo(path + QStringLiteral("/inside")).isDir());

    TempHome other;
    const QString file = BookletFile::bookletPath(other.path());
    other.write(BookletFile::FileName, "short");
    // A five-byte file counts as damaged and is deleted.
    QVERIFY(BookletFile::removeDamaged(file));
    QVERIFY(!QFile::exists(file));
    QVERIFY(BookletFile::removeDamaged(file)); // already gone: nothing to do
}

void tst_BookletFile::downloadAddress_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("expected");
    const QString official = BookletFile::OfficialUrl;
    QTest::newRow("set") << QStringLiteral("http://127.0.0.1:8765/Australian_Citizenship_2009.pdf")
                         << QStringLiteral("http://127.0.0.1:8765/Australian_Citizenship_2009.pdf");
    // An empty setting, or one of only spaces, falls back to OfficialUrl. A non-blank setting is
    // used unchanged.
    QTest::newRow("missing") << QString() << official;
    QTest::newRow("blank") << QStringLiteral("   ") << official;
}

void tst_BookletFile::downloadAddress()
{
    QFETCH(QString, setting);
    QFETCH(QString, expected);
    Settings settings;
    settings.pdfURL = setting;
    QCOMPARE(BookletFile::downloadAddress(settings), expected);
    // downloadUrl must parse to the same address that downloadAddress returns.
    QCOMPARE(BookletFile::downloadUrl(settings), QUrl(expected));
    // The publisher's address: a plain HTTP address with the booklet's path on its server.
    const QUrl official(BookletFile::OfficialUrl);
    QCOMPARE(official.scheme(), QStringLiteral("http"));
    QCOMPARE(official.path(), QStringLiteral("/__data/assets/pdf_file/0014/213260/Australian_Citizenship_2009.pdf"));
}

TARVELO_CORE_TEST_MAIN(tst_BookletFile)
#include "tst_bookletfile.moc"
