#include "core/HandleError.h"
#include "shell/RealServices.h"
#include "support/FakeServices.h"
#include "support/TestMain.h"

#include <QDialog>
#include <QProcess>
#include <QTimer>

#include <cstdio>
#include <cstring>

using namespace testsupport;

namespace {

const char* const AbortUnderModal = "--abort-under-modal";

// Runs in a child process: a modal dialog is open when the user chooses Abort.
int abortUnderModalDialog(int argc, char** argv)
{
    QApplication app(argc, argv);
    const Services real = makeRealServices();
    FakeMessageBoxes boxes;
    boxes.expect(QStringLiteral("Error 53 in Loadfile"), MsgAnswer::Abort);
    boxes.expect(QStringLiteral("Warning!"), MsgAnswer::Ok);

    QDialog dialog;
    dialog.setModal(true);
    // This runs in a child process with no test runner to report to, so it cannot use
    // whenModalAppears: a plain timer runs the step inside the dialog's loop.
    QTimer::singleShot(0, &dialog, [&] {
        HandleError(boxes, *real.programEnd, 53, QStringLiteral("Loadfile"));
        std::puts("survived the abort");
    });
    dialog.exec();
    std::puts("left the modal loop");
    return 0;
}

} // namespace

class TestProgramEnd : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { verifyNoWindowsLeft(); }

    void abortEndsAtOnceEvenUnderAModalWindow()
    {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(AbortUnderModal)});
        QVERIFY(child.waitForFinished(60000));
        const QByteArray output = child.readAllStandardOutput();
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 1);
        QVERIFY2(output.isEmpty(), output.constData());
    }
};

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], AbortUnderModal) == 0)
        return abortUnderModalDialog(argc, argv);
    return runTest<TestProgramEnd>(argc, argv);
}

#include "tst_programend.moc"
