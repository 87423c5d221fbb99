/*
 * Checks the real message box adapter from makeRealServices by letting each box open, reading or
 * measuring it from inside its own modal loop through whenModalAppears, then pressing a key so
 * that ask can return. showAndPress copies what the box shows into a SeenBox; showMeasureAndPress
 * copies button sizes, captions, font and colour into a ButtonLook, and presses Escape if the
 * chosen key left the box open. Data-driven slots then compare these records with the request:
 * which key gives which MsgAnswer, how titles and icons map, whether every caption has its own
 * access key, what a box answers when its window is deleted, and whether buttons keep one size
 * under the program style sheet. After each test, cleanup checks that no windows are left open.
 */
#include "shell/ProgramStyle.h"
#include "shell/RealServices.h"
#include "support/ModalWindows.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QSet>

#include <algorithm>

using namespace testsupport;

namespace {

/// What the real box looked like while it was open.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    QMessageBox::StandardButton escapeButton = QMessageBox::NoButton;
    QList<QMessageBox::StandardButton> buttons;
    // Stays false unless the callback ran, so a test can tell that a box really opened rather than
    // ask returning without showing one.
    bool found = false;
};

/// Shows `request` through the real adapter; once the box is open, records it and
/// presses `key` on it, as a user would.
MsgAnswer showAndPress(MessageBoxService& boxes, const MessageBoxRequest& request, int key, SeenBox& seen)
{
    whenModalAppears<QMessageBox>([&seen, key](QMessageBox* box) {
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        // defaultButton() and escapeButton() return button widgets; standardButton maps them back
        // to the enum so they compare directly with QMessageBox values.
        seen.defaultButton = box->standardButton(box->defaultButton());
        seen.escapeButton = box->standardButton(box->escapeButton());
        // Kept in the box's own order, which the platform style decides;
        // showsTitleTextIconAndButtons sorts this list before comparing it.
        for (QAbstractButton* button : box->buttons())
            seen.buttons << box->standardButton(button);
        // The key is pressed only after every field is read, because a closing key ends the box
        // and its loop, and that is what lets ask return.
        QTest::keyClick(box, Qt::Key(key));
    });
    // The callback is registered first because ask blocks inside the box's loop until the key
    // closes it.
    return boxes.ask(request);
}

/// What a box's buttons looked like, measured while it was open.
struct ButtonLook {
    QList<int> heights;
    QList<int> widths;
    QStringList captions;
    int fontPixels = 0;
    QString textColour;
};

/// Shows `request` over whatever window is active; once the box is open, measures its
/// buttons and presses `key` with `modifiers`. A key that leaves the box open is
/// followed by Escape, so the test fails instead of hanging.
MsgAnswer showMeasureAndPress(MessageBoxService& boxes, const MessageBoxRequest& request, int key,
                              Qt::KeyboardModifiers modifiers, ButtonLook& look, bool& keyClosedIt)
{
    // Reset before ask, so a box that never appears leaves it false and the caller's check fails.
    keyClosedIt = false;
    whenModalAppears<QMessageBox>([&](QMessageBox* box) {
        // Waiting until the box is exposed means the button geometry read below is the laid-out
        // size, not a default.
        QVERIFY(QTest::qWaitForWindowExposed(box));
        for (QAbstractButton* button : box->buttons()) {
            look.heights << button->height();
            look.widths << button->width();
            look.captions << button->text();
            // Overwritten on each pass, so fontPixels and textColour keep the last button's
            // values; the comparison across windows therefore assumes all buttons share one font
            // and colour.
            look.fontPixels = QFontInfo(button->font()).pixelSize();
            look.textColour = button->palette().color(QPalette::ButtonText).name();
        }
        // The QPointer turns null if the key deletes the box, so neither the wait nor the Escape
        // fallback touches a freed box.
        QPointer<QMessageBox> open = box;
        QTest::keyClick(box, Qt::Key(key), modifiers);
        // Waits up to 3000 ms for the box to be deleted or hidden; false means the key left it
        // open.
        keyClosedIt = QTest::qWaitFor([&] { return !open || !open->isVisible(); }, 3000);
        // Escape closes the box so that ask returns, and the test then fails on keyClosedIt
        // instead of hanging.
        if (!keyClosedIt && open)
            QTest::keyClick(open, Qt::Key_Escape);
    });
    return boxes.ask(request);
}

} // namespace

class TestRealMessageBoxes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    // Each row gives the buttons, an optional default, the key to press, the answer expected and
    // the escape button the box must report.
    void keysPressTheRightButtons_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<std::optional<MsgAnswer>>("defaultButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<MsgAnswer>("expected");
        QTest::addColumn<QMessageBox::StandardButton>("escapeButton");

        // none means the request names no default and the adapter picks one; for example, Enter on
        // AbortRetryIgnore answers Abort.
        const std::optional<MsgAnswer> none;
        // Escape never ends the program: in the error dialog it ignores the error.
        QTest::newRow("error dialog, Escape") << MsgButtons::AbortRetryIgnore << none << int(Qt::Key_Escape)
                                              << MsgAnswer::Ignore << QMessageBox::Ignore;
        QTest::newRow("error dialog, Enter presses the first button")
            << MsgButtons::AbortRetryIgnore << none << int(Qt::Key_Return) << MsgAnswer::Abort << QMessageBox::Ignore;
        // In Yes/No, Escape answers No and No is also the escape button, while Enter answers Yes.
        QTest::newRow("exit question, Escape") << MsgButtons::YesNo << none << int(Qt::Key_Escape) << MsgAnswer::No
                                               << QMessageBox::No;
        QTest::newRow("exit question, Enter") << MsgButtons::YesNo << none << int(Qt::Key_Return) << MsgAnswer::Yes
                                              << QMessageBox::No;
        QTest::newRow("ok cancel, Escape") << MsgButtons::OkCancel << none << int(Qt::Key_Escape)
                                           << MsgAnswer::Cancel << QMessageBox::Cancel;
        // An explicit default of No wins over the first button: Enter answers No, while Escape
        // still maps to Cancel.
        QTest::newRow("yes no cancel, default No, Enter")
            << MsgButtons::YesNoCancel << std::optional<MsgAnswer>(MsgAnswer::No) << int(Qt::Key_Return)
            << MsgAnswer::No << QMessageBox::Cancel;
        // A box with only OK answers Ok even to Escape.
        QTest::newRow("ok, Escape") << MsgButtons::Ok << none << int(Qt::Key_Escape) << MsgAnswer::Ok
                                    << QMessageBox::Ok;
    }

    void keysPressTheRightButtons()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(std::optional<MsgAnswer>, defaultButton);
        QFETCH(int, key);
        QFETCH(MsgAnswer, expected);
        QFETCH(QMessageBox::StandardButton, escapeButton);

        // Each row builds fresh services, so no box or state carries over between rows.
        const Services services = makeRealServices();
        SeenBox seen;
        // The request fields are text, title, button set, icon and optional default.
        const MsgAnswer answer = showAndPress(*services.messageBoxes,
                                              {QStringLiteral("text"), QStringLiteral("Title"), buttons,
                                               MsgIcon::Critical, defaultButton},
                                              key, seen);
        QVERIFY(seen.found);
        QCOMPARE(answer, expected);
        // The escape button is compared as the box reports it, so rows that press Enter still
        // check what Escape would do.
        QCOMPARE(seen.escapeButton, escapeButton);
    }

    void showsTitleTextIconAndButtons_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QMessageBox::Icon>("shownIcon");
        // An empty title falls back to Tarvelo2, and MsgIcon::None shows no icon.
        QTest::newRow("no title of its own") << QString() << MsgIcon::None << "Tarvelo2" << QMessageBox::NoIcon;
        QTest::newRow("information") << "Information - x" << MsgIcon::Information << "Information - x"
                                     << QMessageBox::Information;
        QTest::newRow("question") << "Exit" << MsgIcon::Question << "Exit" << QMessageBox::Question;
        // Exclamation appears as the Warning icon; the other icons keep their names.
        QTest::newRow("exclamation") << "Warning - y" << MsgIcon::Exclamation << "Warning - y" << QMessageBox::Warning;
        QTest::newRow("critical") << "Error 5 in Main" << MsgIcon::Critical << "Error 5 in Main"
                                  << QMessageBox::Critical;
    }

    void showsTitleTextIconAndButtons()
    {
        QFETCH(QString, title);
        QFETCH(MsgIcon, icon);
        QFETCH(QString, shownTitle);
        QFETCH(QMessageBox::Icon, shownIcon);

        const Services services = makeRealServices();
        SeenBox seen;
        // Escape only closes the box here; this test checks what was shown, not the answer.
        showAndPress(*services.messageBoxes,
                     {joinLines({QStringLiteral("first line"), QStringLiteral("second line")}), title,
                      MsgButtons::AbortRetryIgnore, icon, std::nullopt},
                     Qt::Key_Escape, seen);
        QVERIFY(seen.found);
        QCOMPARE(seen.title, shownTitle);
        // CR LF between lines becomes one line break, not two.
        QCOMPARE(seen.text, QStringLiteral("first line\nsecond line"));
        QCOMPARE(seen.icon, shownIcon);
        // No default was asked for, so the first button, Abort, is the default.
        QCOMPARE(seen.defaultButton, QMessageBox::Abort);
        // The platform's style decides the order on screen; the set is what the request asked for.
        std::sort(seen.buttons.begin(), seen.buttons.end());
        QCOMPARE(seen.buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Abort, QMessageBox::Retry,
                                                                    QMessageBox::Ignore}));
    }
    // The window a box stands over can be deleted while the box is open: a test window
    // that the clock ends goes once its own handlers have returned, which is inside the
    // box's loop. The box goes with its window, and the question gets its gentlest answer.
    void windowDeletedUnderAnOpenBox_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<MsgAnswer>("expected");
        QTest::newRow("Finish question") << MsgButtons::OkCancel << MsgAnswer::Cancel;
        QTest::newRow("warning") << MsgButtons::Ok << MsgAnswer::Ok;
    }

    void windowDeletedUnderAnOpenBox()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(MsgAnswer, expected);
        // A QPointer lets the test see, after ask returns, that the window really was deleted.
        QPointer<QWidget> window = new QWidget;
        window->setObjectName(QStringLiteral("FrmSampletest"));
        window->resize(400, 300);
        window->show();
        window->activateWindow();
        // The window must be active because the adapter parents the box to it, which the callback
        // checks.
        QVERIFY(QTest::qWaitForWindowActive(window));
        const Services services = makeRealServices();
        QPointer<QMessageBox> seen;
        whenModalAppears<QMessageBox>([&](QMessageBox* box) {
            seen = box;
            QCOMPARE(box->parentWidget(), window.data());
            // Deleted later, as the sample test discards its window: the delete runs in
            // the box's own loop.
            window->deleteLater();
        });
        const MsgAnswer answer = services.messageBoxes->ask(
            {QStringLiteral("Have you finish?"), QStringLiteral("Finish"), buttons, MsgIcon::Question, std::nullopt});
        // By the time ask returns, both the window and the box that stood over it are gone.
        QVERIFY(!window);
        QVERIFY(!seen);
        // The expected answers are Cancel for OK/Cancel and Ok for a single OK.
        QCOMPARE(answer, expected);
    }

    // Every button of every box has an access key of its own, which answers the box.
    void everyButtonHasAnAccessKey_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<int>("key");
        QTest::addColumn<MsgAnswer>("expected");
        // Each key is pressed with Alt (see the modifier passed below), so only an access key can
        // close the box.
        QTest::newRow("OK") << MsgButtons::Ok << int(Qt::Key_O) << MsgAnswer::Ok;
        QTest::newRow("OK and Cancel: Cancel") << MsgButtons::OkCancel << int(Qt::Key_C) << MsgAnswer::Cancel;
        QTest::newRow("OK and Cancel: OK") << MsgButtons::OkCancel << int(Qt::Key_O) << MsgAnswer::Ok;
        QTest::newRow("Yes, No and Cancel: Cancel") << MsgButtons::YesNoCancel << int(Qt::Key_C) << MsgAnswer::Cancel;
        QTest::newRow("Yes and No: No") << MsgButtons::YesNo << int(Qt::Key_N) << MsgAnswer::No;
        QTest::newRow("error dialog: Retry") << MsgButtons::AbortRetryIgnore << int(Qt::Key_R) << MsgAnswer::Retry;
        QTest::newRow("error dialog: Ignore") << MsgButtons::AbortRetryIgnore << int(Qt::Key_I) << MsgAnswer::Ignore;
    }

    void everyButtonHasAnAccessKey()
    {
        QFETCH(MsgButtons, buttons);
        QFETCH(int, key);
        QFETCH(MsgAnswer, expected);
        const Services services = makeRealServices();
        ButtonLook look;
        bool keyClosedIt = false;
        const MsgAnswer answer = showMeasureAndPress(*services.messageBoxes,
                                                     {QStringLiteral("text"), QStringLiteral("Title"), buttons,
                                                      MsgIcon::Exclamation, std::nullopt},
                                                     key, Qt::AltModifier, look, keyClosedIt);
        QVERIFY(!look.captions.isEmpty());
        QSet<int> keys;
        for (const QString& caption : look.captions) {
            // QKeySequence::mnemonic takes the &-marked letter from a caption; an empty result
            // means that button has no access key.
            const QKeySequence mnemonic = QKeySequence::mnemonic(caption);
            QVERIFY2(!mnemonic.isEmpty(), qPrintable(caption));
            keys.insert(mnemonic[0].toCombined());
        }
        // The set is as large as the caption list only if no two buttons share an access key.
        QCOMPARE(keys.size(), look.captions.size());
        // keyClosedIt is checked before the answer, because if the key did nothing, the Escape
        // fallback produced the answer.
        QVERIFY(keyClosedIt);
        QCOMPARE(answer, expected);
    }

    // The boxes take the program's look, and one button size, whatever window they stand
    // over: window rules that reach into a box standing over that window must not change it.
    void boxesLookTheSameOverEveryWindow()
    {
        // The style sheet is set for the whole application; Restore's destructor clears it even
        // when a failed QVERIFY returns early.
        const QString sheet = programStyleSheet();
        QVERIFY(!sheet.isEmpty());
        qApp->setStyleSheet(sheet);
        struct Restore {
            ~Restore() { qApp->setStyleSheet(QString()); }
        } restore;

        QList<ButtonLook> looks;
        QStringList parents;
        const QStringList names{QStringLiteral("frmMain"), QStringLiteral("FrmSampletest"), QStringLiteral("frmAns"),
                                QStringLiteral("frmAbout")};
        for (const QString& name : names) {
            // Names starting with frmA (frmAns, frmAbout) get a QDialog parent and the others a
            // plain QWidget, so rules aimed at either kind of window and at each name are
            // exercised.
            std::unique_ptr<QWidget> parent(name.startsWith(QLatin1String("frmA")) ? new QDialog : new QWidget);
            parent->setObjectName(name);
            parent->resize(400, 300);
            parent->show();
            parent->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(parent.get()));
            // Fresh services for each parent, so every box stands over the parent that is active
            // at that moment.
            const Services services = makeRealServices();
            ButtonLook look;
            bool keyClosedIt = false;
            showMeasureAndPress(*services.messageBoxes,
                                {QStringLiteral("Are sure you want to Exit NOW?"), QStringLiteral("Exit"),
                                 MsgButtons::YesNoCancel, MsgIcon::Question, std::nullopt},
                                Qt::Key_Escape, Qt::NoModifier, look, keyClosedIt);
            QVERIFY(keyClosedIt);
            // Yes/No/Cancel must give exactly three buttons to measure.
            QCOMPARE(look.heights.size(), 3);
            looks << look;
            parents << name;
            // Hidden so the next parent can become active; the unique_ptr deletes it at the end of
            // the pass.
            parent->hide();
        }
        // Each later look is compared with the first (frmMain), and the message names the pair
        // that differs.
        for (int i = 1; i < looks.size(); ++i) {
            const QString over = parents.at(i) + QStringLiteral(" against ") + parents.first();
            QVERIFY2(looks.at(i).heights == looks.first().heights, qPrintable(over));
            QVERIFY2(looks.at(i).widths == looks.first().widths, qPrintable(over));
            QVERIFY2(looks.at(i).fontPixels == looks.first().fontPixels, qPrintable(over));
            QVERIFY2(looks.at(i).textColour == looks.first().textColour, qPrintable(over));
        }
        // Logs the common button height for reference; it is not checked.
        qInfo("message box buttons: %d px high over every window", looks.first().heights.first());
    }
};

TARVELO_TEST_MAIN(TestRealMessageBoxes)
#include "tst_realmessageboxes.moc"
