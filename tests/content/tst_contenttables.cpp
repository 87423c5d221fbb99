#include "content/ContentTables.h"
#include "content/HomeFolder.h"
#include "support/CoreTestMain.h"

#include <QtTest>

/// The rules every window reads the content tables by.
class tst_ContentTables : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void thirdOption_data()
    {
        QTest::addColumn<QString>("answer3");
        QTest::addColumn<bool>("shown");
        QTest::newRow("N/A") << "N/A" << false;
        QTest::newRow("n/a") << "n/a" << false;
        QTest::newRow("N/a is an answer") << "N/a" << true;
        QTest::newRow("n/A is an answer") << "n/A" << true;
        QTest::newRow("blanks around") << " N/A" << true;
        QTest::newRow("a real answer") << "Canberra" << true;
    }

    void thirdOption()
    {
        QFETCH(QString, answer3);
        QFETCH(bool, shown);
        QuestionRecord question;
        question.Answer3 = answer3;
        QCOMPARE(question.hasThirdOption(), shown);
    }

    void rangesAndAudioRows()
    {
        ContentTables tables;
        QCOMPARE(tables.lastQuestionIndex(), -1); // nothing loaded: only the spare entry
        QVERIFY(!tables.hasAudioRow(0));

        tables.Questions = QVector<QuestionRecord>(11); // ten questions and the spare entry
        tables.PartStart4 = 7;
        tables.AudioIndex = QVector<AudioIndexRecord>(11);
        QCOMPARE(tables.lastQuestionIndex(), 9);
        QCOMPARE(tables.lastTestableIndex(), 6);
        QVERIFY(tables.hasAudioRow(0));
        QVERIFY(tables.hasAudioRow(9));
        QVERIFY(!tables.hasAudioRow(10)); // the spare row holds no files
        QVERIFY(!tables.hasAudioRow(-1));
    }

    void homeFolderPaths()
    {
        const HomeFolder home(QStringLiteral("/srv/home"));
        QCOMPARE(home.wave(QStringLiteral("q1.wav")), QStringLiteral("/srv/home/Audio/q1.wav"));
        QCOMPARE(home.answerSound(true), QStringLiteral("/srv/home/Audio/chimes.wav"));
        QCOMPARE(home.answerSound(false), QStringLiteral("/srv/home/Audio/chord.wav"));
        QCOMPARE(home.answerPicture(true), QStringLiteral("/srv/home/greentick1.gif"));
        QCOMPARE(home.answerPicture(false), QStringLiteral("/srv/home/redcross1.gif"));
        QCOMPARE(home.booklet(), QStringLiteral("/srv/home/Australian_Citizenship_2009.pdf"));
        QCOMPARE(home.installer(), QStringLiteral("/srv/home/AdbeRdr812_en_US.exe"));
        QCOMPARE(home.helpFile(), QStringLiteral("/srv/home/tarvelo2.chm"));
    }
};

TARVELO_CORE_TEST_MAIN(tst_ContentTables)
#include "tst_contenttables.moc"
