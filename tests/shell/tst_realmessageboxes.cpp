#include "shell/RealServices.h"
#include "support/TestMain.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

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
    bool found = false;
};

/// Shows `request` through the real adapter; once the box is open, records it and
/// presses `key` on it, as a user would.
MsgAnswer showAndPress(MessageBoxService& boxes, const MessageBoxRequest& request, int key, SeenBox& seen)
{
    QTimer::singleShot(0, [&seen, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // Nothing to press: leave the box to the test's failure below.
            return;
        }
        seen.found = true;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.defaultButton = box->standardButton(box->defaultButton());
        seen.escapeButton = box->standardButton(box->escapeButton());
        for (QAbstractButton* button : box->buttons())
            seen.buttons << box->standardButton(button);
        QTest::keyClick(box, Qt::Key(key));
    });
    return boxes.ask(request);
}

} // namespace

class TestRealMessageBoxes : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    void keysPressTheRightButtons_data()
    {
        QTest::addColumn<MsgButtons>("buttons");
        QTest::addColumn<std::optional<MsgAnswer>>("defaultButton");
        QTest::addColumn<int>("key");
        QTest::addColumn<MsgAnswer>("expected");
        QTest::addColumn<QMessageBox::StandardButton>("escapeButton");

        const std::optional<MsgAnswer> none;
        // Escape never ends the program: in the error dialog it ignores the error.
        QTest::newRow("error dialog, Escape") << MsgButtons::AbortRetryIgnore << none << int(Qt::Key_Escape)
                                              << MsgAnswer::Ignore << QMessageBox::Ignore;
        QTest::newRow("error dialog, Enter presses the first button")
            << MsgButtons::AbortRetryIgnore << none << int(Qt::Key_Return) << MsgAnswer::Abort << QMessageBox::Ignore;
        QTest::newRow("exit question, Escape") << MsgButtons::YesNo << none << int(Qt::Key_Escape) << MsgAnswer::No
                                               << QMessageBox::No;
        QTest::newRow("exit question, Enter") << MsgButtons::YesNo << none << int(Qt::Key_Return) << MsgAnswer::Yes
                                              << QMessageBox::No;
        QTest::newRow("ok cancel, Escape") << MsgButtons::OkCancel << none << int(Qt::Key_Escape)
                                           << MsgAnswer::Cancel << QMessageBox::Cancel;
        QTest::newRow("yes no cancel, default No, Enter")
            << MsgButtons::YesNoCancel << std::optional<MsgAnswer>(MsgAnswer::No) << int(Qt::Key_Return)
            << MsgAnswer::No << QMessageBox::Cancel;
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

        const Services services = makeRealServices();
        SeenBox seen;
        const MsgAnswer answer = showAndPress(*services.messageBoxes,
                                              {QStringLiteral("text"), QStringLiteral("Title"), buttons,
                                               MsgIcon::Critical, defaultButton},
                                              key, seen);
        QVERIFY(seen.found);
        QCOMPARE(answer, expected);
        QCOMPARE(seen.escapeButton, escapeButton);
    }

    void showsTitleTextIconAndButtons_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<MsgIcon>("icon");
        QTest::addColumn<QString>("shownTitle");
        QTest::addColumn<QMessageBox::Icon>("shownIcon");
        QTest::newRow("no title of its own") << QString() << MsgIcon::None << "Tarvelo2" << QMessageBox::NoIcon;
        QTest::newRow("information") << "Information - x" << MsgIcon::Information << "Information - x"
                                     << QMessageBox::Information;
        QTest::newRow("question") << "Exit" << MsgIcon::Question << "Exit" << QMessageBox::Question;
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
        showAndPress(*services.messageBoxes,
                     {joinLines({QStringLiteral("first line"), QStringLiteral("second line")}), title,
                      MsgButtons::AbortRetryIgnore, icon, std::nullopt},
                     Qt::Key_Escape, seen);
        QVERIFY(seen.found);
        QCOMPARE(seen.title, shownTitle);
        // CR LF between lines becomes one line break, not two.
        QCOMPARE(seen.text, QStringLiteral("first line\nsecond line"));
        QCOMPARE(seen.icon, shownIcon);
        QCOMPARE(seen.defaultButton, QMessageBox::Abort);
        // The platform's style decides the order on screen; the set is what the request asked for.
        std::sort(seen.buttons.begin(), seen.buttons.end());
        QCOMPARE(seen.buttons, (QList<QMessageBox::StandardButton>{QMessageBox::Abort, QMessageBox::Retry,
                                                                    QMessageBox::Ignore}));
    }
};

TARVELO_TEST_MAIN(TestRealMessageBoxes)
#include "tst_realmessageboxes.moc"
