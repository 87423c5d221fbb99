// How close "Am I ready?" comes to the truth. Simulated learners study the sample home for
// a few weeks through the program's own recorder, history file and study lists ("Today's
// Review" and "My Mistakes"); their memory follows a model that is not the scheduler's
// (exponential forgetting, or a two-state learned / not learned chain), with per-question
// difficulty from a wide spread, per-learner ability, and guessing at 1 / k. On the test
// day the estimate is worked out by the same code as the window and the content tool, and
// compared with each learner's true chance of passing, worked out exactly from the hidden
// memory. Prints the mean absolute error and mean signed error (estimate - truth) in
// points, for each rule set and memory model.
//
//   bench_calibration [--learners N] [--seed S]      (default 200 learners, seed 1)
//
// Figures to report come from --learners 1000; the default keeps a run to a few minutes.

#include "ExponentialMemory.h"
#include "TruePassChance.h"
#include "TwoStateMemory.h"

#include "content/ContentFile.h"
#include "content/ContentLoader.h"
#include "core/Services.h"
#include "history/AnswerRecord.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/QuestionKey.h"
#include "history/StudyLists.h"
#include "progress/ReadinessReport.h"
#include "progress/ReadinessStudy.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimeZone>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <memory>
#include <mutex>
#include <random>
#include <thread>

namespace {

class SilentMessageBoxes : public MessageBoxService {
public:
    MsgAnswer ask(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
};

enum class Model { Exponential, TwoState };
constexpr int ModelCount = 2;
const char* modelName(Model model)
{
    return model == Model::Exponential ? "exponential forgetting" : "two-state (learned / not learned)";
}

// What is shared by every learner: the questions, their difficulty and the rule sets.
struct World {
    ContentTables tables;
    QList<QuestionKey> keys;
    ReadinessEstimate::Bank bank;
    QVector<TestRules> ruleSets;
    QVector<double> difficulty;
    QString folder; ///< where the learners' history files are made
};

// How one learner studies: the same for both memory models, so only memory differs.
struct Habits {
    double ability = 0.0;
    int studyDays = 0;      ///< the span of days the learner studies over
    double studies = 1.0;   ///< the chance of studying on a day of that span
    int newPerDay = 10;     ///< new questions taken each study day
    double mistakes = 0.0;  ///< the chance of going through My Mistakes after the review
    double honesty = 0.0;   ///< the chance of pressing "I guessed" after a lucky guess
    int gapDays = 0;        ///< days from the last day of the span to the test

    static Habits draw(std::mt19937& engine)
    {
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        Habits habits;
        habits.ability = std::normal_distribution<double>(0.0, 0.8)(engine);
        habits.studyDays = std::uniform_int_distribution<int>(7, 35)(engine);
        habits.studies = 0.4 + 0.6 * unit(engine);
        const int shares[] = {3, 5, 10, 10, 15, 20, 30};
        habits.newPerDay = shares[std::uniform_int_distribution<int>(0, 6)(engine)];
        habits.mistakes = unit(engine);
        habits.honesty = unit(engine);
        habits.gapDays = std::uniform_int_distribution<int>(0, 14)(engine);
        return habits;
    }
};

struct Outcome {
    QVector<double> estimate; ///< per rule set
    QVector<double> truth;
    int answers = 0;
};

HistorySnapshot readHistory(const QString& path, HistoryStore::Content content)
{
    HistoryStore store;
    if (store.open(path, HistoryStore::Access::ReadOnly) != HistoryStore::Status::Open)
        return {};
    return store.snapshot(content);
}

Outcome simulate(const World& world, Model model, int learner, std::uint32_t seed)
{
    std::mt19937 engine(seed * 7919u + std::uint32_t(learner) * 104729u);
    const Habits habits = Habits::draw(engine);
    std::mt19937 memoryEngine(seed * 31u + std::uint32_t(learner) * 2654435761u + std::uint32_t(model));
    LearnerAbility ability{habits.ability, world.difficulty};
    std::unique_ptr<LearnerMemory> memory;
    if (model == Model::Exponential)
        memory = std::make_unique<ExponentialMemory>(ability, memoryEngine);
    else
        memory = std::make_unique<TwoStateMemory>(ability, memoryEngine);
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    const QString path =
        QDir(world.folder).filePath(QStringLiteral("learner-%1-%2.sqlite").arg(learner).arg(int(model)));
    const QDateTime start(QDate(2026, 3, 2), QTime(19, 0), QTimeZone::utc());
    Outcome outcome;
    {
        HistoryRecorder recorder(path);
        const auto answer = [&](const QList<int>& list, const QDateTime& from) {
            QDateTime moment = from;
            for (int index : list) {
                const double day = start.secsTo(moment) / 86400.0;
                const bool recalled = unit(memoryEngine) < memory->recall(index, day);
                const int options = world.bank.optionCounts[index];
                const bool right = recalled || unit(memoryEngine) < 1.0 / options;
                const bool guessed = right && !recalled && unit(engine) < habits.honesty;
                AnswerRecord record;
                record.question = world.keys[index];
                record.time = moment;
                record.mode = QStringLiteral("review");
                record.chosen = 0;
                record.right = right;
                record.rating = AnswerRecord::ratingFor(right, guessed);
                record.seconds = 8.0;
                recorder.record(record);
                memory->study(index, day, recalled, memoryEngine);
                moment = moment.addSecs(20);
                ++outcome.answers;
            }
            return moment;
        };
        for (int day = 0; day < habits.studyDays; ++day) {
            if (unit(engine) >= habits.studies)
                continue;
            const QDateTime now = start.addDays(day);
            recorder.waitUntilWritten();
            const QList<int> review = StudyLists::todaysReview(readHistory(path, HistoryStore::Content::ReviewOnly),
                                                               world.keys, now, habits.newPerDay);
            const QDateTime later = answer(review, now);
            if (unit(engine) < habits.mistakes) {
                recorder.waitUntilWritten();
                answer(StudyLists::mistakes(readHistory(path, HistoryStore::Content::CardsOnly), world.keys), later);
            }
        }
        recorder.waitUntilWritten();
    }

    const QDateTime testTime(start.date().addDays(habits.studyDays - 1 + habits.gapDays), QTime(12, 0), QTimeZone::utc());
    const double testDay = start.secsTo(testTime) / 86400.0;
    const auto study = ReadinessStudy::of(readHistory(path, HistoryStore::Content::Everything), world.keys, testTime);
    const auto report = ReadinessReport::compute(world.ruleSets, world.bank, study,
                                                 ReadinessEstimate::DefaultSeed + std::uint32_t(learner));
    QVector<double> truth(world.keys.size());
    for (int q = 0; q < truth.size(); ++q) {
        const double r = memory->recall(q, testDay);
        truth[q] = r + (1.0 - r) / world.bank.optionCounts[q];
    }
    for (const auto& chance : report) {
        outcome.estimate.append(chance.result.passChance);
        outcome.truth.append(truePassChance(chance.rules, world.bank, truth));
    }
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    return outcome;
}

struct Tally {
    double absolute = 0.0;
    double signedSum = 0.0;
    double estimate = 0.0;
    double truth = 0.0;
    int count = 0;
    void add(double estimated, double actual)
    {
        absolute += std::abs(estimated - actual);
        signedSum += estimated - actual;
        estimate += estimated;
        truth += actual;
        ++count;
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int learners = 200;
    std::uint32_t seed = 1;
    const QStringList arguments = app.arguments();
    for (int i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QLatin1String("--learners"))
            learners = std::max(1, arguments[i + 1].toInt());
        else if (arguments[i] == QLatin1String("--seed"))
            seed = arguments[i + 1].toUInt();
    }

    World world;
    const QString sampleHome = QStringLiteral(TARVELO_SAMPLE_HOME);
    if (!QFileInfo::exists(sampleHome + QStringLiteral("/testQ1.etf"))) {
        std::printf("calibration: the sample home is not built at %s (build the sample_home target)\n",
                    qPrintable(sampleHome));
        return 1;
    }
    SilentMessageBoxes boxes;
    int errors = 0;
    ContentLoadContext context{boxes, [&](int, const QString&, const QString&) { ++errors; }, {}, ContentPassword, {}};
    loadContent(world.tables, sampleHome, QStringLiteral("true"), context);
    if (errors > 0) {
        std::printf("calibration: %d load errors in the sample home\n", errors);
        return 1;
    }
    world.keys = QuestionKey::allOf(world.tables);
    world.bank = ReadinessEstimate::Bank::of(world.tables);
    world.ruleSets = ReadinessReport::ruleSetsOf(sampleHome);
    // A wide spread of difficulty, the same for every learner.
    std::mt19937 questionEngine(seed);
    for (int q = 0; q < world.keys.size(); ++q)
        world.difficulty.append(std::normal_distribution<double>(0.0, 1.2)(questionEngine));

    // History files on a memory file system where there is one: each answer is flushed.
    const QString shm = QStringLiteral("/dev/shm");
    QTemporaryDir folder(QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
                             ? shm + QStringLiteral("/tarvelo-calibration-XXXXXX")
                             : QDir::tempPath() + QStringLiteral("/tarvelo-calibration-XXXXXX"));
    world.folder = folder.path();

    QElapsedTimer timer;
    timer.start();
    std::vector<Outcome> outcomes(std::size_t(learners) * ModelCount);
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int job = next++; job < int(outcomes.size()); job = next++)
            outcomes[std::size_t(job)] = simulate(world, Model(job % ModelCount), job / ModelCount, seed);
    };
    const int threads = std::max(1, std::min(2, int(std::thread::hardware_concurrency())));
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back(work);
    for (std::thread& worker : workers)
        worker.join();

    long answers = 0;
    std::printf("calibration: %d simulated learners per memory model on the sample home (%lld questions), seed %u\n",
                learners, qlonglong(world.keys.size()), seed);
    for (int m = 0; m < ModelCount; ++m) {
        for (int r = 0; r < world.ruleSets.size(); ++r) {
            Tally tally;
            for (int learner = 0; learner < learners; ++learner) {
                const Outcome& outcome = outcomes[std::size_t(learner) * ModelCount + m];
                tally.add(outcome.estimate[r], outcome.truth[r]);
                if (r == 0)
                    answers += outcome.answers;
            }
            std::printf("calibration: %-34s %-30s mean absolute error %5.1f points, mean signed error %+5.1f points "
                        "(estimate %4.1f %%, truth %4.1f %%)\n",
                        modelName(Model(m)), qPrintable(world.ruleSets[r].name.simplified()),
                        100 * tally.absolute / tally.count, 100 * tally.signedSum / tally.count,
                        100 * tally.estimate / tally.count, 100 * tally.truth / tally.count);
        }
    }
    std::printf("calibration: %ld answers kept through the recorder in %.1f s (aim: mean absolute error at most 7 "
                "points, signed error within 3)\n",
                answers, timer.elapsed() / 1000.0);
    return 0;
}
