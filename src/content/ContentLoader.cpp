#include "ContentLoader.h"

#include "ContentFile.h"
#include "core/FileAccess.h"
#include "core/MessageBoxService.h"
#include "core/RunTimeError.h"

#include <QFileInfo>


#include <array>
#include <new>
#include <stdexcept>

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

// Steps shared by the three loaders: decrypt, grow the table to hold every row (so
// rows behind a failing one stay as empty records), then fill the rows one by one.
// `onStart` receives the index of the first row before anything is resized.
template <int Columns, typename Record, typename OnStart, typename FillRow>
void loadTable(const QString& path, QVector<Record>& table, ContentFileOutcome& outcome, const QString& password,
               OnStart&& onStart, FillRow&& fillRow)
{
    const QString text = readContentText(path, password);
    const QStringView rows(text);
    const qsizetype last = lastRowIndex(rows);
    outcome.rowsHeld = last + 1;

    const qsizetype start = table.size() - 1;
    onStart(start);

    const qsizetype newSize = start + last + 2;
    if (qint64(newSize) * qint64(sizeof(Record)) > MaxTableBytes)
        throw RunTimeError(ErrorNumber::OutOfMemory);
    table.resize(newSize);

    qsizetype from = 0;
    for (qsizetype k = 0; k <= last; ++k) {
        qsizetype end = rows.indexOf(u'\r', from);
        if (end < 0)
            end = rows.size();
        const RowFields<Columns> fields(rows.mid(from, end - from));
        fillRow(table[start + k], fields);
        ++outcome.rowsLoaded;
        from = end + 1;
    }
}

// Runs one loader: its body under the trap, with the file's outcome kept for the summary.
template <typename Body>
bool loadOneFile(ContentLoadContext& context, const QString& label, const QString& path, Body&& body)
{
    ContentFileOutcome outcome{path, 0, -1};
    const bool loaded = underTrap(context, label, path, [&] { body(outcome); });
    context.outcomes.append(outcome);
    return loaded;
}

} // namespace

bool Loadfile(const QString& path, const QString& partTitle, QVector<QuestionRecord>& table,
              std::int16_t& start, ContentLoadContext& context)
{
    if (path.isEmpty()) {
        context.dialogs.tell(QStringLiteral("File Error!"), QStringLiteral("Warning - File Error"),
                             MsgIcon::Exclamation);
        return false;
    }
    return loadOneFile(context, QStringLiteral("Loadfile"), path, [&](ContentFileOutcome& outcome) {
        loadTable<8>(
            path, table, outcome, passwordOf(context),
            [&](qsizetype first) {
                // The start index is a 16-bit number.
                if (first > 32767)
                    throw RunTimeError(ErrorNumber::Overflow);
                start = std::int16_t(first);
            },
            [&](QuestionRecord& record, const RowFields<8>& fields) {
                // Field by field, so a failure part-way leaves the fields before it set.
                record.QuestNo = fields.number(0);
                record.Question = fields.text(1);
                record.Answer1 = fields.text(2);
                record.Answer2 = fields.text(3);
                record.Answer3 = fields.text(4);
                record.CorrectAnswer = fields.number(5);
                record.PageNo = fields.number(6);
                record.PartTitle = partTitle;
                record.Explanation = fields.text(7);
            });
    });
}

bool LoadPDF(const QString& path, QVector<BookletIndexRecord>& table, ContentLoadContext& context)
{
    return loadOneFile(context, QStringLiteral("LoadPDF"), path, [&](ContentFileOutcome& outcome) {
        loadTable<6>(
            path, table, outcome, passwordOf(context), [](qsizetype) {},
            [](BookletIndexRecord& record, const RowFields<6>& fields) {
                record.QuestNo = fields.number(0);
                record.Page = fields.number(1);
                record.HintPos1 = fields.number(2);
                record.HintPos2 = fields.number(3);
                record.HintPos3 = fields.number(4);
                record.HintPos4 = fields.number(5);
            });
    });
}

bool LoadWav(const QString& path, QVector<AudioIndexRecord>& table, ContentLoadContext& context)
{
    return loadOneFile(context, QStringLiteral("LoadWav"), path, [&](ContentFileOutcome& outcome) {
        loadTable<5>(
            path, table, outcome, passwordOf(context), [](qsizetype) {},
            [](AudioIndexRecord& record, const RowFields<5>& fields) {
                record.QuestNo = fields.number(0);
                record.QuestionWav = fields.text(1);
                record.Answer1Wav = fields.text(2);
                record.Answer2Wav = fields.text(3);
                record.Answer3Wav = fields.text(4);
            });
    });
}

void loadContent(ContentTables& tables, const QString& home, const QString& audioSetting,
                 ContentLoadContext& context)
{
    const auto progress = [&](const QString& label) {
        if (context.showProgress)
            context.showProgress(label);
    };
    const QString loading = QStringLiteral("Loading............");

    // The loaders' results are not looked at: a failed file has been reported and leaves
    // its table as it was, and the rest still loads.
    underTrap(context, QStringLiteral("Loading file"), QString(), [&] {
        tables.reset();

        progress(loading + QStringLiteral("\\testQ1.etf"));
        Loadfile(home + QStringLiteral("/testQ1.etf"), PartTitles::Part1, tables.Questions, tables.PartStart1,
                 context);
        progress(loading + QStringLiteral("\\testQ2.etf"));
        Loadfile(home + QStringLiteral("/testQ2.etf"), PartTitles::Part2, tables.Questions, tables.PartStart2,
                 context);
        progress(loading + QStringLiteral("\\testQ3.etf"));
        Loadfile(home + QStringLiteral("/testQ3.etf"), PartTitles::Part3, tables.Questions, tables.PartStart3,
                 context);
        progress(loading + QStringLiteral("\\testQ4.etf"));
        Loadfile(home + QStringLiteral("/testQ4.etf"), PartTitles::Part4, tables.Questions, tables.PartStart4,
                 context);
        // The fifth bank is optional: a home without it loads, and shows, exactly as before.
        if (QFileInfo::exists(home + QStringLiteral("/testQ5.etf"))) {
            progress(loading + QStringLiteral("\\testQ5.etf"));
            Loadfile(home + QStringLiteral("/testQ5.etf"), PartTitles::Part5, tables.Questions, tables.PartStart5,
                     context);
        }

        progress(loading + QStringLiteral("PDF content Index"));
        LoadPDF(home + QStringLiteral("/pdfindx.etf"), tables.BookletIndex, context);

        if (audioSetting == QLatin1String("true")) {
            progress(loading + QStringLiteral("Audio content Index"));
            LoadWav(home + QStringLiteral("/wavindx.etf"), tables.AudioIndex, context);
            progress(QStringLiteral("Loading..........................COMPLETED!"));
        }
    });
}

QVector<ContentFileOutcome> shortContentFiles(const QVector<ContentFileOutcome>& outcomes)
{
    QVector<ContentFileOutcome> shortFiles;
    for (const ContentFileOutcome& outcome : outcomes) {
        if (outcome.rowsLoaded == 0 || outcome.rowsLoaded < outcome.rowsHeld)
            shortFiles.append(outcome);
    }
    return shortFiles;
}
