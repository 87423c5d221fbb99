// Prints how long the practice window takes to open on a generated home of 10,000
// questions, and how long one step of Next takes, painting included, over every
// question of the whole bank.

#include "app/Application.h"
#include "GeneratedHome.h"
#include "content/ContentFile.h"
#include "content/ContentLoader.h"
#include "practice/FrmPracQuest.h"
#include "shell/RealServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

/// Answers every box with its safe button and counts them; the benchmark expects only
/// the end-of-range question, answered No.
class CountingMessageBoxes : public MessageBoxService {
public:
    MsgAnswer ask(const MessageBoxRequest& request) override
    {
        ++shown;
        lastTitle = request.title;
        return request.buttons == MsgButtons::YesNo ? MsgAnswer::No : MsgAnswer::Ok;
    }
    int shown = 0;
    QString lastTitle;
};

FrmPracQuest* practiceWindow()
{
    for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* practice = qobject_cast<FrmPracQuest*>(top); practice && practice->isVisible())
            return practice;
    return nullptr;
}

// The time this thread spent on the processor: on a busy machine it shows the work a step
// costs apart from the time spent waiting for a core.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

double msSince(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);

    QTemporaryDir home;
    constexpr int Questions = 10000;
    if (!home.isValid() || !writeGeneratedHome(home.path(), Questions)) {
        std::printf("practice window: cannot write a generated home to a temporary folder\n");
        return 1;
    }
    auto boxes = std::make_shared<CountingMessageBoxes>();
    Services services = makeRealServices();
    services.messageBoxes = boxes;
    ContentTables tables;
    Settings settings;
    settings.home_path = home.path();
    settings.audio = QStringLiteral("true");
    int loadErrors = 0;
    ContentLoadContext loading{*boxes, [&](int, const QString&, const QString&) { ++loadErrors; }, {}, ContentPassword, {}};
    loadContent(tables, home.path(), settings.audio, loading);
    if (loadErrors > 0 || tables.Questions.size() != Questions + 1) {
        std::printf("practice window: the generated home did not load (%d errors, %lld questions)\n", loadErrors,
                    static_cast<long long>(tables.Questions.size() - 1));
        return 1;
    }
    SessionState state;
    Application windows(services, tables, settings, state);

    // Opening: a new window each time (the close box unloads it), shown and painted.
    constexpr int Openings = 5;
    std::vector<double> openMs;
    for (int run = 0; run < Openings; ++run) {
        QElapsedTimer timer;
        timer.start();
        windows.openPractice(1, 1);
        FrmPracQuest* window = practiceWindow();
        window->repaint();
        QCoreApplication::processEvents();
        openMs.push_back(msSince(timer));
        if (run + 1 < Openings) {
            window->close();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Stepping: Next through every question of the whole bank, each step painted.
    FrmPracQuest* window = practiceWindow();
    std::vector<double> stepMs;
    stepMs.reserve(Questions);
    double paintMs = 0;
    QElapsedTimer total;
    total.start();
    const double cpuStart = threadCpuMs();
    while (window->Get_index() < Questions - 1) {
        QElapsedTimer timer;
        timer.start();
        window->ClickCmdNext();
        QElapsedTimer paint;
        paint.start();
        window->repaint();
        paintMs += msSince(paint);
        stepMs.push_back(msSince(timer));
    }
    const double totalMs = msSince(total);
    const double cpuMs = threadCpuMs() - cpuStart;
    // One more Next at the last question brings the end-of-range question (answered No).
    window->ClickCmdNext();
    const bool askedAtTheEnd = boxes->shown == 1 && boxes->lastTitle == QLatin1String("Finish - Goto Result!");

    std::sort(stepMs.begin(), stepMs.end());
    const double mean = totalMs / double(stepMs.size());
    const double p99 = stepMs[std::min(stepMs.size() - 1, stepMs.size() * 99 / 100)];
    std::printf("practice window, generated home of %d questions (%s platform):\n", Questions,
                qPrintable(QApplication::platformName()));
    std::printf("  opening, shown and painted: first %.2f ms, best of %d %.2f ms (aim: under 100 ms)\n", openMs.front(),
                Openings, *std::min_element(openMs.begin(), openMs.end()));
    std::printf("  Next through %zu questions, painted each time: mean %.3f ms, 99th percentile %.3f ms, "
                "slowest %.3f ms (aim: under 5 ms a step)\n",
                stepMs.size(), mean, p99, stepMs.back());
    std::printf("  of which painting: mean %.3f ms a step; processor time of a step: mean %.3f ms\n",
                paintMs / double(stepMs.size()), cpuMs / double(stepMs.size()));
    if (!askedAtTheEnd)
        std::printf("  (the end-of-range question did not come as expected: the figures are suspect)\n");
    window->hide();
    return 0;
}
