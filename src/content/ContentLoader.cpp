#include "ContentLoader.h"

#include "ContentFile.h"
#include "HomeFolder.h"
#include "core/FileAccess.h"
#include "core/MessageBoxService.h"
#include "core/RunTimeError.h"

#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// The table grows to its full row count before a single row is read, so a file of
// nothing but row separators must not be allowed to ask for gigabytes of records.
constexpr qint64 MaxTableBytes = qint64(512) * 1024 * 1024;

// The run-time number for an internal error: a failure that none of the known numbers describes.
constexpr int InternalError = 51;

void report(ContentLoadContext& context, int number, const QString& label, const QString& file)
{
    if (context.reportError)
        context.reportError(number, label, file);
}

// Runs a routine's body under its error trap: any failure is reported with the
// routine's label and the routine gives up with false.
template <typename Body>
bool underTrap(ContentLoadContext& context, const QString& label, const QString& file, Body&& body)
{
    int number = 0;
    try {
        body();
        return true;
    } catch (const RunTimeError& error) {
        number = error.number();
    } catch (const std::bad_alloc&) {
        number = ErrorNumber::OutOfMemory;
    } catch (const std::length_error&) {
        number = ErrorNumber::OutOfMemory;
    } catch (...) {
        number = InternalError;
    }
    report(context, number, label, file);
    return false;
}

QString passwordOf(const ContentLoadContext& context)
{
    // A context built without a password still gets the content files read.
    return context.password.isEmpty() ? ContentPassword : context.password;
}

// Opens the file, reads all but its last two bytes (a line end nobody looks at) and
// decrypts them. Only a regular file is read, so a named pipe or a device standing in
// for a content file cannot hold up the start.
QString readContentText(const QString& path, const QString& password)
{
    if (path.isEmpty())
        throw RunTimeError(ErrorNumber::InvalidProcedureCall);
    const FileReadResult read = readRegularFile(path, MaxContentFileBytes + 2);
    if (read.status != FileReadStatus::Ok)
        throw RunTimeError(errorNumberFor(read.status));
    const qint64 length = read.bytes.size();
    if (length < 2)
        throw RunTimeError(ErrorNumber::InvalidProcedureCall);
    return DecryptContent(QByteArrayView(read.bytes).first(length - 2), password);
}

// Index of the last row: rows are separated by CR, and an empty text has none.
qsizetype lastRowIndex(QStringView text)
{
    return text.isEmpty() ? -1 : text.count(u'\r');
}

// The fields of one row, split at tabs up to the number the file kind uses. Asking for
// a column the row does not have is a subscript out of range. An empty row has no
// fields at all, so it fails on its first column.
template <int Wanted>
class RowFields {
public:
    explicit RowFields(QStringView row)
    {
        if (row.isEmpty())
            return;
        qsizetype from = 0;
        while (m_count < Wanted) {
            const qsizetype tab = row.indexOf(u'\t', from);
            if (tab < 0) {
                m_fields[m_count++] = row.mid(from);
                break;
            }
            m_fields[m_count++] = row.mid(from, tab - from);
            from = tab + 1;
        }
    }

    QStringView operator[](int column) const
    {
        if (column >= m_count)
            throw RunTimeError(ErrorNumber::SubscriptOutOfRange);
        return m_fields[column];
    }

    std::int16_t number(int column) const { return parseContentInt16((*this)[column]); }
    QString text(int column) const
    {
        return StripChars((*this)[column], u"\"", true, true, CompareMode::Binary).toString();
    }

private:
    std::array<QStringView, Wanted> m_fields{};
    int m_count = 0;
};

/// One content file read, decrypted and parsed into rows of its own, away from the
/// tables, so that files can be prepared side by side and still be put into the tables
/// (and their failures reported) one after another in the loading order.
template <typename Record>
struct PreparedTable {
    int readError = 0; ///< the file could not be read or decrypted: no rows are known
    qsizetype rowsHeld = -1;
    /// The rows filled before the first failing one, then that one as far as it got.
    QVector<Record> rows;
    qsizetype completeRows = 0;
    int rowError = 0; ///< the failure part-way through the rows
};

// The run-time number of a failure caught outside a routine's own trap.
int errorNumberOf(const std::exception_ptr& failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RunTimeError& error) {
        return error.number();
    } catch (const std::bad_alloc&) {
        return ErrorNumber::OutOfMemory;
    } catch (const std::length_error&) {
        return ErrorNumber::OutOfMemory;
    } catch (...) {
        return InternalError;
    }
}

// Reads and parses one file; touches nothing but its result, so it may run on any thread.
/// What to do with a row that cannot be read.
enum class BadRow { Stop, Skip };

template <int Columns, typename Record, typename FillRow>
PreparedTable<Record> prepareTable(const QString& path, const QString& password, FillRow&& fillRow,
                                   BadRow badRow = BadRow::Stop)
{
    PreparedTable<Record> prepared;
    QString text;
    try {
        text = readContentText(path, password);
    } catch (...) {
        prepared.readError = errorNumberOf(std::current_exception());
        return prepared;
    }
    const QStringView rows(text);
    const qsizetype last = lastRowIndex(rows);
    prepared.rowsHeld = last + 1;
    // A table this large is refused when the rows are put in, whatever goes before it.
    if (qint64(last + 2) * qint64(sizeof(Record)) > MaxTableBytes)
        return prepared;

    try {
        prepared.rows.reserve(last + 1);
        qsizetype from = 0;
        for (qsizetype k = 0; k <= last; ++k) {
            qsizetype end = rows.indexOf(u'\r', from);
            if (end < 0)
                end = rows.size();
            const RowFields<Columns> fields(rows.mid(from, end - from));
            // Field by field into the row's record, so a failure part-way leaves the
            // fields before it set.
            Record& record = prepared.rows.emplace_back();
            from = end + 1;
            if (badRow == BadRow::Skip) {
                // The row keeps its place (the indexes behind it stay in step with the
                // booklet and audio indexes) but stays an empty record, never a question.
                try {
                    fillRow(record, fields);
                    ++prepared.completeRows;
                } catch (const RunTimeError&) {
                    record = Record{};
                }
                continue;
            }
            fillRow(record, fields);
            ++prepared.completeRows;
        }
    } catch (...) {
        prepared.rowError = errorNumberOf(std::current_exception());
    }
    return prepared;
}

// Puts prepared rows into the table as the loader would have read them there: the table
// grows to hold every row of the file (so rows behind a failing one stay as empty
// records), and failures are raised in the order the reading would have met them.
// `onStart` receives the index of the first row before anything is resized.
template <typename Record, typename OnStart>
void applyTable(PreparedTable<Record>& prepared, QVector<Record>& table, ContentFileOutcome& outcome,
                OnStart&& onStart)
{
    if (prepared.readError != 0)
        throw RunTimeError(prepared.readError);
    outcome.rowsHeld = prepared.rowsHeld;

    const qsizetype start = table.size() - 1;
    onStart(start);

    const qsizetype newSize = start + prepared.rowsHeld + 1;
    if (qint64(newSize) * qint64(sizeof(Record)) > MaxTableBytes)
        throw RunTimeError(ErrorNumber::OutOfMemory);
    table.resize(newSize);

    for (qsizetype k = 0; k < prepared.rows.size(); ++k)
        table[start + k] = std::move(prepared.rows[k]);
    outcome.rowsLoaded = prepared.completeRows;
    prepared.rows = {};
    if (prepared.rowError != 0)
        throw RunTimeError(prepared.rowError);
}

// Runs one loader: its body under the trap, with the file's outcome kept for the summary.
template <typename Body>
bool loadOneFile(ContentLoadContext& context, const QString& label, const QString& path, Body&& body)
{
    ContentFileOutcome outcome{path, 0, -1};
    const bool loaded = underTrap(context, label, path, [&] { body(outcome); });
    outcome.reported = !loaded && context.reportError != nullptr;
    context.outcomes.append(outcome);
    return loaded;
}

PreparedTable<QuestionRecord> prepareQuestions(const QString& path, const QString& partTitle, const QString& password,
                                               BadRow badRow = BadRow::Stop)
{
    return prepareTable<8, QuestionRecord>(path, password, [&](QuestionRecord& record, const RowFields<8>& fields) {
        record.QuestNo = fields.number(0);
        record.Question = fields.text(1);
        record.Answer1 = fields.text(2);
        record.Answer2 = fields.text(3);
        record.Answer3 = fields.text(4);
        record.CorrectAnswer = fields.number(5);
        record.PageNo = fields.number(6);
        record.PartTitle = partTitle;
        record.Explanation = fields.text(7);
    }, badRow);
}

// The optional values bank: an empty file is an empty bank, and a row that cannot be
// read is left out of the questions while the rest of the bank loads.
PreparedTable<QuestionRecord> prepareOptionalQuestions(const QString& path, const QString& partTitle,
                                                       const QString& password)
{
    if (QFileInfo(path).isFile() && QFileInfo(path).size() == 0) {
        PreparedTable<QuestionRecord> empty;
        empty.rowsHeld = 0;
        return empty;
    }
    return prepareQuestions(path, partTitle, password, BadRow::Skip);
}

PreparedTable<BookletIndexRecord> prepareBookletIndex(const QString& path, const QString& password)
{
    return prepareTable<6, BookletIndexRecord>(path, password, [](BookletIndexRecord& record, const RowFields<6>& fields) {
        record.QuestNo = fields.number(0);
        record.Page = fields.number(1);
        record.HintPos1 = fields.number(2);
        record.HintPos2 = fields.number(3);
        record.HintPos3 = fields.number(4);
        record.HintPos4 = fields.number(5);
    });
}

PreparedTable<AudioIndexRecord> prepareAudioIndex(const QString& path, const QString& password)
{
    return prepareTable<5, AudioIndexRecord>(path, password, [](AudioIndexRecord& record, const RowFields<5>& fields) {
        record.QuestNo = fields.number(0);
        record.QuestionWav = fields.text(1);
        record.Answer1Wav = fields.text(2);
        record.Answer2Wav = fields.text(3);
        record.Answer3Wav = fields.text(4);
    });
}

// The three loaders' second halves, shared by the loaders themselves and the start-up
// sequence that prepares its files ahead.
bool applyQuestions(const QString& path, PreparedTable<QuestionRecord>& prepared, QVector<QuestionRecord>& table,
                    std::int16_t& start, ContentLoadContext& context, bool* placed = nullptr)
{
    if (path.isEmpty()) {
        context.dialogs.tell(QStringLiteral("File Error!"), QStringLiteral("Warning - File Error"),
                             MsgIcon::Exclamation);
        return false;
    }
    return loadOneFile(context, QStringLiteral("Loadfile"), path, [&](ContentFileOutcome& outcome) {
        applyTable(prepared, table, outcome, [&](qsizetype first) {
            // The start index is a 16-bit number.
            if (first > 32767)
                throw RunTimeError(ErrorNumber::Overflow);
            start = std::int16_t(first);
            if (placed)
                *placed = true;
        });
    });
}

bool applyBookletIndex(const QString& path, PreparedTable<BookletIndexRecord>& prepared,
                       QVector<BookletIndexRecord>& table, ContentLoadContext& context)
{
    return loadOneFile(context, QStringLiteral("LoadPDF"), path, [&](ContentFileOutcome& outcome) {
        applyTable(prepared, table, outcome, [](qsizetype) {});
    });
}

bool applyAudioIndex(const QString& path, PreparedTable<AudioIndexRecord>& prepared,
                     QVector<AudioIndexRecord>& table, ContentLoadContext& context)
{
    return loadOneFile(context, QStringLiteral("LoadWav"), path, [&](ContentFileOutcome& outcome) {
        applyTable(prepared, table, outcome, [](qsizetype) {});
    });
}

/// One step of the start-up sequence: `prepare` reads and parses its file and may run on
/// any thread; `apply` puts the rows into the tables and reports, on the calling thread.
struct LoadStep {
    QString progress;
    std::function<void()> prepare;
    std::function<void()> apply;
};

template <typename Record, typename Prepare, typename Apply>
LoadStep makeStep(QString progress, Prepare&& prepare, Apply&& apply)
{
    auto prepared = std::make_shared<PreparedTable<Record>>();
    return LoadStep{std::move(progress), [prepared, prepare] { *prepared = prepare(); },
                    [prepared, apply] { apply(*prepared); }};
}

// Prepares the steps' files side by side on the cores the machine has, while the steps
// are applied strictly in order as each one's file is ready: the progress labels, the
// tables and the error reports come out exactly as if the files were read one by one.
void runSteps(const std::vector<LoadStep>& steps, const std::function<void(const QString&)>& progress)
{
    const std::size_t workers = std::min<std::size_t>(steps.size(), std::max(1, QThread::idealThreadCount()));
    if (workers <= 1) {
        for (const LoadStep& step : steps) {
            progress(step.progress);
            step.prepare();
            step.apply();
        }
        return;
    }

    std::vector<std::promise<void>> prepared(steps.size());
    std::vector<std::future<void>> ready;
    for (std::promise<void>& promise : prepared)
        ready.push_back(promise.get_future());
    std::atomic<std::size_t> next{0};
    std::vector<std::jthread> threads;
    for (std::size_t t = 0; t < workers; ++t) {
        threads.emplace_back([&] {
            // Files are taken in loading order, so the one applied next is never left waiting
            // behind a later one.
            for (std::size_t i = next++; i < steps.size(); i = next++) {
                try {
                    steps[i].prepare();
                    prepared[i].set_value();
                } catch (...) {
                    prepared[i].set_exception(std::current_exception());
                }
            }
        });
    }
    for (std::size_t i = 0; i < steps.size(); ++i) {
        progress(steps[i].progress);
        ready[i].get();
        steps[i].apply();
    }
}

} // namespace

bool Loadfile(const QString& path, const QString& partTitle, QVector<QuestionRecord>& table,
              std::int16_t& start, ContentLoadContext& context)
{
    PreparedTable<QuestionRecord> prepared;
    if (!path.isEmpty())
        prepared = prepareQuestions(path, partTitle, passwordOf(context));
    return applyQuestions(path, prepared, table, start, context);
}

bool LoadPDF(const QString& path, QVector<BookletIndexRecord>& table, ContentLoadContext& context)
{
    PreparedTable<BookletIndexRecord> prepared = prepareBookletIndex(path, passwordOf(context));
    return applyBookletIndex(path, prepared, table, context);
}

bool LoadWav(const QString& path, QVector<AudioIndexRecord>& table, ContentLoadContext& context)
{
    PreparedTable<AudioIndexRecord> prepared = prepareAudioIndex(path, passwordOf(context));
    return applyAudioIndex(path, prepared, table, context);
}

void loadContent(ContentTables& tables, const QString& home, const QString& audioSetting,
                 ContentLoadContext& context)
{
    const auto progress = [&](const QString& label) {
        if (context.showProgress)
            context.showProgress(label);
    };
    const QString loading = QStringLiteral("Loading............");
    const QString password = passwordOf(context);

    // The question banks in loading order, each after the one before it in Questions.
    struct QuestionBank {
        QString fileName;
        const QString& partTitle;
        std::int16_t ContentTables::*start;
        int part;
        /// An optional bank is loaded only when its file is there: a home without it
        /// loads, and shows, exactly as before.
        bool optional = false;
    };
    const QuestionBank banks[] = {
        {QStringLiteral("testQ1.etf"), PartTitles::Part1, &ContentTables::PartStart1, 1},
        {QStringLiteral("testQ2.etf"), PartTitles::Part2, &ContentTables::PartStart2, 2},
        {QStringLiteral("testQ3.etf"), PartTitles::Part3, &ContentTables::PartStart3, 3},
        {QStringLiteral("testQ4.etf"), PartTitles::Part4, &ContentTables::PartStart4, 4},
        {QStringLiteral("testQ5.etf"), PartTitles::Part5, &ContentTables::PartStart5, 5, true},
    };

    // The loaders' results are not looked at: a failed file has been reported and leaves
    // its table as it was, and the rest still loads.
    underTrap(context, QStringLiteral("Loading file"), QString(), [&] {
        tables.reset();
        // Each bank says for itself whether it took its place in the table.
        tables.PartPlaced.fill(false);

        std::vector<LoadStep> steps;
        for (const QuestionBank& bank : banks) {
            const QString path = home + u'/' + bank.fileName;
            if (bank.optional && !QFileInfo::exists(path))
                continue;
            std::int16_t& start = tables.*bank.start;
            bool* placed = bank.part <= 4 ? &tables.PartPlaced[std::size_t(bank.part - 1)] : nullptr;
            const bool optional = bank.optional;
            steps.push_back(makeStep<QuestionRecord>(
                loading + u'\\' + bank.fileName,
                [path, title = bank.partTitle, password, optional] {
                    return optional ? prepareOptionalQuestions(path, title, password)
                                    : prepareQuestions(path, title, password);
                },
                [path, &tables, &start, &context, placed](PreparedTable<QuestionRecord>& prepared) {
                    applyQuestions(path, prepared, tables.Questions, start, context, placed);
                }));
        }

        const QString bookletPath = home + QStringLiteral("/pdfindx.etf");
        steps.push_back(makeStep<BookletIndexRecord>(
            loading + QStringLiteral("PDF content Index"),
            [bookletPath, password] { return prepareBookletIndex(bookletPath, password); },
            [bookletPath, &tables, &context](PreparedTable<BookletIndexRecord>& prepared) {
                applyBookletIndex(bookletPath, prepared, tables.BookletIndex, context);
            }));

        const bool audio = audioSetting == QLatin1String("true");
        if (audio) {
            const QString audioPath = home + QStringLiteral("/wavindx.etf");
            steps.push_back(makeStep<AudioIndexRecord>(
                loading + QStringLiteral("Audio content Index"),
                [audioPath, password] { return prepareAudioIndex(audioPath, password); },
                [audioPath, &tables, &context](PreparedTable<AudioIndexRecord>& prepared) {
                    applyAudioIndex(audioPath, prepared, tables.AudioIndex, context);
                }));
        }

        runSteps(steps, progress);
        // The word list is help, not content a window needs: a missing, unreadable or
        // faulty one only means no word help, so its problems are not reported here
        // (the content tool's check names them).
        tables.glossary = Glossary::read(HomeFolder(home).glossary());
        if (audio)
            progress(QStringLiteral("Loading..........................COMPLETED!"));
    });
}

QVector<ContentFileOutcome> shortContentFiles(const QVector<ContentFileOutcome>& outcomes)
{
    QVector<ContentFileOutcome> shortFiles;
    for (const ContentFileOutcome& outcome : outcomes) {
        // A file that gave nothing has said so in its error box already; one that lost only
        // some rows is named here too, with its count, which that box does not give.
        if (outcome.reported && outcome.rowsLoaded == 0)
            continue;
        if (outcome.rowsLoaded == 0 || outcome.rowsLoaded < outcome.rowsHeld)
            shortFiles.append(outcome);
    }
    return shortFiles;
}
