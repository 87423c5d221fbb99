#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

/// What the booklet maker needs from the question banks: which page answers each
/// question, and so which Part each page of the booklet belongs to, and the right answer
/// to look for in the paragraph that gives the hint.
class BookletQuestions {
public:
    struct Question {
        int bank = 0; ///< 1 to 5, the Part the question belongs to
        int questNo = 0;
        int page = 0;
        QString question;
        QString rightAnswer;
        bool trueFalse = false; ///< the options are True and False
    };

    /// One non-blank line of a tab-separated source table: its line number and fields.
    struct SourceRow {
        int line = 0;
        QStringList fields;
    };
    /// The non-blank lines of a UTF-8 tab-separated table (booklet text, hints, banks),
    /// or an empty list and `error` set when the file cannot be read.
    static QList<SourceRow> readRows(const QString& path, QString& error);
    /// A text field as the program reads it: one enclosing pair of double quotes taken
    /// off, doubled quotes made single.
    static QString cleanField(QString text);

    /// Reads question bank tables (number, question, three options, right option, page,
    /// explanation; tab-separated, one question a line). A file named testQ<n>.tsv is
    /// bank n, any other the next bank after the one before it. Returns an empty list
    /// and sets `error` when a file cannot be read or a row is malformed.
    static QList<Question> read(const QStringList& paths, QString& error);

    /// The Part of every page from `firstPage` to `lastPage`: the bank of most of the
    /// questions the page answers (the lower bank on a tie), and for a page that answers
    /// none the Part of the page before it (Part 1 for the first pages).
    static QMap<int, int> partsOfPages(const QList<Question>& questions, int firstPage, int lastPage);

    /// The title printed at the top of a page of Part `part` (1 to 5).
    static QString partTitle(int part);

    /// The words of `answer` that carry meaning (no "the", "and" and the like), as
    /// compared with a paragraph's: lower case, a plural or past ending taken off.
    static QStringList meaningfulWords(const QString& answer);
    /// How many of the meaningful words of `answer` stand in `paragraph`.
    static int wordsFoundIn(const QString& answer, const QString& paragraph);
    /// True when fewer than half of the meaningful words of `answer` (and at least one
    /// is there) stand in `paragraph`: the hint may point at the wrong paragraph.
    static bool fewAnswerWordsIn(const QString& answer, const QString& paragraph);
};
