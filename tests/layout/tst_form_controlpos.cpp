#include "layout/Form_Control.h"
#include "layout/Form_ControlPos.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QWidget>

#include <memory>

using namespace testsupport;

namespace {

/// A window laid out by hand, as a window that uses Form_ControlPos is: a title across
/// the top, a centred button, a close button kept at the bottom right, and a picture
/// that scales with its font.
struct LaidOutWindow {
    LaidOutWindow()
    {
        window.setObjectName(QStringLiteral("laidOutWindow"));
        window.resize(400, 300);
        title = new QLabel(QStringLiteral("Question"), &window);
        title->setGeometry(10, 10, 380, 30);
        QFont titleFont = title->font();
        titleFont.setPointSizeF(12);
        title->setFont(titleFont);
        centred = new QPushButton(QStringLiteral("&Next"), &window);
        centred->setGeometry(150, 120, 100, 30);
        corner = new QPushButton(QStringLiteral("E&xit"), &window);
        corner->setGeometry(300, 250, 90, 40);
        scaled = new QLabel(QStringLiteral("Answer"), &window);
        scaled->setGeometry(20, 60, 160, 40);
        QFont scaledFont = scaled->font();
        scaledFont.setPointSizeF(10);
        scaled->setFont(scaledFont);

        layout.Init(&window);
        layout.Add(title, PosMode::Unchanged, PosMode::Unchanged, PosMode::FollowEdge, PosMode::Unchanged, true);
        layout.Add(centred, PosMode::HalfChange, PosMode::HalfChange);
        layout.Add(corner, PosMode::FollowEdge, PosMode::FollowEdge);
        layout.AddProportional(scaled);
    }

    QWidget window;
    QLabel* title = nullptr;
    QPushButton* centred = nullptr;
    QPushButton* corner = nullptr;
    QLabel* scaled = nullptr;
    Form_ControlPos layout;
};

} // namespace

class TestFormControlPos : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    void followsTheWindowAndComesBackExactly()
    {
        LaidOutWindow w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QCOMPARE(w.layout.layout().count(), std::size_t(4));

        w.window.resize(603, 451);
        QCOMPARE(w.title->geometry(), QRect(10, 10, 583, 30));
        QCOMPARE(w.title->font().pointSizeF(), 12.0); // its height stays, so its font stays
        QCOMPARE(w.centred->geometry(), QRect(252, 196, 100, 30)); // 203 / 2 = 101.5 -> 102; 151 / 2 -> 76
        QCOMPARE(w.corner->geometry(), QRect(503, 401, 90, 40));
        // 20 * 1.5075 = 30.15, 60 * 1.5033 = 90.2, 160 * 1.5075 = 241.2, 40 * 1.5033 = 60.13
        QCOMPARE(w.scaled->geometry(), QRect(30, 90, 241, 60));
        QCOMPARE(w.scaled->font().pointSizeF(), 15.0); // 10 * 451 / 300 = 15.03, to a tenth

        w.window.resize(257, 199);
        w.window.resize(400, 300);
        QCOMPARE(w.title->geometry(), QRect(10, 10, 380, 30));
        QCOMPARE(w.centred->geometry(), QRect(150, 120, 100, 30));
        QCOMPARE(w.corner->geometry(), QRect(300, 250, 90, 40));
        QCOMPARE(w.scaled->geometry(), QRect(20, 60, 160, 40));
        QCOMPARE(w.scaled->font().pointSizeF(), 10.0);
        w.window.hide();
    }

    // The base is the size the window had at Init, even when it is first shown larger,
    // which is how a window that sets its size from the screen gets its controls placed.
    void aWindowShownLargerThanItsDesignIsLaidOutOnShow()
    {
        LaidOutWindow w;
        w.window.resize(800, 600);
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        QCOMPARE(w.window.size(), QSize(800, 600));
        QCOMPARE(w.corner->geometry(), QRect(700, 550, 90, 40));
        QCOMPARE(w.scaled->geometry(), QRect(40, 120, 320, 80));
        QCOMPARE(w.scaled->font().pointSizeF(), 20.0);
        w.window.hide();
    }

    void aWindowStateChangeIsRememberedAndLaysOut()
    {
        LaidOutWindow w;
        w.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w.window));
        // A control moved by hand is put back at its place by the next state change.
        w.corner->move(0, 0);
        w.window.setWindowState(Qt::WindowMinimized);
        QCOMPARE(w.layout.layout().windowState(), LayoutWindowState::Minimised);
        QCOMPARE(w.corner->pos(), QPoint(w.window.width() - 100, w.window.height() - 50));
        w.corner->move(0, 0);
        w.window.setWindowState(Qt::WindowNoState);
        QCOMPARE(w.layout.layout().windowState(), LayoutWindowState::Normal);
        QCOMPARE(w.corner->pos(), QPoint(w.window.width() - 100, w.window.height() - 50));
        w.window.hide();
    }

    void initAgainStartsAnEmptyListAndAddBeforeInitIsIgnored()
    {
        QWidget window;
        window.resize(200, 100);
        auto* label = new QLabel(&window);
        label->setGeometry(10, 10, 50, 20);
        Form_ControlPos layout;
        QCOMPARE(layout.Add(label, 1, 1, 1, 1, true), 0);
        QCOMPARE(layout.layout().count(), std::size_t(0));
        QCOMPARE(layout.Init(&window), 0);
        QCOMPARE(layout.AddProportional(label), 0);
        QCOMPARE(layout.layout().count(), std::size_t(1));
        QCOMPARE(layout.Init(&window), 0);
        QCOMPARE(layout.layout().count(), std::size_t(0));
        window.show();
        window.resize(400, 200);
        QCOMPARE(label->geometry(), QRect(10, 10, 50, 20));
        window.hide();
    }

    // A window that goes away before its layout, or a control that goes away before its
    // window, must not take the program with it.
    void survivesControlsAndWindowsGoingAway()
    {
        auto window = std::make_unique<QWidget>();
        window->resize(200, 100);
        auto* gone = new QLabel(window.get());
        gone->setGeometry(10, 10, 50, 20);
        auto* stays = new QLabel(window.get());
        stays->setGeometry(10, 40, 50, 20);
        Form_ControlPos layout;
        layout.Init(window.get());
        layout.AddProportional(gone);
        layout.AddProportional(stays);
        delete gone;
        window->show();
        window->resize(400, 200);
        QCOMPARE(stays->geometry(), QRect(20, 80, 100, 40));
        window.reset();
        QCOMPARE(layout.Init(nullptr), 0);
    }

    // The program's style sheet (set on the application) gives fonts when a control is
    // polished, which is after the window added it: the size that follows the window must
    // be the one the style sheet gives, not the default one.
    void scalesTheFontTheProgramStyleSheetGives()
    {
        qApp->setStyleSheet(QStringLiteral("#styled { font-size: 12pt; color: #1b1b1b; background: #ffffff; }"));
        const auto restore = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        QWidget window;
        window.resize(200, 100);
        auto* label = new QLabel(QStringLiteral("Styled"), &window);
        label->setObjectName(QStringLiteral("styled"));
        label->setGeometry(10, 10, 80, 20);
        Form_ControlPos layout;
        layout.Init(&window);
        layout.AddProportional(label);
        QCOMPARE(layout.layout().record(0).saved.fontSize, std::optional<double>(12.0));

        window.resize(300, 150);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label->font().pointSizeF(), 18.0);
        window.resize(200, 100);
        QCOMPARE(label->font().pointSizeF(), 12.0);
        window.hide();
    }

    void aControlRefusesWhatItCannotTake()
    {
        QWidget window;
        auto* label = new QLabel(&window);
        label->setGeometry(10, 10, 50, 20);
        QFont font = label->font();
        font.setPointSizeF(9);
        label->setFont(font);
        Form_Control record(label);

        QVERIFY(!record.setValue(LayoutProperty::Width, -1));
        QVERIFY(!record.setValue(LayoutProperty::Height, -0.6));
        QVERIFY(!record.setValue(LayoutProperty::FontSize, 0));
        QCOMPARE(label->geometry(), QRect(10, 10, 50, 20));
        QCOMPARE(label->font().pointSizeF(), 9.0);

        QVERIFY(record.setValue(LayoutProperty::Left, -4.5)); // to the left of the window is allowed
        QVERIFY(record.setValue(LayoutProperty::Width, 0.4));
        QCOMPARE(label->geometry(), QRect(-4, 10, 0, 20));
        QVERIFY(record.setValue(LayoutProperty::FontSize, 13.333));
        QCOMPARE(label->font().pointSizeF(), 13.3);

        // A font given in pixels has no point size to save.
        QFont pixels = label->font();
        pixels.setPixelSize(14);
        label->setFont(pixels);
        QVERIFY(!record.value(LayoutProperty::FontSize));
    }
};

TARVELO_TEST_MAIN(TestFormControlPos)
#include "tst_form_controlpos.moc"
