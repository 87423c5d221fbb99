#pragma once

#include "content/ContentTables.h"
#include "sampletest/TestRules.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <utility>

/// "Am I ready?": the chance of passing a sample test under a rule set, from what the
/// learner knows of each question.
///
/// Each question is answered right with chance p. A question the learner has answered
/// has a recall probability R (from the scheduling library, for the day asked about);
/// even what is not recalled can be guessed among k options, so p = R + (1 - R) / k.
/// A question never answered has no R; it takes the cautious estimate of
/// unansweredChance from the learner's first answers in its Part. A question whose last
/// answer was wrong, a guess or left unanswered counts as a pure guess (1 / k) until it
/// is answered right again: a wrong answer never raises the chance of a question, and
/// such a question never counts for more than one never answered. Questions are taken to
/// be answered independently of each other.
///
/// Many tests are drawn under the rule set, each with the rule set's count from every
/// Part. For each drawn test the chance of passing it is worked out exactly (a count of
/// right answers, question by question), and the figure is the mean over the drawn
/// tests: the same mean as tossing a coin for every answer and counting passes, with far
/// less noise for the same number of tests.
namespace ReadinessEstimate {

/// How the learner first answered a question.
enum class FirstAnswer : std::uint8_t { Never, Right, Wrong };

/// What is known of one question: its first answer, whether its last answer showed the
/// learner knew it (right, and not a guess), and its recall probability R (0 to 1) when
/// it has been answered.
struct QuestionStudy {
    FirstAnswer firstAnswer = FirstAnswer::Never;
    double recall = 0.0;
    bool lastKnown = true;
};

/// The shape of the question bank the estimate needs: where each Part starts and ends,
/// and how many options each question has.
struct Bank {
    std::array<std::pair<int, int>, TestRules::PartCount> parts{}; ///< first and one-past-last index of Parts 1 to 5
    QVector<int> optionCounts; ///< 2 or 3 per question index

    static Bank of(const ContentTables& tables);
    int questionCount() const { return int(optionCounts.size()); }
};

/// How many pretend answers at guessing level are added to the learner's first answers
/// of a Part before they stand for an unanswered question of that Part.
inline constexpr double PriorAnswers = 2.0;

/// The cautious chance of answering an unanswered question with `options` options right,
/// from `firstRight` right first answers among `firstAnswered` first answers in its Part:
/// (firstRight + 2 / options) / (firstAnswered + 2), never below 1 / options. With no
/// answers yet that is 1 / options, a pure guess; with many it nears the learner's own
/// first-answer rate, which stays below what the learner reaches after studying.
double unansweredChance(int firstRight, int firstAnswered, int options);

/// The chance p of answering each question of the bank right (see above). `study` holds
/// one entry per question index; indexes it does not reach count as never answered.
QVector<double> answerChances(const Bank& bank, const QVector<QuestionStudy>& study);

/// A question whose study would raise the chance of passing most.
struct Suggestion {
    int questionIndex = 0;
    double gain = 0.0; ///< the rise in the chance of passing if the question were always answered right
};

/// A Part the rule set draws from of which the learner has answered no question yet.
struct UnpractisedPart {
    int part = 0;
    int questions = 0;
};

struct Result {
    QString problem;            ///< empty, or why the rule set cannot be drawn from this bank
    double passChance = 0.0;    ///< the chance of passing, 0 to 1
    double scoreChance = 0.0;   ///< the chance of reaching the pass mark, whatever else
    double allRightChance = 1.0; ///< the chance that every question that must be right is
    /// The part of scoreChance lost to the rule that some questions must all be right:
    /// scoreChance - passChance.
    double lostToAllRightRule = 0.0;
    /// Up to five questions, the largest gain first; none that would gain nothing.
    QVector<Suggestion> studyFirst;
    /// The Parts drawn from that the learner has not practised at all, in Part order.
    QVector<UnpractisedPart> unpractised;
    int testsDrawn = 0;
};

/// The Parts `rules` draws from of which no question has been answered.
QVector<UnpractisedPart> unpractisedParts(const TestRules& rules, const Bank& bank, const QVector<QuestionStudy>& study);

/// The least number of tests an estimate draws.
inline constexpr int MinTests = 10000;
/// The seed used unless the caller gives one, so the same knowledge gives the same figure.
inline constexpr std::uint32_t DefaultSeed = 20201115;

/// Estimates the chance of passing a test under `rules` from the answer chances `p`
/// (one per question index of `bank`), drawing `tests` tests (at least MinTests) from a
/// generator seeded with `seed`.
Result estimate(const TestRules& rules, const Bank& bank, const QVector<double>& p, int tests = MinTests,
                std::uint32_t seed = DefaultSeed);

/// The same, from what the learner knows (answerChances first).
Result estimate(const TestRules& rules, const Bank& bank, const QVector<QuestionStudy>& study, int tests = MinTests,
                std::uint32_t seed = DefaultSeed);

} // namespace ReadinessEstimate
