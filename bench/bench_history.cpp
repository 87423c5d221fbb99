// Prints what the study history costs: recording one answer (as the window sees it, and
// on the writer's thread), and, on a history of 10,000 questions with 100,000 answers,
// working out the "My Progress" numbers and "Today's Review". The files live in a
// temporary folder on the same disk as the system's temporary files.
//
//   bench_history [LARGE.sqlite]   keeps the large history in that file and reuses it

#include "history/AnswerRecord.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/ProgressReport.h"
#include "history/StudyLists.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <ctime>
#include <vector>

namespace {

constexpr int Questions = 10000;
constexpr int Answers = 100000;

// CPU time of this thread: what the work itself costs, apart from waiting for a shared,
// busy machine.
double threadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

struct Figures {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

Figures figuresOf(std::vector<double> millis)
{
    std::sort(millis.begin(), millis.end());
    const auto at = [&](double share) { return millis[std::min(millis.size() - 1, size_t(share * millis.size()))]; };
    return {at(0.5), at(0.99), millis.back()};
}

void print(const char* what, const Figures& figures, const char* aim)
{
    std::printf("%-58s median %8.3f ms   p99 %8.3f ms   worst %8.3f ms   (aim: %s)\n", what, figures.median, figures.p99,
                figures.worst, aim);
}

QList<QuestionKey> generatedBank()
{
    QList<QuestionKey> bank;
    for (int i = 0; i < Questions; ++i) {
        const int part = 1 + i * 4 / Questions;
        bank.append(QuestionKey::make(QuestionKey::bankOfPart(part), i + 1, part, QStringLiteral("Question %1?").arg(i + 1)));
    }
    return bank;
}

AnswerRecord answerFor(const QuestionKey& question, const QDateTime& time, bool right)
{
    AnswerRecord answer;
    answer.question = question;
    answer.time = time;
    answer.mode = QStringLiteral("practice");
    answer.chosen = right ? 0 : 1;
    answer.right = right;
    answer.rating = AnswerRecord::ratingFor(right);
    answer.seconds = 6.0;
    return answer;
}

void benchRecording(const QString& folder, const QList<QuestionKey>& bank)
{
    constexpr int Count = 2000;
    const QDateTime start = QDateTime::currentDateTime();
    std::vector<double> caller;
    caller.reserve(Count);
    QElapsedTimer total;
    {
        HistoryRecorder recorder(folder + QStringLiteral("/recorder.sqlite"));
        recorder.waitUntilWritten();
        total.start();
        for (int i = 0; i < Count; ++i) {
            const AnswerRecord answer = answerFor(bank[i % 500], start.addSecs(i * 7), i % 5 != 0);
            QElapsedTimer timer;
            timer.start();
            recorder.record(answer);
            caller.push_back(timer.nsecsElapsed() / 1e6);
        }
        recorder.waitUntilWritten();
    }
    const double drainMs = total.nsecsElapsed() / 1e6;
    print("record one answer, as the caller waits (2,000 answers)", figuresOf(caller), "p99 < 2 ms");

    HistoryStore store;
    store.open(folder + QStringLiteral("/direct.sqlite"));
    std::vector<double> writer;
    for (int i = 0; i < 500; ++i) {
        const AnswerRecord answer = answerFor(bank[i % 500], start.addSecs(i * 7), i % 5 != 0);
        QElapsedTimer timer;
        timer.start();
        store.recordAnswer(answer);
        writer.push_back(timer.nsecsElapsed() / 1e6);
    }
    print("write one answer on the writer thread (commit + flush)", figuresOf(writer), "off the window's thread");
    std::printf("%-58s %8.0f answers/s\n", "writer throughput, 2,000 queued answers", Count / (drainMs / 1000.0));
}

void fillLargeHistory(const QString& path, const QList<QuestionKey>& bank)
{
    HistoryStore store;
    store.open(path);
    std::mt19937 random(20260105);
    // About 300 days of study: each answer picks a question, mostly among the ones seen
    // before, and is right four times in five.
    const QDateTime start = QDateTime::currentDateTime().addDays(-300);
    QList<AnswerRecord> batch;
    for (int i = 0; i < Answers; ++i) {
        const int question = int(random() % Questions);
        const QDateTime time = start.addSecs(qint64(i) * 300 * 86400 / Answers);
        batch.append(answerFor(bank[question], time, random() % 5 != 0));
        if (batch.size() == 5000) {
            store.recordAnswers(batch);
            batch.clear();
        }
    }
    store.recordAnswers(batch);
}

void benchLists(const QString& path, const QList<QuestionKey>& bank)
{
    const QDateTime now = QDateTime::currentDateTime();
    HistoryStore store;
    store.open(path, HistoryStore::Access::ReadOnly);
    std::vector<double> progress;
    std::vector<double> review;
    std::vector<double> readOnly;
    std::vector<double> progressCpu;
    std::vector<double> reviewCpu;
    std::vector<double> listsReadCpu;
    int dueCount = 0;
    int seen = 0;
    for (int run = 0; run < 15; ++run) {
        QElapsedTimer timer;
        timer.start();
        double cpu = threadCpuMs();
        const HistorySnapshot snapshot = store.snapshot();
        readOnly.push_back(timer.nsecsElapsed() / 1e6);
        const ProgressReport report = ProgressReport::compute(snapshot, bank, now);
        progress.push_back(timer.nsecsElapsed() / 1e6);
        progressCpu.push_back(threadCpuMs() - cpu);
        seen = 0;
        for (const auto& part : report.parts)
            seen += part.seen;

        timer.restart();
        cpu = threadCpuMs();
        const HistorySnapshot again = store.snapshot(HistoryStore::Content::ReviewOnly);
        listsReadCpu.push_back(threadCpuMs() - cpu);
        dueCount = int(StudyLists::todaysReview(again, bank, now).size());
        review.push_back(timer.nsecsElapsed() / 1e6);
        reviewCpu.push_back(threadCpuMs() - cpu);
    }
    std::printf("history: %d questions, %d answers, %d questions seen\n", Questions, Answers, seen);
    print("read the history (cards, days, tests)", figuresOf(readOnly), "part of the next line");
    print("\"My Progress\" numbers, read included", figuresOf(progress), "< 200 ms");
    print("  the same, CPU time of the thread", figuresOf(progressCpu), "< 200 ms");
    print("\"Today's Review\", read included", figuresOf(review), "< 50 ms");
    print("  the same, CPU time of the thread", figuresOf(reviewCpu), "< 50 ms");
    print("  of which reading the cards, CPU time", figuresOf(listsReadCpu), "");
    std::printf("%-58s %d questions\n", "  Today's Review size", dueCount);
}

} // namespace

int main(int argc, char** argv)
{
    double load[1] = {0};
    if (getloadavg(load, 1) == 1)
        std::printf("(load average of the machine: %.1f)\n", load[0]);
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    const QList<QuestionKey> bank = generatedBank();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    benchRecording(folder.path(), bank);

    // A file named on the command line keeps the large history between runs.
    const QString large = argc > 1 ? QString::fromLocal8Bit(argv[1]) : folder.filePath(QStringLiteral("large.sqlite"));
    if (!QFileInfo::exists(large)) {
        QElapsedTimer fill;
        fill.start();
        fillLargeHistory(large, bank);
        std::printf("(built the 100,000-answer history in %.1f s)\n", fill.elapsed() / 1000.0);
    }
    benchLists(large, bank);
    return 0;
}
