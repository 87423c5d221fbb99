/*
 * Builds made-up question tables for tests through chained calls that record Part sizes, shape
 * callbacks and optional booklet and audio row makers. tables() turns these settings into numbered
 * questions, Part by Part. writeTo() calls tables() first and writes the same data as
 * tab-separated bank and index files into a TempHome, so the files and the in-memory tables always
 * agree. A negative size marks a Part as absent, and each table ends with one default spare record
 * that writeTo() leaves out.
 */
#include "QuestionBank.h"

#include "ContentFixture.h"

#include <QStringList>

namespace testsupport {

namespace {
// Maps a Part number from 1 to 5 to its title, so Part 1 reads titles[0]. The array is built once,
// on the first call.
const QString& titleOf(int part)
{
    static const QString titles[] = {PartTitles::Part1, PartTitles::Part2, PartTitles::Part3, PartTitles::Part4,
                                     PartTitles::Part5};
    return titles[part - 1];
}
} // namespace

// Sizes fill Parts in order from 1. For example, {5, 9, 12, 3} sets Parts 1 to 4 and leaves Part 5
// at its default of -1, which means absent. A sixth size would reach the assertion in part().
QuestionBank& QuestionBank::parts(std::initializer_list<int> sizes)
{
    int part = 1;
    for (int size : sizes)
        this->part(part++, size);
    return *this;
}

QuestionBank& QuestionBank::part(int part, int size)
{
    Q_ASSERT(part >= 1 && part <= 5);
    // Parts 1 to 4 are clamped to at least 0, so they always exist. Part 5 keeps a negative size,
    // which tables() and writeTo() read as no fifth bank: part(2, -3) stores 0, while part(5, -1)
    // stores -1.
    m_sizes[part - 1] = part == 5 ? size : qMax(size, 0);
    return *this;
}

QuestionBank& QuestionBank::shape(Shape shape)
{
    // Shapes run in the order they were added, so a later shape sees, and can overwrite, the
    // fields an earlier shape set.
    m_shapes << std::move(shape);
    return *this;
}

QuestionBank& QuestionBank::withBookletRows(BookletRow row)
{
    // An empty function selects the default row: the question's own number and page, with the
    // fixed hint rectangle 50, 110, 495, 160. Storing the function in the optional marks that
    // booklet rows are wanted.
    if (!row) {
        row = [](const QuestionRecord& question) {
            return BookletIndexRecord{question.QuestNo, question.PageNo, 50, 110, 495, 160};
        };
    }
    m_bookletRow = std::move(row);
    return *this;
}

QuestionBank& QuestionBank::withAudioRows(int digits)
{
    // Wraps the padded-name maker as an AudioRow that ignores the Part. Both overloads store into
    // the same member, so the last call wins.
    return withAudioRows([digits](const QuestionRecord& question, int) { return audioRowOf(question, digits); });
}

QuestionBank& QuestionBank::withAudioRows(AudioRow row)
{
    m_audioRow = std::move(row);
    return *this;
}

AudioIndexRecord QuestionBank::audioRowOf(const QuestionRecord& question, int digits)
{
    // Pads the number with zeros to a width of `digits`. Question 7 with digits 3 gives q007.wav,
    // q007a1.wav, q007a2.wav and q007a3.wav, and digits 0 gives q7.wav.
    const QString stem = QStringLiteral("q%1").arg(question.QuestNo, digits, 10, QLatin1Char('0'));
    return {question.QuestNo, stem + QStringLiteral(".wav"), stem + QStringLiteral("a1.wav"),
            stem + QStringLiteral("a2.wav"), stem + QStringLiteral("a3.wav")};
}

ContentTables QuestionBank::tables() const
{
    // The lists are cleared so that each one holds only the generated rows plus its spare. The
    // start fields of skipped Parts keep whatever ContentTables gives them.
    ContentTables tables;
    tables.Questions.clear();
    tables.BookletIndex.clear();
    tables.AudioIndex.clear();
    std::int16_t* starts[] = {&tables.PartStart1, &tables.PartStart2, &tables.PartStart3, &tables.PartStart4,
                              &tables.PartStart5};
    for (int part = 1; part <= 5; ++part) {
        // A negative size skips the Part completely: it gets no questions and its start field is
        // not touched. Otherwise the start is the index of the Part's first question. With sizes
        // {5, 9}, Part 1 starts at 0 and Part 2 at 5.
        if (m_sizes[part - 1] < 0)
            continue;
        *starts[part - 1] = std::int16_t(tables.Questions.size());
        for (int i = 0; i < m_sizes[part - 1]; ++i) {
            // Numbers run on across Parts, counted from the questions made so far. With sizes {5,
            // 9}, the first question of Part 2 is number 6.
            const int number = int(tables.Questions.size()) + 1;
            QuestionRecord question;
            question.QuestNo = std::int16_t(number);
            question.Question = QStringLiteral("Question %1?").arg(number);
            question.Answer1 = QStringLiteral("First");
            question.Answer2 = QStringLiteral("Second");
            question.Answer3 = QStringLiteral("Third");
            // The right option cycles with the number: questions 1, 2, 3 and 4 get 1, 2, 0 and 1.
            question.CorrectAnswer = std::int16_t(number % 3);
            question.PageNo = std::int16_t(2 + part);
            question.PartTitle = titleOf(part);
            question.Explanation = QStringLiteral("Because %1.").arg(number);
            // Shapes run after the plain fields are set and before the row makers, so booklet and
            // audio rows are built from the shaped question.
            for (const Shape& shape : m_shapes)
                shape(question, part, i);
            tables.Questions.append(question);
            if (m_bookletRow)
                tables.BookletIndex.append((*m_bookletRow)(question));
            if (m_audioRow)
                tables.AudioIndex.append((*m_audioRow)(question, part));
        }
    }
    // Each table gets one default record after the generated rows. This is why writeTo() loops
    // with i + 1 < size.
    tables.Questions.append(QuestionRecord{});
    tables.BookletIndex.append(BookletIndexRecord{});
    tables.AudioIndex.append(AudioIndexRecord{});
    return tables;
}

QString QuestionBank::bankRow(const QuestionRecord& question)
{
    // Field order is number, question, the three answers, right answer, page and explanation. The
    // Part title is not written into the row.
    return QStringList{QString::number(question.QuestNo), question.Question, question.Answer1, question.Answer2,
                       question.Answer3, QString::number(question.CorrectAnswer), QString::number(question.PageNo),
                       question.Explanation}
        .join(QLatin1Char('\t'));
}

void QuestionBank::writeTo(const TempHome& home) const
{
    const ContentTables built = tables();
    for (int part = 1; part <= 5; ++part) {
        if (m_sizes[part - 1] < 0)
            continue;
        QStringList rows;
        // Each bank file holds only the rows of its own Part, taken from the same tables the test
        // can load.
        for (int i = built.partFirst(part); i < built.partEnd(part); ++i)
            rows << bankRow(built.Questions.at(i));
        writeContentFile(home, QStringLiteral("testQ%1.etf").arg(part), rows);
    }
    if (m_bookletRow) {
        QStringList rows;
        for (int i = 0; i + 1 < built.BookletIndex.size(); ++i) {
            const BookletIndexRecord& row = built.BookletIndex.at(i);
            rows << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6")
                        .arg(row.QuestNo)
                        .arg(row.Page)
                        .arg(row.HintPos1)
                        .arg(row.HintPos2)
                        .arg(row.HintPos3)
                        .arg(row.HintPos4);
        }
        writeContentFile(home, QStringLiteral("pdfindx.etf"), rows);
    }
    if (m_audioRow) {
        QStringList rows;
        for (int i = 0; i + 1 < built.AudioIndex.size(); ++i) {
            const AudioIndexRecord& row = built.AudioIndex.at(i);
            const QStringList names{row.QuestionWav, row.Answer1Wav, row.Answer2Wav, row.Answer3Wav};
            rows << QString::number(row.QuestNo) + QLatin1Char('\t') + names.join(QLatin1Char('\t'));
            for (const QString& name : names) {
                // Each name ending in ".wav" gets a four-byte file under Audio/ holding "RIFF". A
                // custom AudioRow can return names without that ending, and then no file is
                // written for them.
                if (name.endsWith(QLatin1String(".wav")))
                    home.write(QStringLiteral("Audio/") + name, "RIFF");
            }
        }
        writeContentFile(home, QStringLiteral("wavindx.etf"), rows);
    }
}

} // namespace testsupport
