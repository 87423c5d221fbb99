// Prints how long the start-up content loading takes: for the sample home, and for a
// generated home of 10,000 questions whose rows are somewhat longer than the sample's
// (about 400 characters per question across the three kinds of file).

#include "GeneratedHome.h"
#include "content/ContentFile.h"
#include "content/ContentLoader.h"
#include "core/MessageBoxService.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <limits>

namespace {

class SilentMessageBoxes : public MessageBoxService {
public:
    MsgAnswer ask(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
};

struct Timing {
    double bestMs = std::numeric_limits<double>::max();
    /// Processor time of all threads for the best run: on a machine shared with other
    /// work it says more than the wall time, which waits for the processor too.
    double cpuMsOfBest = 0;
    qsizetype questions = 0;
    int errors = 0;
};

double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

Timing timeLoading(const QString& home, int runs)
{
    SilentMessageBoxes boxes;
    Timing timing;
    // The first error is printed, so a figure that is not a clean load says why.
    const auto countError = [&](int number, const QString& label, const QString& file) {
        if (timing.errors++ == 0)
            std::printf("  first load error: %d in %s, %s\n", number, qPrintable(label), qPrintable(file));
    };
    ContentLoadContext context{boxes, countError, {}, ContentPassword, {}};
    for (int run = 0; run < runs; ++run) {
        ContentTables tables;
        QElapsedTimer timer;
        const double cpuBefore = processCpuMs();
        timer.start();
        loadContent(tables, home, QStringLiteral("true"), context);
        const double wallMs = double(timer.nsecsElapsed()) / 1e6;
        if (wallMs < timing.bestMs) {
            timing.bestMs = wallMs;
            timing.cpuMsOfBest = processCpuMs() - cpuBefore;
        }
        timing.questions = tables.Questions.size() - 1;
    }
    return timing;
}

qint64 contentBytes(const QString& home)
{
    qint64 total = 0;
    for (const QFileInfo& info : QDir(home).entryInfoList({QStringLiteral("*.etf")}, QDir::Files))
        total += info.size();
    return total;
}

void printTiming(const char* what, const QString& home, const Timing& timing, int runs)
{
    std::printf("%s: %lld questions, %.1f MB of content files: best of %d runs %.2f ms\n", what,
                static_cast<long long>(timing.questions), double(contentBytes(home)) / 1e6, runs, timing.bestMs);
    std::printf("  processor time of that run, all threads: %.2f ms on %d cores\n", timing.cpuMsOfBest,
                QThread::idealThreadCount());
    if (timing.errors > 0)
        std::printf("  (%d load errors: the figure is not a clean load)\n", timing.errors);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    const QString sampleHome = QStringLiteral(TARVELO_SAMPLE_HOME);
    if (QFileInfo::exists(sampleHome + QStringLiteral("/testQ1.etf"))) {
        constexpr int Runs = 20;
        printTiming("sample home", sampleHome, timeLoading(sampleHome, Runs), Runs);
    } else {
        std::printf("sample home: not built at %s (build the sample_home target)\n", qPrintable(sampleHome));
    }

    QTemporaryDir generated;
    constexpr int Questions = 10000;
    if (!generated.isValid() || !writeGeneratedHome(generated.path(), Questions)) {
        std::printf("generated home: cannot write to a temporary folder\n");
        return 1;
    }
    constexpr int Runs = 10;
    printTiming("generated home", generated.path(), timeLoading(generated.path(), Runs), Runs);
    std::printf("  aim: under 25 ms\n");
    return 0;
}
