#include "ModalWindows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <memory>

namespace testsupport {

namespace {

struct Waiting {
    std::function<void(QWidget*)> act;
    QString what;
    QPointer<QWidget> onTopWhenAsked;
    int timeoutMs = 0;
    QElapsedTimer clock;
};

QList<std::shared_ptr<Waiting>>& waitingActions()
{
    static QList<std::shared_ptr<Waiting>> waiting;
    return waiting;
}

QString describe(const Waiting& waiting)
{
    return waiting.what.isEmpty() ? QStringLiteral("a modal window") : QStringLiteral("a modal ") + waiting.what;
}

// Looks for the action's window while it is the first one waiting. Each action polls with
// a timer of its own: a timer does not fire again while its own handler runs, and an
// action that opens a window of its own (nested in the handler) needs the next poll.
void poll(QTimer* timer, const std::shared_ptr<Waiting>& mine)
{
    QList<std::shared_ptr<Waiting>>& waiting = waitingActions();
    if (!waiting.contains(mine)) { // dropped at the end of its test
        timer->deleteLater();
        return;
    }
    if (waiting.first() != mine)
        return;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal->isVisible() && modal != mine->onTopWhenAsked) {
        waiting.removeFirst();
        timer->stop();
        timer->deleteLater();
        QPointer<QWidget> guard = modal;
        mine->act(modal);
        if (QTest::currentTestFailed() && guard && guard->isVisible())
            guard->hide(); // ends its loop, so the failure is reported instead of hanging
        return;
    }
    if (mine->clock.elapsed() > mine->timeoutMs) {
        waiting.removeFirst();
        timer->stop();
        timer->deleteLater();
        QTest::qFail(qPrintable(QStringLiteral("Waited %1 ms for %2, but none appeared")
                                    .arg(mine->timeoutMs)
                                    .arg(describe(*mine))),
                     __FILE__, __LINE__);
    }
}

} // namespace

void whenModalAppears(std::function<void(QWidget*)> act, const QString& what, int timeoutMs)
{
    auto waiting = std::make_shared<Waiting>();
    waiting->act = std::move(act);
    waiting->what = what;
    waiting->onTopWhenAsked = QApplication::activeModalWidget();
    waiting->timeoutMs = timeoutMs;
    waiting->clock.start();
    waitingActions().append(waiting);
    auto* timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, waiting] { poll(timer, waiting); });
    timer->start(1);
}

void verifyModalWindowsHandled()
{
    const QList<std::shared_ptr<Waiting>> left = std::exchange(waitingActions(), {});
    for (const std::shared_ptr<Waiting>& waiting : left)
        QTest::qFail(qPrintable(QStringLiteral("The test waited for %1 that never appeared").arg(describe(*waiting))),
                     __FILE__, __LINE__);
}

} // namespace testsupport
