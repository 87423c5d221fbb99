#include "sampletest/TestRulesFile.h"

#include "core/FileAccess.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

namespace {

constexpr int MaxMinutes = 600;
constexpr int MaxKeyLength = 40;

const QString SettingList = QStringLiteral(
    "name, in_force_from, part1 to part5, minutes, warning_minutes_left, pass_mark and all_right_parts");

// One [section] as read, before its settings are checked together.
struct Section {
    QString key;
    int line = 0;
    bool broken = false;       ///< a fault was found on one of its lines
    bool headingFault = false; ///< its heading was refused; its settings are not checked further
    QHash<QString, std::pair<QString, int>> settings; ///< setting -> value and line
};

class Parser {
public:
    TestRulesFile run(const QString& text)
    {
        const QStringList lines = text.split(u'\n');
        for (int i = 0; i < lines.size(); ++i)
            readLine(lines[i], i + 1);
        for (Section& section : m_sections)
            finish(section);
        if (m_sections.isEmpty() && m_result.problems.isEmpty())
            m_result.problems << QStringLiteral("testrules.ini holds no rule set: add a [section] for each one");
        return m_result;
    }

private:
    void problem(int line, const QString& text)
    {
        m_result.problems << QStringLiteral("testrules.ini line %1: %2").arg(line).arg(text);
    }

    // A fault on a line while reading: the section being read cannot be trusted.
    void lineProblem(int line, const QString& text)
    {
        problem(line, text);
        if (!m_sections.isEmpty())
            m_sections.last().broken = true;
    }

    void sectionProblem(Section& section, const QString& text)
    {
        m_result.problems << QStringLiteral("testrules.ini [%1]: %2").arg(section.key, text);
        section.broken = true;
    }

    void readLine(QString line, int number)
    {
        if (line.endsWith(u'\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            return;
        if (line.startsWith(u'[')) {
            readHeading(line, number);
            return;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0) {
            lineProblem(number, QStringLiteral("\"%1\" is neither a [section] heading, a setting (name = value) nor a "
                                           "comment (starting with ;)")
                                .arg(line));
            return;
        }
        const QString name = line.left(equals).trimmed().toLower();
        const QString value = line.mid(equals + 1).trimmed();
        if (m_sections.isEmpty()) {
            lineProblem(number, QStringLiteral("the setting \"%1\" comes before the first [section]").arg(name));
            return;
        }
        Section& section = m_sections.last();
        static const QRegularExpression known(
            QStringLiteral("^(name|in_force_from|part[1-5]|minutes|warning_minutes_left|pass_mark|all_right_parts)$"));
        if (!known.match(name).hasMatch()) {
            lineProblem(number, QStringLiteral("\"%1\" is not a setting of a rule set; the settings are %2")
                                .arg(name, SettingList));
            return;
        }
        const auto earlier = section.settings.constFind(name);
        if (earlier != section.settings.constEnd()) {
            lineProblem(number, QStringLiteral("\"%1\" is set twice in [%2] (first on line %3)")
                                .arg(name, section.key)
                                .arg(earlier->second));
            return;
        }
        section.settings.insert(name, {value, number});
    }

    void readHeading(const QString& line, int number)
    {
        if (!line.endsWith(u']')) {
            lineProblem(number, QStringLiteral("the heading \"%1\" does not end with ]").arg(line));
            m_sections.append(Section{QString(), number, true, true, {}});
            return;
        }
        const QString key = line.mid(1, line.size() - 2).trimmed();
        Section section{key, number, false, false, {}};
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_-]+$"));
        if (!plain.match(key).hasMatch() || key.size() > MaxKeyLength) {
            section.headingFault = true;
            m_sections.append(section);
            lineProblem(number, QStringLiteral("the section name \"%1\" may hold only letters, digits, - and _ (at most "
                                           "%2), as it becomes part of the result file's name")
                                .arg(key)
                                .arg(MaxKeyLength));
            return;
        }
        if (key.compare(TestRules::BuiltInKey, Qt::CaseInsensitive) == 0) {
            section.headingFault = true;
            m_sections.append(section);
            lineProblem(number, QStringLiteral("[%1] is the name of the built-in rules of 2009, which stay as they are; "
                                           "give this rule set another name")
                                .arg(key));
            return;
        }
        for (const Section& other : m_sections) {
            if (other.key.compare(key, Qt::CaseInsensitive) == 0) {
                // Read the earlier line before appending: the append may move `other`.
                const int earlierLine = other.line;
                section.headingFault = true;
                m_sections.append(section);
                lineProblem(number,
                        QStringLiteral("the rule set [%1] is already defined on line %2").arg(key).arg(earlierLine));
                return;
            }
        }
        m_sections.append(section);
    }

    std::optional<int> number(Section& section, const QString& name, int lowest, int highest, bool required)
    {
        const auto found = section.settings.constFind(name);
        if (found == section.settings.constEnd()) {
            if (required)
                sectionProblem(section, QStringLiteral("the setting \"%1\" is missing").arg(name));
            return required ? std::nullopt : std::optional<int>(0);
        }
        const auto& [text, line] = *found;
        bool ok = false;
        const int value = text.toInt(&ok);
        if (!ok) {
            problem(line, QStringLiteral("%1 must be a whole number, not \"%2\"").arg(name, text));
            section.broken = true;
            return std::nullopt;
        }
        if (value < lowest || value > highest) {
            problem(line, QStringLiteral("%1 is %2, but must be from %3 to %4").arg(name).arg(value).arg(lowest).arg(highest));
            section.broken = true;
            return std::nullopt;
        }
        return value;
    }

    void finish(Section& section)
    {
        if (section.headingFault)
            return; // its heading was already reported, and the section is never offered
        TestRules rules;
        rules.key = section.key;

        const auto name = section.settings.constFind(QStringLiteral("name"));
        if (name == section.settings.constEnd() || name->first.isEmpty())
            sectionProblem(section, QStringLiteral("the setting \"name\" is missing or empty; it is what the menu shows"));
        else
            rules.name = name->first;

        const auto date = section.settings.constFind(QStringLiteral("in_force_from"));
        if (date != section.settings.constEnd()) {
            rules.inForceFrom = QDate::fromString(date->first, Qt::ISODate);
            if (!rules.inForceFrom.isValid()) {
                problem(date->second, QStringLiteral("in_force_from must be a date written as year-month-day, such as "
                                                     "2020-11-15, not \"%1\"")
                                          .arg(date->first));
                section.broken = true;
            }
        }

        bool countsKnown = true;
        for (int part = 1; part <= TestRules::PartCount; ++part) {
            const std::optional<int> count =
                number(section, QStringLiteral("part%1").arg(part), 0, TestRules::MaxQuestions, false);
            countsKnown = countsKnown && count.has_value();
            rules.perPart[part - 1] = count.value_or(0);
        }
        if (rules.perPart[3] > 0) {
            const int line = section.settings.value(QStringLiteral("part4")).second;
            problem(line, QStringLiteral("part4 must be 0: Part 4 is the non-testable section, and a test never "
                                         "draws from it"));
            section.broken = true;
        }
        const int total = rules.totalQuestions();
        if (countsKnown && total == 0)
            sectionProblem(section, QStringLiteral("no questions are drawn: set part1 to part5"));
        else if (countsKnown && total > TestRules::MaxQuestions)
            sectionProblem(section, QStringLiteral("%1 questions are drawn, but a test holds at most %2")
                                        .arg(total)
                                        .arg(TestRules::MaxQuestions));

        const std::optional<int> minutes = number(section, QStringLiteral("minutes"), 1, MaxMinutes, true);
        rules.minutes = minutes.value_or(0);
        if (minutes) {
            const std::optional<int> warning =
                number(section, QStringLiteral("warning_minutes_left"), 0, *minutes - 1, true);
            rules.warningMinutesLeft = warning.value_or(0);
        } else if (!section.settings.contains(QStringLiteral("warning_minutes_left"))) {
            sectionProblem(section, QStringLiteral("the setting \"warning_minutes_left\" is missing"));
        }

        const int highestMark = countsKnown && total >= 1 ? std::min(total, TestRules::MaxQuestions) : TestRules::MaxQuestions;
        const std::optional<int> passMark = number(section, QStringLiteral("pass_mark"), 1, highestMark, true);
        rules.passMark = passMark.value_or(0);

        readAllRightParts(section, rules);

        if (!section.broken)
            m_result.ruleSets.append(rules);
    }

    void readAllRightParts(Section& section, TestRules& rules)
    {
        const auto found = section.settings.constFind(QStringLiteral("all_right_parts"));
        if (found == section.settings.constEnd())
            return;
        const auto& [text, line] = *found;
        const QStringList items = text.split(u',', Qt::SkipEmptyParts);
        for (const QString& item : items) {
            bool ok = false;
            const int part = item.trimmed().toInt(&ok);
            if (!ok || part < 1 || part > TestRules::PartCount) {
                problem(line, QStringLiteral("all_right_parts lists Part numbers from 1 to 5, separated by commas; "
                                             "\"%1\" is not one")
                                  .arg(item.trimmed()));
                section.broken = true;
                continue;
            }
            if (rules.drawnFrom(part) == 0) {
                problem(line, QStringLiteral("all_right_parts names Part %1, but the rule set draws no question "
                                             "from it")
                                  .arg(part));
                section.broken = true;
                continue;
            }
            rules.allRight[part - 1] = true;
        }
    }

    TestRulesFile m_result;
    QVector<Section> m_sections;
};

} // namespace

TestRulesFile TestRulesFile::parse(const QString& text)
{
    TestRulesFile file = Parser().run(text);
    file.present = true;
    return file;
}

TestRulesFile TestRulesFile::read(const QString& homePath)
{
    const QString path = homePath + u'/' + FileName;
    if (!QFileInfo::exists(path))
        return {};
    TestRulesFile file;
    file.present = true;
    const FileReadResult read = readRegularFile(path, MaxBytes);
    switch (read.status) {
    case FileReadStatus::Ok: break;
    case FileReadStatus::TooLarge:
        file.problems << QStringLiteral("testrules.ini is larger than %1 KiB; it cannot be a rules file")
                             .arg(MaxBytes / 1024);
        return file;
    case FileReadStatus::NotRegularFile:
        file.problems << QStringLiteral("testrules.ini is not a plain file");
        return file;
    case FileReadStatus::PermissionDenied:
        file.problems << QStringLiteral("testrules.ini may not be read");
        return file;
    case FileReadStatus::Missing:
    case FileReadStatus::ReadFailed:
        file.problems << QStringLiteral("testrules.ini cannot be read");
        return file;
    }
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(read.bytes);
    if (decoder.hasError()) {
        file.problems << QStringLiteral("testrules.ini is not UTF-8 text");
        return file;
    }
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return parse(text);
}
