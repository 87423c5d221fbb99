// Prints what opening "My Progress" costs on a bank of 10,000 questions with 100,000
// answers kept: from making the window to its first paint offscreen, until the history has
// been read on the window's worker thread and its figures, tables and chart are shown,
// and until "Am I ready?" has been worked out (on the same kind of thread) for the built-in
// rules and the current ones. Beside the wall time, the CPU time of the window's own thread:
// what the user's clicks wait for.
//
//   bench_progress [LARGE.sqlite]   keeps the history in that file and reuses it

#include "session/NoWindows.h"
#include "history/AnswerRecord.h"
#include "history/HistoryStore.h"
#include "progress/FrmProgress.h"
#include "progress/HistoryReading.h"
#include "session/AppContext.h"
#include "shell/RealServices.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <ctime>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace {

constexpr int Questions = 10000;
constexpr int Answers = 100000;

class FixedScreen : public ScreenInfo {
public:
    QSize screenSize() const override { return {1024, 768}; }
};

// Parts of 2,500, 2,500, 2,500, 1,500 and 1,000 questions; every fifth has two options.
ContentTables generatedTables()
{
    ContentTables tables;
    tables.Questions = QVector<QuestionRecord>(Questions + 1);
    for (int i = 0; i < Questions; ++i) {
        QuestionRecord& question = tables.Questions[i];
        question.QuestNo = std::int16_t(i % 2500 + 1);
        question.Question = QStringLiteral("Generated question %1: which of these is what the booklet says about "
                                           "this subject?")
                                .arg(i + 1);
        question.Answer1 = QStringLiteral("The first option");
        question.Answer2 = QStringLiteral("The second option");
        question.Answer3 = i % 5 == 0 ? QStringLiteral("N/A") : QStringLiteral("The third option");
    }
    tables.PartStart1 = 0;
    tables.PartStart2 = 2500;
    tables.PartStart3 = 5000;
    tables.PartStart4 = 7500;
    tables.PartStart5 = 9000;
    return tables;
}

// About 300 days of study, four answers in five right.
void fillHistory(const QString& path, const ContentTables& tables)
{
    HistoryStore store;
    store.open(path);
    std::mt19937 random(20260105);
    const QDateTime start = QDateTime::currentDateTime().addDays(-300);
    QList<AnswerRecord> batch;
    for (int i = 0; i < Answers; ++i) {
        AnswerRecord answer;
        answer.question = QuestionKey::forIndex(tables, int(random() % Questions));
        answer.time = start.addSecs(qint64(i) * 300 * 86400 / Answers);
        answer.mode = QStringLiteral("practice");
        answer.right = random() % 5 != 0;
        answer.chosen = answer.right ? 0 : 1;
        answer.rating = AnswerRecord::ratingFor(answer.right);
        answer.seconds = 8.0;
        batch.append(answer);
        if (batch.size() == 5000) {
            store.recordAnswers(batch);
            batch.clear();
        }
    }
    store.recordAnswers(batch);
}

double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    double load[1] = {0};
    if (getloadavg(load, 1) == 1)
        std::printf("(load average of the machine: %.1f)\n", load[0]);

    QTemporaryDir folder;
    const ContentTables tables = generatedTables();
    Settings settings;
    settings.home_path = folder.path();
    settings.history_path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder.filePath(QStringLiteral("large.sqlite"));
    QFile rules(folder.filePath(QStringLiteral("testrules.ini")));
    rules.open(QIODevice::WriteOnly);
    rules.write("[current]\nname = Sample Test (Current Rules)\npart1 = 5\npart2 = 5\npart3 = 5\npart5 = 5\n"
                "minutes = 45\nwarning_minutes_left = 10\npass_mark = 15\nall_right_parts = 5\n");
    rules.close();
    if (!QFileInfo::exists(settings.history_path)) {
        QElapsedTimer fill;
        fill.start();
        fillHistory(settings.history_path, tables);
        std::printf("(built the %d-answer history in %.1f s)\n", Answers, fill.elapsed() / 1000.0);
    }

    Services services = makeRealServices();
    services.random = std::make_shared<RandomSource>(1u);
    services.screen = std::make_shared<FixedScreen>();
    SessionState state;
    NoWindows windows;
    const AppContext context{services, tables, settings, state, windows};

    std::vector<double> shown;
    std::vector<double> shownCpu;
    std::vector<double> filled;
    std::vector<double> ready;
    std::vector<double> windowCpu;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        FrmProgress window(context);
        window.load();
        window.repaint();
        shown.push_back(timer.nsecsElapsed() / 1e6);
        shownCpu.push_back(threadCpuMs() - cpuStart);
        while (window.isReading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        window.repaint(); // the figures, the tables and the chart painted
        filled.push_back(timer.nsecsElapsed() / 1e6);
        while (window.isEstimating() || window.readiness().isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QCoreApplication::processEvents();
        ready.push_back(timer.nsecsElapsed() / 1e6);
        windowCpu.push_back(threadCpuMs() - cpuStart);
        window.hide();
    }
    // The worker's part alone, on this thread, for its CPU time: what it costs on a machine
    // that is not busy with other work.
    std::vector<double> readingWall;
    std::vector<double> readingCpu;
    for (int run = 0; run < 7; ++run) {
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadCpuMs();
        const HistoryReading reading = HistoryReading::read(settings.history_path, tables, QDateTime::currentDateTime());
        readingCpu.push_back(threadCpuMs() - cpuStart);
        readingWall.push_back(timer.nsecsElapsed() / 1e6);
        if (reading.history.cards.isEmpty())
            std::printf("(the history read as empty)\n");
    }

    std::printf("My Progress, %d questions, %d answers (median of 7; aim: open under 200 ms):\n", Questions, Answers);
    std::printf("  window on screen                           %7.1f ms (window thread CPU %6.1f ms)\n", median(shown),
                median(shownCpu));
    std::printf("  history read, figures and chart shown      %7.1f ms\n", median(filled));
    std::printf("  the reading alone (worker thread)          %7.1f ms (its CPU %6.1f ms)\n", median(readingWall),
                median(readingCpu));
    std::printf("  Am I ready? shown for both rule sets       %7.1f ms\n", median(ready));
    std::printf("  window thread CPU for all of it            %7.1f ms (the rest runs on worker threads)\n",
                median(windowCpu));
    return 0;
}
