#pragma once

#include "content/ContentTables.h"

#include <QVector>

#include <array>
#include <cstdint>

/// What the user picked for one practice question.
struct PracticeAnswer {
    std::int16_t Chosen = 0;  ///< the option selected, 0 to 2; -1 for any other
    std::int16_t Correct = 0; ///< 1 when Chosen is the question's correct answer
    std::int16_t Part = 0;    ///< the booklet Part 1 to 4; 0 while never shown or picked
};

/// The user's answer to one sample test question.
struct TestAnswer {
    static constexpr std::int16_t NoAnswer = 4;
    std::int16_t Chosen = NoAnswer; ///< 0 to 2, or NoAnswer
    std::int16_t Correct = 0;
};

/// The tables that windows change while the program runs. They live as long as the
/// program, beside the read-only content tables and settings.
struct SessionState {
    static constexpr int TestLength = 20;

    /// One entry per question index; grown by the practice window, cleared by its result.
    QVector<PracticeAnswer> PracticeAnswers{1};
    /// The current sample test: entries 0 to 19 are used.
    std::array<QuestionRecord, TestLength + 1> TestQuestions{};
    std::array<TestAnswer, TestLength + 1> TestAnswers{};
    /// Where each test question stands in Questions, as drawn. Banks may share question
    /// numbers, so a test question is never looked up again by its number.
    std::array<int, TestLength + 1> TestQuestionIndexes{};
};
