#include "sampletest/TestResult.h"

#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

namespace TestResult {

namespace {

// A number in the file stands between two blanks, as the classic file writer wrote a
// positive number: a blank where a minus sign would go, and one behind it.
QString number(int value)
{
    return QStringLiteral(" %1 ").arg(value);
}

} // namespace

void FindQuestionIndex(const QVector<QuestionRecord>& questions, const QString& text, int upperBound,
                       std::int16_t& found)
{
    found = 0;
    const int last = std::min(upperBound, int(questions.size()) - 1);
    for (int k = 0; k <= last; ++k) {
        if (QString::number(questions.at(k).QuestNo) == text) {
            found = std::int16_t(k);
            return;
        }
    }
}

std::int16_t GetQIndex(const QVector<QuestionRecord>& questions, const QString& text)
{
    std::int16_t found = 0;
    FindQuestionIndex(questions, text, int(questions.size()) - 1, found);
    return found;
}

MarkedTest markTest(const SessionState& state, const QVector<QuestionRecord>& questions)
{
    MarkedTest test;
    for (int i = 0; i < SessionState::TestLength; ++i) {
        const TestAnswer& answer = state.TestAnswers[i];
        const QuestionRecord& question = state.TestQuestions[i];
        MarkedQuestion row;
        row.chosenOption = answer.Chosen + 1;
        row.rightOption = question.CorrectAnswer + 1;
        row.right = answer.Correct == 1;
        row.questionIndex = GetQIndex(questions, QString::number(question.QuestNo));
        if (row.right)
            ++test.correctCount;
        else
            ++test.wrongCount;
        test.rows.append(row);
    }
    return test;
}

QString dateText(const QDate& date)
{
    return QLocale().toString(date, QLocale::ShortFormat);
}

QString resultFileName(const QDate& date)
{
    const QString text = dateText(date);
    QChar separator = QLatin1Char('-');
    if (text.contains(QLatin1Char('/')))
        separator = QLatin1Char('/');
    else if (text.contains(QLatin1Char('.')))
        separator = QLatin1Char('.');
    QStringList parts = text.split(separator);
    // A short date with no separator at all (possible only in unusual locales) comes
    // through whole; only letters and digits are kept, so the name stays a plain file name.
    const QString digits = parts.mid(0, 3).join(QString()).remove(QRegularExpression(QStringLiteral("[^\\w]")));
    return QStringLiteral("result") + digits + QStringLiteral(".txt");
}

QStringList resultLines(const MarkedTest& test, const QDate& date)
{
    QStringList lines;
    lines << QStringLiteral("Tested on ") + dateText(date);
    for (const MarkedQuestion& row : test.rows) {
        lines << QStringLiteral("Question=") + number(row.questionIndex + 1) + QStringLiteral("Correct Answer is ") +
                     number(row.rightOption) + QStringLiteral("Your Answer was ") + number(row.chosenOption) +
                     (row.right ? QStringLiteral("= PASS") : QStringLiteral("= FAIL"));
    }
    lines << test.verdict() + QStringLiteral("Result = ") + number(test.correctCount) + QStringLiteral("/20");
    return lines;
}

QByteArray resultFileBytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLatin1() + "\r\n";
    return bytes;
}

bool writeResultFile(const QString& path, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes beside the target and renames at the end, so an old file stays
    // whole when writing fails halfway.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace TestResult
