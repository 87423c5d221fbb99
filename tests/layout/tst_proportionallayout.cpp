/*
 * Tests for ProportionalLayout and the free helpers it is built on: half-to-even rounding, the
 * change between the base and the current client size, the four follow modes, and pixel and
 * point-size snapping. PlainControl stands in for a widget as a LayoutRecord whose values live in
 * a map and whose every setValue is logged, so a test can check what the layout wrote, in which
 * order, and what it ended up with. Each layout test first calls start with a base size and state,
 * then adds records with one mode per edge plus a font flag, then calls resized and reads back the
 * values and the returned count of passes.
 */
#include "layout/ProportionalLayout.h"
#include "support/CoreTestMain.h"

#include <QList>
#include <QObject>
#include <QPair>

#include <map>

namespace {

/// A control as plain numbers: it has the values it was given, logs every write, and
/// refuses a negative width or height the way a real control does.
class PlainControl : public LayoutRecord {
public:
    // Passing std::nullopt as fontSize leaves FontSize out of the map, so value returns nothing
    // and setValue refuses it, as for a control that has no font.
    PlainControl(double left, double top, double width, double height, std::optional<double> fontSize = 10.0)
    {
        values[LayoutProperty::Left] = left;
        values[LayoutProperty::Top] = top;
        values[LayoutProperty::Width] = width;
        values[LayoutProperty::Height] = height;
        if (fontSize)
            values[LayoutProperty::FontSize] = *fontSize;
    }

    // Any property missing from the map reads as std::nullopt rather than as zero.
    std::optional<double> value(LayoutProperty property) const override
    {
        const auto found = values.find(property);
        if (found == values.end())
            return std::nullopt;
        return found->second;
    }

    // The write is logged before any check, so refused writes still show up in writes; a refused
    // write leaves the stored value as it was.
    bool setValue(LayoutProperty property, double value) override
    {
        writes.append({property, value});
        if (!values.count(property))
            return false;
        if ((property == LayoutProperty::Width || property == LayoutProperty::Height) && value < 0)
            return false;
        values[property] = value;
        return true;
    }

    // Uses std::map::at, so reading a property the control never had throws std::out_of_range
    // instead of making up a value.
    double at(LayoutProperty property) const { return values.at(property); }

    // Current values: only the properties given to the constructor are present.
    std::map<LayoutProperty, double> values;
    // Every setValue call in order, including refused ones.
    QList<QPair<LayoutProperty, double>> writes;
};

// The geometry a control had when it was added, used as the expected result after resizing back.
struct Geometry {
    double left, top, width, height;
};

/// Adds a control to the layout and hands back a pointer that stays valid (the layout owns it).
PlainControl* addControl(ProportionalLayout& layout, PlainControl* control, int moveLeft, int moveTop, int moveWidth,
                         int moveHeight, bool moveFontSize)
{
    // The record is wrapped here, so a test passes a plain new and keeps the raw pointer to
    // inspect the control after the layout takes ownership.
    layout.add(std::unique_ptr<LayoutRecord>(control), moveLeft, moveTop, moveWidth, moveHeight, moveFontSize);
    return control;
}

} // namespace

// Registers LayoutProperty with QMetaType so the test framework can hold it in a QVariant.
Q_DECLARE_METATYPE(LayoutProperty)

class TestProportionalLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:

    // Exact halves go to the even neighbour on both sides of zero, values just off a half round
    // normally, and NaN gives 0.
    void roundsHalvesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("rounded");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("3.5") << 3.5 << 4;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("-2.5") << -2.5 << -2;
        QTest::newRow("2.4999") << 2.4999 << 2;
        QTest::newRow("2.5001") << 2.5001 << 3;
        QTest::newRow("-7.6") << -7.6 << -8;
        QTest::newRow("not a number") << std::nan("") << 0;
    }

    void roundsHalvesToEven()
    {
        QFETCH(double, value);
        QFETCH(int, rounded);
        QCOMPARE(roundHalfEven(value), rounded);
    }

    // The half-change is taken from the already rounded change, so a client width that
    // grows by 2.5 first becomes a change of 2 and then a half-change of 1.
    void computesTheChangeOfTheClientSize_data()
    {
        // Base is 400 x 300 in every row. dW and dH are the rounded changes, hW and hH the halves
        // of those rounded changes, and rW and rH the ratios of the unrounded sizes: for 402.5 x
        // 301.5, 402.5 / 400 = 1.00625 and 301.5 - 300 = 1.5 rounds to 2, then 2 / 2 = 1. For 405,
        // the change is 5 and 5 / 2 = 2.5 goes to 2. For 399, -1 / 2 = -0.5 goes to 0.
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("dW");
        QTest::addColumn<int>("hW");
        QTest::addColumn<int>("dH");
        QTest::addColumn<int>("hH");
        QTest::addColumn<double>("rW");
        QTest::addColumn<double>("rH");

        QTest::newRow("same size") << 400.0 << 300.0 << 0 << 0 << 0 << 0 << 1.0 << 1.0;
        QTest::newRow("wider by 3") << 403.0 << 300.0 << 3 << 2 << 0 << 0 << 1.0075 << 1.0;
        QTest::newRow("wider by 5") << 405.0 << 300.0 << 5 << 2 << 0 << 0 << 1.0125 << 1.0;
        QTest::newRow("wider by 7") << 407.0 << 300.0 << 7 << 4 << 0 << 0 << 1.0175 << 1.0;
        QTest::newRow("narrower by 1") << 399.0 << 300.0 << -1 << 0 << 0 << 0 << 0.9975 << 1.0;
        QTest::newRow("narrower by 3") << 397.0 << 300.0 << -3 << -2 << 0 << 0 << 0.9925 << 1.0;
        QTest::newRow("fraction rounded first") << 402.5 << 301.5 << 2 << 1 << 2 << 1 << 1.00625 << 1.005;
        QTest::newRow("minimised") << 0.0 << 0.0 << -400 << -200 << -300 << -150 << 0.0 << 0.0;
    }

    void computesTheChangeOfTheClientSize()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        const WindowChange change = windowChange(400, 300, width, height);
        QTEST(change.dW, "dW");
        QTEST(change.hW, "hW");
        QTEST(change.dH, "dH");
        QTEST(change.hH, "hH");
        QTEST(change.rW, "rW");
        QTEST(change.rH, "rH");
    }

    // A base of zero gives a ratio of 0 rather than a division by zero, while the changes still
    // count: 640 - 0 = 640, and 480 / 2 = 240.
    void aZeroBaseSizeGivesARatioOfZero()
    {
        const WindowChange change = windowChange(0, 0, 640, 480);
        QCOMPARE(change.rW, 0.0);
        QCOMPARE(change.rH, 0.0);
        QCOMPARE(change.dW, 640);
        QCOMPARE(change.hH, 240);
    }

    // Mode 0 and any mode outside 1 to 3 give no value at all, which the layout treats as leaving
    // the property alone.
    void eachModeFollowsTheWindowItsOwnWay_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("written");
        QTest::addColumn<double>("result");
        // Saved value 40; change 30, ratio 1.25, half-change 15.
        QTest::newRow("0 unchanged") << 0 << false << 0.0;
        QTest::newRow("1 full change") << 1 << true << 70.0;
        QTest::newRow("2 ratio") << 2 << true << 50.0;
        QTest::newRow("3 half change") << 3 << true << 55.0;
        QTest::newRow("4 unknown") << 4 << false << 0.0;
        QTest::newRow("-1 unknown") << -1 << false << 0.0;
    }

    void eachModeFollowsTheWindowItsOwnWay()
    {
        QFETCH(int, mode);
        QFETCH(bool, written);
        QFETCH(double, result);
        const std::optional<double> next = followWindow(mode, 40, 30, 1.25, 15);
        QCOMPARE(next.has_value(), written);
        if (written)
            QCOMPARE(*next, result);
    }

    // snapToPixel rounds half to even (22.5 to 22, 23.5 to 24, -0.4 to 0), and snapToPointSize
    // keeps one decimal: 13.333 gives 13.3, 8.25 gives 8.2 and 8.36 gives 8.4.
    void snapsToPixelsAndPointSizes()
    {
        QCOMPARE(snapToPixel(22.5), 22);
        QCOMPARE(snapToPixel(23.5), 24);
        QCOMPARE(snapToPixel(-0.4), 0);
        QCOMPARE(snapToPointSize(10.0 * 1.3333333), 13.3);
        QCOMPARE(snapToPointSize(8.25), 8.2);
        QCOMPARE(snapToPointSize(8.36), 8.4);
    }

    // From 400 x 300 to 500 x 600: dW = 100, hW = 50, rH = 2. Left follows the edge, 10 + 100 =
    // 110. Top is left alone, so it is not written. Width takes half the change, 100 + 50 = 150.
    // Height scales, 30 * 2 = 60. The font follows the height's ratio, 9 * 2 = 18. Writes come in
    // that fixed order.
    void writesInOrderAndOnlyWhatFollowsTheWindow()
    {
        ProportionalLayout layout;
        layout.start(400, 300, LayoutWindowState::Normal);
        PlainControl* control = addControl(layout, new PlainControl(10, 20, 100, 30, 9.0), PosMode::FollowEdge,
                                           PosMode::Unchanged, PosMode::HalfChange, PosMode::Scale, true);
        PlainControl* still = addControl(layout, new PlainControl(1, 2, 3, 4), 0, 0, 0, 0, true);

        // A Normal to Normal resize runs one pass.
        QCOMPARE(layout.resized(500, 600, LayoutWindowState::Normal), 1);

        const QList<QPair<LayoutProperty, double>> expected{{LayoutProperty::Left, 110.0},
                                                            {LayoutProperty::Width, 150.0},
                                                            {LayoutProperty::Height, 60.0},
                                                            {LayoutProperty::FontSize, 18.0}};
        QCOMPARE(control->writes, expected);
        // Mode 0 everywhere and a height that stays put: the font does not follow either.
        QVERIFY(still->writes.isEmpty());
    }

    // The base of 401 x 299 makes every ratio fractional. Each resize works from the values saved
    // at add rather than from the last result, so after any sequence of sizes, going back to the
    // base gives a change of 0 and a ratio of 1 and restores every value exactly.
    void resizingBackRestoresTheAddedGeometryExactly()
    {
        ProportionalLayout layout;
        layout.start(401, 299, LayoutWindowState::Normal);
        const QList<Geometry> originals{{7, 13, 101, 23}, {250, 11, 140, 33}, {33, 270, 333, 21}, {0, 0, 401, 299}};
        QList<PlainControl*> controls;
        controls.append(addControl(layout, new PlainControl(7, 13, 101, 23, 8.25), 2, 2, 2, 2, true));
        controls.append(addControl(layout, new PlainControl(250, 11, 140, 33, 10.0), 1, 0, 0, 3, false));
        controls.append(addControl(layout, new PlainControl(33, 270, 333, 21, 12.0), 3, 1, 1, 0, true));
        controls.append(addControl(layout, new PlainControl(0, 0, 401, 299, 11.0), 0, 0, 1, 1, true));

        // Odd sizes, fractional ratios and a shrink, to give the rounding every chance to pile up.
        for (const auto& [width, height] : QList<QPair<double, double>>{{997, 713}, {523, 421}, {333, 257}, {1921, 1079}})
            layout.resized(width, height, LayoutWindowState::Normal);
        layout.resized(401, 299, LayoutWindowState::Normal);

        for (int i = 0; i < controls.size(); ++i) {
            QCOMPARE(controls[i]->at(LayoutProperty::Left), originals[i].left);
            QCOMPARE(controls[i]->at(LayoutProperty::Top), originals[i].top);
            QCOMPARE(controls[i]->at(LayoutProperty::Width), originals[i].width);
            QCOMPARE(controls[i]->at(LayoutProperty::Height), originals[i].height);
        }
        // Only the two controls whose font follows are checked; their fonts return to the saved
        // 8.25 and 12.0 as well.
        QCOMPARE(controls[0]->at(LayoutProperty::FontSize), 8.25);
        QCOMPARE(controls[2]->at(LayoutProperty::FontSize), 12.0);
    }

    // Base width 300 and left 100, with the left moving by the half-change. A change of 3 gives
    // 1.5, which goes to 2, and 5 gives 2.5, which also goes to 2. A change of 7 gives 3.5, which
    // goes to 4, -3 gives -1.5, which goes to -2, and 1 gives 0.5, which goes to 0.
    void aCentredControlMovesByHalfTheChangeRoundedToEven_data()
    {
        QTest::addColumn<int>("widthChange");
        QTest::addColumn<double>("left");
        QTest::newRow("3 moves 2") << 3 << 102.0;
        QTest::newRow("5 moves 2") << 5 << 102.0;
        QTest::newRow("7 moves 4") << 7 << 104.0;
        QTest::newRow("-3 moves -2") << -3 << 98.0;
        QTest::newRow("1 stays") << 1 << 100.0;
    }

    void aCentredControlMovesByHalfTheChangeRoundedToEven()
    {
        QFETCH(int, widthChange);
        ProportionalLayout layout;
        layout.start(300, 200, LayoutWindowState::Normal);
        PlainControl* centred = addControl(layout, new PlainControl(100, 50, 100, 20), PosMode::HalfChange,
                                           PosMode::Unchanged, PosMode::Unchanged, PosMode::Unchanged, false);
        layout.resized(300 + widthChange, 200, LayoutWindowState::Normal);
        QTEST(centred->at(LayoutProperty::Left), "left");
        // Width mode 0 leaves the width at its saved 100 whatever the left does.
        QCOMPARE(centred->at(LayoutProperty::Width), 100.0);
    }

    // Minimising gives a client size of 0: scaled controls shrink to nothing, a width
    // that would turn negative is refused and the rest still goes on. Restoring works
    // everything out again from the saved values, and twice, because the state is normal again.
    void minimiseAndRestore()
    {
        // At 0 x 0, dW = -400, dH = -300 and both ratios are 0. The scaled control gets 0 for
        // every value, font included (10 * 0). Stretched gets top 250 - 300 = -50. After gets left
        // 300 - 400 = -100.
        ProportionalLayout layout;
        layout.start(400, 300, LayoutWindowState::Normal);
        PlainControl* scaled = addControl(layout, new PlainControl(40, 30, 80, 60, 10.0), 2, 2, 2, 2, true);
        PlainControl* stretched = addControl(layout, new PlainControl(10, 250, 380, 40, 10.0), 0, 1, 1, 0, false);
        PlainControl* after = addControl(layout, new PlainControl(300, 10, 90, 20, 10.0), 1, 0, 0, 0, false);

        // Going into Minimised is a single pass, and the new state is remembered.
        QCOMPARE(layout.resized(0, 0, LayoutWindowState::Minimised), 1);
        QCOMPARE(layout.windowState(), LayoutWindowState::Minimised);
        QCOMPARE(scaled->at(LayoutProperty::Left), 0.0);
        QCOMPARE(scaled->at(LayoutProperty::Width), 0.0);
        QCOMPARE(scaled->at(LayoutProperty::Height), 0.0);
        QCOMPARE(scaled->at(LayoutProperty::FontSize), 0.0);
        QCOMPARE(stretched->at(LayoutProperty::Top), -50.0);
        // 380 - 400 would be negative: refused, the old width stays.
        QVERIFY(stretched->writes.contains({LayoutProperty::Width, -20.0}));
        QCOMPARE(stretched->at(LayoutProperty::Width), 380.0);
        QCOMPARE(after->at(LayoutProperty::Left), -100.0);

        scaled->writes.clear();
        // Leaving Minimised for Normal runs two passes, each writing the scaled control's five
        // properties, hence 2 * 5 writes.
        QCOMPARE(layout.resized(400, 300, LayoutWindowState::Normal), 2);
        QCOMPARE(layout.windowState(), LayoutWindowState::Normal);
        QCOMPARE(scaled->writes.size(), 2 * 5);
        QCOMPARE(scaled->at(LayoutProperty::Left), 40.0);
        QCOMPARE(scaled->at(LayoutProperty::Height), 60.0);
        QCOMPARE(scaled->at(LayoutProperty::FontSize), 10.0);
        QCOMPARE(stretched->at(LayoutProperty::Top), 250.0);
        QCOMPARE(stretched->at(LayoutProperty::Width), 380.0);
        QCOMPARE(after->at(LayoutProperty::Left), 300.0);

        // Maximising only remembers the new state: one pass.
        QCOMPARE(layout.resized(800, 600, LayoutWindowState::Maximised), 1);
        QCOMPARE(layout.windowState(), LayoutWindowState::Maximised);
    }

    // At 600 x 450 both ratios are 1.5: 40 to 60, 30 to 45, 120 to 180, 45 to 67.5 and font 9 to
    // 13.5. The record receives 67.5 as is, so snapping is left to the record. At 800 x 300 the
    // width ratio is 2 but the height ratio is 1, so the width becomes 240 and the font stays 9.
    void proportionalControlsScalePositionSizeAndFont()
    {
        ProportionalLayout layout;
        layout.start(400, 300, LayoutWindowState::Normal);
        PlainControl* control = addControl(layout, new PlainControl(40, 30, 120, 45, 9.0), 2, 2, 2, 2, true);
        layout.resized(600, 450, LayoutWindowState::Normal);
        QCOMPARE(control->at(LayoutProperty::Left), 60.0);
        QCOMPARE(control->at(LayoutProperty::Top), 45.0);
        QCOMPARE(control->at(LayoutProperty::Width), 180.0);
        QCOMPARE(control->at(LayoutProperty::Height), 67.5);
        QCOMPARE(control->at(LayoutProperty::FontSize), 13.5);

        // The font follows the height's ratio, not the width's.
        layout.resized(800, 300, LayoutWindowState::Normal);
        QCOMPARE(control->at(LayoutProperty::Width), 240.0);
        QCOMPARE(control->at(LayoutProperty::FontSize), 9.0);
    }

    // With height mode 0 the font is never written, even though the font flag is set and the
    // height ratio is 2; the top still scales, 30 * 2 = 60.
    void theFontStaysWhenTheHeightDoesNotFollow()
    {
        ProportionalLayout layout;
        layout.start(400, 300, LayoutWindowState::Normal);
        PlainControl* control = addControl(layout, new PlainControl(40, 30, 120, 45, 9.0), 2, 2, 2, 0, true);
        layout.resized(800, 600, LayoutWindowState::Normal);
        QCOMPARE(control->at(LayoutProperty::Top), 60.0);
        QCOMPARE(control->at(LayoutProperty::Height), 45.0);
        QCOMPARE(control->at(LayoutProperty::FontSize), 9.0);
        for (const auto& write : control->writes)
            QVERIFY(write.first != LayoutProperty::FontSize);
    }

    // A record with no font still has its geometry followed, and a later record is still laid out.
    // Next moves by the full change: 40 + 400 = 440 and 30 + 300 = 330.
    void aControlWithoutAValueKeepsTheRestGoing()
    {
        ProportionalLayout layout;
        layout.start(400, 300, LayoutWindowState::Normal);
        // A control without a font (a picture, a line): its geometry still follows.
        PlainControl* noFont = addControl(layout, new PlainControl(40, 30, 120, 45, std::nullopt), 2, 2, 2, 2, true);
        PlainControl* next = addControl(layout, new PlainControl(40, 30, 120, 45), 1, 1, 0, 0, false);
        layout.resized(800, 600, LayoutWindowState::Normal);
        QCOMPARE(noFont->at(LayoutProperty::Width), 240.0);
        QVERIFY(!noFont->value(LayoutProperty::FontSize));
        // saved holds the values read at add; a missing font is saved as missing, not as zero.
        QVERIFY(!noFont->saved.fontSize);
        QCOMPARE(next->at(LayoutProperty::Left), 440.0);
        QCOMPARE(next->at(LayoutProperty::Top), 330.0);
    }

    // The values are taken when the control is added, not when the window is resized.
    void savesTheValuesAtAdd()
    {
        // The left saved at add is 40. Changing the control to 5 afterwards does not change the
        // saved value, so a change of 10 gives 40 + 10 = 50.
        ProportionalLayout layout;
        layout.start(400, 300, LayoutWindowState::Normal);
        PlainControl* control = addControl(layout, new PlainControl(40, 30, 120, 45), 1, 0, 0, 0, false);
        control->values[LayoutProperty::Left] = 5;
        layout.resized(410, 300, LayoutWindowState::Normal);
        QCOMPARE(control->at(LayoutProperty::Left), 50.0);
    }

    // Before start, resized does nothing and returns 0, and add drops its record.
    void startingAgainForgetsTheControls()
    {
        ProportionalLayout layout;
        QCOMPARE(layout.resized(100, 100, LayoutWindowState::Normal), 0);
        layout.add(std::make_unique<PlainControl>(1, 2, 3, 4), 1, 1, 1, 1, false);
        QCOMPARE(layout.count(), std::size_t(0));

        // The base is rounded half to even: 400.5 becomes 400 and 299.5 becomes 300.
        layout.start(400.5, 299.5, LayoutWindowState::Maximised);
        QCOMPARE(layout.baseWidth(), 400);
        QCOMPARE(layout.baseHeight(), 300);
        PlainControl* first = addControl(layout, new PlainControl(1, 2, 3, 4), 1, 1, 1, 1, false);
        QCOMPARE(layout.count(), std::size_t(1));
        // record gives back the very object that was added, not a copy.
        QCOMPARE(&layout.record(0), first);

        // start again empties the list and replaces the remembered state.
        layout.start(200, 100, LayoutWindowState::Normal);
        QCOMPARE(layout.count(), std::size_t(0));
        QCOMPARE(layout.windowState(), LayoutWindowState::Normal);
    }
};

TARVELO_CORE_TEST_MAIN(TestProportionalLayout)
#include "tst_proportionallayout.moc"
