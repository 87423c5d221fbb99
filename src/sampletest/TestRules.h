#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

/// How one sample test is drawn, timed and marked: the questions drawn from each booklet
/// Part, the time, the warning, the pass mark and the Parts whose questions must all be
/// right. The rules of 2009 are built in; a home may add more in testrules.ini.
struct TestRules {
    /// Parts 1 to 5: the four banks and the optional fifth (Australian values).
    static constexpr int PartCount = 5;
    /// The most questions a test may hold: the test window has a box for each of 20.
    static constexpr int MaxQuestions = 20;
    /// The key of the built-in rules; no section of the rules file may take it.
    static inline const QString BuiltInKey = QStringLiteral("2009");

    QString key;  ///< the section name in the rules file; part of the result file's name
    QString name; ///< what the menu and the rules box call the rule set

    /// The name cut to `maxChars` with "…" behind it, for a button or a label that must
    /// not grow past the screen; tool tips and accessible names carry the whole name.
    QString shortName(int maxChars = 60) const
    {
        return name.size() <= maxChars ? name : name.left(maxChars - 1) + QChar(0x2026);
    }
    std::array<int, PartCount> perPart{}; ///< questions drawn from Parts 1 to 5
    int minutes = 0;
    int warningMinutesLeft = 0; ///< minutes left when the warning comes; 0 for no warning
    int passMark = 0;           ///< right answers needed
    std::array<bool, PartCount> allRight{}; ///< Parts 1 to 5 whose questions must all be right
    QDate inForceFrom;          ///< when the real test took these rules up; may be unknown

    /// The rules of the sample test as the program has always run it: 3, 7 and 10
    /// questions from Parts 1 to 3, 45 minutes, a warning at 10 minutes left, 15 to pass.
    static TestRules rules2009();

    bool isBuiltIn() const { return key == BuiltInKey; }
    int totalQuestions() const;
    /// Questions drawn from Part `part` (1 to 5); 0 outside that range.
    int drawnFrom(int part) const;
    /// True when every question drawn from Part `part` must be right to pass.
    bool mustAllBeRight(int part) const;
    /// The number of questions that must all be right.
    int mustBeRightCount() const;

    bool operator==(const TestRules&) const = default;
};

/// "Australian values questions" for the fifth Part, "questions from Part 2" for another;
/// "questions that must all be right" when the rule set names several Parts.
QString mustBeRightPhrase(const TestRules& rules);

/// How a rule set stands beside the real test, in one plain line such as "Like the real
/// test since 15 November 2020: 20 questions, 5 on Australian values, all 5 must be
/// right", made from the rule set's own numbers and date. With `until`, the date a later
/// rule set replaced it, it says "from ... until ..."; for a date after `today`, "from".
/// Empty when the rule set does not say when the real test took it up.
QString realTestLine(const TestRules& rules, const QDate& today, const QDate& until = QDate());

/// The plain line that goes beside the rules of 2009 wherever they are offered or
/// marked: they are the rules of 2009, and today's real test also needs every
/// Australian values question right.
QString rules2009Line();

/// "15 of 20 are needed to pass.", from the rule set's own numbers.
QString passMarkLine(const TestRules& rules);

/// The rule set in plain words for the box the user reads before the test starts: one
/// line each for the questions, the time and the warning, and what it takes to pass.
QStringList rulesBoxLines(const TestRules& rules);
