// Prints how long drawing one sample test takes: on the sample home, and on a generated
// question table of 10,000 questions (2,500 in each Part). Each draw lets pending events
// run before every random number, as the program does, through a real event pass.

#include "content/ContentFile.h"
#include "content/ContentLoader.h"
#include "core/Services.h"
#include "sampletest/TestDraw.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <random>

namespace {

class SilentMessageBoxes : public MessageBoxService {
public:
    MsgAnswer ask(const MessageBoxRequest&) override { return MsgAnswer::Ok; }
};

class RealEventPump : public EventPump {
public:
    void processPendingEvents() override { QCoreApplication::processEvents(); }
};

Services benchServices()
{
    Services services;
    services.messageBoxes = std::make_shared<SilentMessageBoxes>();
    services.random = std::make_shared<RandomSource>(std::random_device{}());
    services.events = std::make_shared<RealEventPump>();
    return services;
}

ContentTables generatedTables(int questions)
{
    ContentTables tables;
    tables.Questions.clear();
    std::int16_t* starts[] = {&tables.PartStart1, &tables.PartStart2, &tables.PartStart3, &tables.PartStart4};
    for (int part = 0; part < 4; ++part) {
        *starts[part] = std::int16_t(tables.Questions.size());
        for (int i = 0; i < questions / 4; ++i) {
            QuestionRecord question;
            question.QuestNo = std::int16_t(tables.Questions.size() + 1);
            question.Question = QStringLiteral("Question %1?").arg(question.QuestNo);
            question.Answer1 = QStringLiteral("One");
            question.Answer2 = QStringLiteral("Two");
            question.Answer3 = QStringLiteral("Three");
            tables.Questions.append(question);
        }
    }
    tables.Questions.append(QuestionRecord{});
    return tables;
}

void timeDraws(const char* what, const ContentTables& tables, int runs)
{
    const Services services = benchServices();
    SessionState state;
    double best = std::numeric_limits<double>::max();
    double total = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const QVector<int> drawn = TestDraw::drawQuestionIndexes(tables, services);
        TestDraw::fillTestQuestions(state, tables, drawn);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        if (drawn.size() != SessionState::TestLength) {
            std::printf("%s: the draw failed\n", what);
            return;
        }
        best = std::min(best, ms);
        total += ms;
    }
    std::printf("%s: %lld questions (Part 3 from index %d to %d): draw of one test best of %d runs %.2f ms, "
                "mean %.2f ms\n",
                what, static_cast<long long>(tables.Questions.size() - 1), tables.PartStart3, tables.PartStart4 - 1,
                runs, best, total / runs);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);

    const QString sampleHome = QStringLiteral(TARVELO_SAMPLE_HOME);
    if (QFileInfo::exists(sampleHome + QStringLiteral("/testQ1.etf"))) {
        SilentMessageBoxes boxes;
        int errors = 0;
        ContentLoadContext context{boxes, [&](int, const QString&, const QString&) { ++errors; }, {}, ContentPassword, {}};
        ContentTables tables;
        loadContent(tables, sampleHome, QStringLiteral("true"), context);
        if (errors > 0)
            std::printf("sample home: %d load errors\n", errors);
        else
            timeDraws("sample home", tables, 50);
    } else {
        std::printf("sample home: not built at %s (build the sample_home target)\n", qPrintable(sampleHome));
    }
    timeDraws("generated table", generatedTables(10000), 20);
    std::printf("  aim: under 50 ms each\n");
    return 0;
}
