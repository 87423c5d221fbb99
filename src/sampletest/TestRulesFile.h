#pragma once

#include "sampletest/TestRules.h"

#include <QString>
#include <QStringList>
#include <QVector>

/// The rule sets a home's testrules.ini adds beside the built-in rules of 2009.
///
/// The file is plain INI text (UTF-8, lines ending in LF or CR LF, comments starting with
/// ; or #), one [section] per rule set. The section name may hold letters, digits, - and
/// _ and becomes part of the rule set's result file name. Its settings:
///
///     name = Sample Test (Current Rules)   what the menu and the rules box call it
///     in_force_from = 2020-11-15           optional: when the real test took the rules up
///     part1 = 5  ...  part5 = 5            questions drawn from each Part (missing: 0)
///     minutes = 45                         the time for the whole test
///     warning_minutes_left = 10            when the warning comes (0: no warning)
///     pass_mark = 15                       right answers needed to pass
///     all_right_parts = 5                  optional: Parts whose questions must all be right
struct TestRulesFile {
    /// The name of the file in the home folder.
    static inline const QString FileName = QStringLiteral("testrules.ini");
    /// Anything larger is not a rules file a person wrote.
    static constexpr qint64 MaxBytes = 64 * 1024;

    /// The rule sets without a fault, in the order of the file.
    QVector<TestRules> ruleSets;
    /// Each fault in plain words, naming the line or the section; a section with a fault
    /// is left out of `ruleSets`.
    QStringList problems;
    /// False when the home has no rules file: then there is nothing to add and nothing wrong.
    bool present = false;

    /// Reads the rule sets from the text of a rules file.
    static TestRulesFile parse(const QString& text);
    /// Reads home/testrules.ini. A missing file gives no rule sets and no problems.
    static TestRulesFile read(const QString& homePath);
};
