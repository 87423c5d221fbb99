/*
 * Checks that the practice window's size in twips follows the screen width, using a smaller share
 * above 12001 twips, and that twips become whole pixels.
 */
#include "practice/PracticeWindowSize.h"
#include "support/CoreTestMain.h"

class TestPracticeWindowSize : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sizeFollowsTheScreenWidth_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("expected");
        // Up to 12001 twips wide, the window takes 99% by 90%: 12001 × 0.99 = 11880.99 rounds to
        // 11881.
        QTest::newRow("800 px wide screen") << QSize(12000, 9000) << QSize(11880, 8100);
        QTest::newRow("12001 twips is still small") << QSize(12001, 9000) << QSize(11881, 8100);
        // From 12002 it takes 80% by 70%: 9601.6 rounds to 9602.
        QTest::newRow("12002 twips is large") << QSize(12002, 9000) << QSize(9602, 6300);
        QTest::newRow("1024 px wide screen") << QSize(15360, 11520) << QSize(12288, 8064);
    }

    void sizeFollowsTheScreenWidth()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, expected);
        QCOMPARE(practiceWindowSizeTwips(screen), expected);
    }

    void twipsBecomePixels()
    {
        // Expected pixels are twips over 15, rounded: 8064 / 15 = 537.6 gives 538.
        QCOMPARE(twipsToPixels(QSize(11880, 8100)), QSize(792, 540));
        QCOMPARE(twipsToPixels(QSize(12288, 8064)), QSize(819, 538));
    }
};

TARVELO_CORE_TEST_MAIN(TestPracticeWindowSize)
#include "tst_practicewindowsize.moc"
