#pragma once

#include "TempHome.h"
#include "content/ContentTables.h"

#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

namespace testsupport {

/// Builds the question banks a test needs, as loaded tables or as the files of a home:
///
///     const ContentTables tables = QuestionBank().parts({5, 9, 12, 3}).tables();
///     QuestionBank().parts({2, 2, 2, 2}).withBookletRows().withAudioRows(3).writeTo(home);
///
/// Questions are numbered from 1 in table order. Each one starts plain ("Question 7?",
/// "First", "Second", "Third", the right option turning round with the number, page
/// 2 + Part, "Because 7.", the Part's title) and a test shapes the fields it cares about.
class QuestionBank {
public:
    /// Called for each question after the plain fields are set: its Part (1 to 5) and its
    /// place in that Part (from 0). The number is already in `question.QuestNo`.
    using Shape = std::function<void(QuestionRecord& question, int part, int indexInPart)>;
    /// The booklet row of a question.
    using BookletRow = std::function<BookletIndexRecord(const QuestionRecord& question)>;
    /// The audio row of a question in Part `part`.
    using AudioRow = std::function<AudioIndexRecord(const QuestionRecord& question, int part)>;

    /// The sizes of Parts 1, 2, 3, 4 and, when a fifth size is given and not negative,
    /// of the optional fifth bank.
    QuestionBank& parts(std::initializer_list<int> sizes);
    /// The size of one Part (1 to 5). A fifth bank of size 0 is there but empty.
    QuestionBank& part(int part, int size);
    /// Shapes every question; a later shape runs after an earlier one.
    QuestionBank& shape(Shape shape);
    /// A booklet row for each question; by default page PageNo at 50, 110, 495 by 160.
    QuestionBank& withBookletRows(BookletRow row = {});
    /// An audio row for each question: q<number>.wav and q<number>a1..a3.wav, the number
    /// padded with zeros to `digits` (0: no padding).
    QuestionBank& withAudioRows(int digits = 0);
    /// An audio row for each question as `row` makes it.
    QuestionBank& withAudioRows(AudioRow row);
    /// The audio row withAudioRows(digits) gives a question, for a row to start from.
    static AudioIndexRecord audioRowOf(const QuestionRecord& question, int digits = 0);

    /// The tables as the loader leaves them, each with its spare entry at the end.
    ContentTables tables() const;
    /// Writes the banks testQ1..testQ4.etf (and testQ5.etf with a fifth bank) into `home`,
    /// with pdfindx.etf and wavindx.etf and a small wave file for each audio name ending in
    /// ".wav" when their rows were asked for.
    void writeTo(const TempHome& home) const;

    /// The row of a question as a bank file holds it.
    static QString bankRow(const QuestionRecord& question);

private:
    std::array<int, 5> m_sizes{0, 0, 0, 0, -1};
    QList<Shape> m_shapes;
    std::optional<BookletRow> m_bookletRow;
    std::optional<AudioRow> m_audioRow;
};

} // namespace testsupport
