#include "etf/ContentCheck.h"

#include "content/CRijndael.h"
#include "content/ContentLoader.h"
#include "core/FileAccess.h"
#include "core/MessageBoxService.h"
#include "core/RunTimeError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>
#include <array>
#include <cctype>

namespace {

// The loaders need a message box service; with a file name always given it is never
// asked, and if it were, the box goes into the error list rather than to a screen.
class RecordingMessageBoxes : public MessageBoxService {
public:
    explicit RecordingMessageBoxes(QVector<RecordedError>& errors) : m_errors(errors) {}
    MsgAnswer ask(const MessageBoxRequest& request) override
    {
        m_errors.append({0, request.title});
        return MsgAnswer::Ok;
    }

private:
    QVector<RecordedError>& m_errors;
};

struct Column {
    const char* name;
    bool numeric;
};

using FileKind = ContentKind;

const QVector<Column>& columnsOf(FileKind kind)
{
    static const QVector<Column> question{{"QuestNo", true},   {"Question", false},      {"Answer1", false},
                                          {"Answer2", false},  {"Answer3", false},       {"CorrectAnswer", true},
                                          {"PageNo", true},    {"Explanation", false}};
    static const QVector<Column> booklet{{"QuestNo", true},  {"Page", true},     {"HintPos1", true},
                                         {"HintPos2", true}, {"HintPos3", true}, {"HintPos4", true}};
    static const QVector<Column> audio{{"QuestNo", true},    {"QuestionWav", false}, {"Answer1Wav", false},
                                       {"Answer2Wav", false}, {"Answer3Wav", false}};
    switch (kind) {
    case FileKind::QuestionBank: return question;
    case FileKind::BookletIndex: return booklet;
    case FileKind::AudioIndex: return audio;
    }
    return question;
}

QString errorName(int number)
{
    switch (number) {
    case ErrorNumber::InvalidProcedureCall: return QStringLiteral("invalid procedure call or argument");
    case ErrorNumber::Overflow: return QStringLiteral("overflow");
    case ErrorNumber::OutOfMemory: return QStringLiteral("out of memory");
    case ErrorNumber::SubscriptOutOfRange: return QStringLiteral("subscript out of range");
    case ErrorNumber::TypeMismatch: return QStringLiteral("type mismatch");
    case ErrorNumber::PermissionDenied: return QStringLiteral("permission denied");
    case ErrorNumber::PathFileAccessError: return QStringLiteral("path/file access error");
    default: return QStringLiteral("unexpected error");
    }
}

// What an error number usually means for a content file, when no closer look found more.
QString genericCause(int number)
{
    switch (number) {
    case ErrorNumber::InvalidProcedureCall: return QStringLiteral("the file is missing or shorter than 2 bytes");
    case ErrorNumber::Overflow: return QStringLiteral("a number field is outside -32768..32767");
    case ErrorNumber::OutOfMemory: return QStringLiteral("the file is too large to load");
    case ErrorNumber::SubscriptOutOfRange:
        return QStringLiteral("an odd number of hex digits, a length field of zero or less (wrong password or "
                              "damaged file), or a row with too few fields");
    case ErrorNumber::TypeMismatch:
        return QStringLiteral("a character that is not a hex digit, or a number field that is not a number");
    case ErrorNumber::PermissionDenied: return QStringLiteral("the file may not be read");
    case ErrorNumber::PathFileAccessError: return QStringLiteral("the file cannot be read");
    default: return QStringLiteral("an unexpected failure while loading");
    }
}

QString quoted(QStringView value)
{
    constexpr qsizetype Longest = 40;
    QString shown = value.size() > Longest ? value.left(Longest).toString() + QStringLiteral("...") : value.toString();
    shown.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
    return u'"' + shown + u'"';
}

// What the loader will make of a file, found by going through the same steps with an
// eye on where they fail. `number` is the error the loader reports (0 for none).
struct Diagnosis {
    int number = 0;
    QString cause;
};

Diagnosis diagnose(const QString& path, FileKind kind, const QString& password)
{
    const QFileInfo info(path);
    if (!info.exists())
        return {ErrorNumber::InvalidProcedureCall, QStringLiteral("the file is missing")};
    if (info.isDir())
        return {ErrorNumber::PathFileAccessError, QStringLiteral("this is a folder, not a file")};
    const FileReadResult read = readRegularFile(path, MaxContentFileBytes + 2);
    switch (read.status) {
    case FileReadStatus::Ok: break;
    case FileReadStatus::NotRegularFile:
        return {ErrorNumber::PathFileAccessError,
                QStringLiteral("not a regular file (a named pipe or a device); the program does not read it")};
    case FileReadStatus::TooLarge:
        return {ErrorNumber::OutOfMemory,
                QStringLiteral("the file is larger than %1 MiB").arg(MaxContentFileBytes >> 20)};
    case FileReadStatus::PermissionDenied:
        return {ErrorNumber::PermissionDenied, QStringLiteral("the file may not be read")};
    case FileReadStatus::Missing: return {ErrorNumber::InvalidProcedureCall, QStringLiteral("the file is missing")};
    case FileReadStatus::ReadFailed: return {0, QStringLiteral("cannot be read")};
    }

    const ContentDecryption decryption = decryptContentFileBytes(read.bytes, password);
    if (!decryption.problem.isEmpty())
        return {decryption.errorNumber, decryption.problem};
    const QString text = contentTextFromBytes(decryption.plain);
    if (text.isEmpty())
        return {0, QStringLiteral("decrypts to a single byte, which holds no text")};

    const QVector<Column>& columns = columnsOf(kind);
    const QList<QStringView> rows = QStringView(text).split(u'\r');
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QList<QStringView> fields = rows[r].split(u'\t');
        // The usual cause of an empty last row: a line end after the last row.
        const QString hint = r > 0 && r == rows.size() - 1 && rows[r].trimmed().isEmpty()
                                 ? QStringLiteral(" (the text ends in a row separator)")
                                 : QString();
        if (rows[r].isEmpty()) {
            return {ErrorNumber::SubscriptOutOfRange,
                    QStringLiteral("row %1 is blank: an empty line in the table, where every line must be a row")
                            .arg(r + 1)
                        + hint};
        }
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (c >= fields.size()) {
                const QString cause = QStringLiteral("row %1 has %2 field(s), %3 are needed")
                                          .arg(r + 1)
                                          .arg(fields.size())
                                          .arg(columns.size());
                return {ErrorNumber::SubscriptOutOfRange, cause + hint};
            }
            if (!columns[c].numeric)
                continue;
            try {
                parseContentInt16(fields[c]);
            } catch (const RunTimeError& error) {
                const QString what = error.number() == ErrorNumber::Overflow
                                         ? QStringLiteral("is outside -32768..32767")
                                         : QStringLiteral("is not a number");
                const QString cause = QStringLiteral("row %1, column %2 (%3) %4: %5")
                                          .arg(r + 1)
                                          .arg(c + 1)
                                          .arg(QLatin1String(columns[c].name), what, quoted(fields[c]));
                return {error.number(), cause + hint};
            }
        }
    }
    return {};
}

struct ContentFileEntry {
    QString name;
    FileKind kind = FileKind::QuestionBank;
};

// How one content file went: which slots of its table it covers, and whether every
// row of it loaded.
struct FileResult {
    ContentFileEntry file;
    qsizetype first = 0;
    qsizetype rows = 0;
    bool loadedCleanly = false;
};

bool isTwoOption(const QuestionRecord& question)
{
    return question.Answer3 == QLatin1String("N/A") || question.Answer3 == QLatin1String("n/a");
}

class HomeChecker {
public:
    HomeChecker(const QString& home, const QString& password) : m_home(home), m_password(password) {}

    QStringList run()
    {
        load();
        checkQuestions();
        checkPartSizes();
        checkBookletIndex();
        checkAudioIndex();
        checkFixedFiles();
        return m_problems;
    }

private:
    void load()
    {
        RecordingMessageBoxes boxes(m_boxErrors);
        QVector<RecordedError> errors;
        ContentLoadContext context{.dialogs = boxes,
                                   .reportError = [&](int number, const QString& label, const QString&) {
                                       errors.append({number, label});
                                   },
                                   .password = m_password};

        const std::array<ContentFileEntry, 5> banks{{
            {QStringLiteral("testQ1.etf"), FileKind::QuestionBank},
            {QStringLiteral("testQ2.etf"), FileKind::QuestionBank},
            {QStringLiteral("testQ3.etf"), FileKind::QuestionBank},
            {QStringLiteral("testQ4.etf"), FileKind::QuestionBank},
            {QStringLiteral("testQ5.etf"), FileKind::QuestionBank},
        }};
        const std::array<QString, 5> titles{PartTitles::Part1, PartTitles::Part2, PartTitles::Part3,
                                            PartTitles::Part4, PartTitles::Part5};
        std::array<std::int16_t*, 5> starts{&m_tables.PartStart1, &m_tables.PartStart2, &m_tables.PartStart3,
                                            &m_tables.PartStart4, &m_tables.PartStart5};

        // The same order as the program's start-up, one file at a time, so each failure
        // can be put down to its file. The fifth bank is optional, as it is there.
        for (std::size_t p = 0; p < banks.size(); ++p) {
            if (p == 4 && !QFileInfo::exists(filePath(banks[p].name)))
                break;
            const qsizetype first = m_tables.Questions.size() - 1;
            errors.clear();
            Loadfile(filePath(banks[p].name), titles[p], m_tables.Questions, *starts[p], context);
            m_banks.append(finish(banks[p], first, m_tables.Questions.size() - 1, errors));
        }
        {
            const ContentFileEntry entry{QStringLiteral("pdfindx.etf"), FileKind::BookletIndex};
            errors.clear();
            LoadPDF(filePath(entry.name), m_tables.BookletIndex, context);
            m_booklet = finish(entry, 0, m_tables.BookletIndex.size() - 1, errors);
        }
        {
            const ContentFileEntry entry{QStringLiteral("wavindx.etf"), FileKind::AudioIndex};
            errors.clear();
            LoadWav(filePath(entry.name), m_tables.AudioIndex, context);
            m_audio = finish(entry, 0, m_tables.AudioIndex.size() - 1, errors);
        }
        for (const RecordedError& box : m_boxErrors)
            m_problems << QStringLiteral("unexpected message box \"%1\" while loading").arg(box.label);
    }

    FileResult finish(const ContentFileEntry& entry, qsizetype first, qsizetype end,
                      const QVector<RecordedError>& errors)
    {
        FileResult result{entry, first, end - first, errors.isEmpty()};
        if (!errors.isEmpty()) {
            const Diagnosis diagnosis = diagnose(filePath(entry.name), entry.kind, m_password);
            for (const RecordedError& error : errors) {
                const QString cause = diagnosis.number == error.number ? diagnosis.cause : genericCause(error.number);
                m_problems << QStringLiteral("%1: error %2 in %3 (%4): %5")
                                  .arg(entry.name)
                                  .arg(error.number)
                                  .arg(error.label, errorName(error.number), cause);
            }
        } else if (result.rows == 0) {
            // The program says nothing here; it just has no rows from this file.
            const Diagnosis diagnosis = diagnose(filePath(entry.name), entry.kind, m_password);
            m_problems << QStringLiteral("%1: %2; the program loads no rows from it and shows no message")
                              .arg(entry.name,
                                   diagnosis.cause.isEmpty() ? QStringLiteral("decrypts to nothing") : diagnosis.cause);
            result.loadedCleanly = false;
        }
        return result;
    }

    QString filePath(const QString& name) const { return m_home + u'/' + name; }

    qsizetype questionCount() const { return m_tables.Questions.size() - 1; }

    // The bank holding question slot i, when that bank loaded every row.
    const FileResult* cleanBankOf(qsizetype index) const
    {
        for (const FileResult& bank : m_banks) {
            if (index >= bank.first && index < bank.first + bank.rows)
                return bank.loadedCleanly ? &bank : nullptr;
        }
        return nullptr;
    }

    bool allBanksClean() const
    {
        return std::all_of(m_banks.begin(), m_banks.end(), [](const FileResult& b) { return b.loadedCleanly; });
    }

    QString questionName(qsizetype index) const
    {
        const FileResult* bank = cleanBankOf(index);
        const QString where = bank ? QStringLiteral("%1 row %2").arg(bank->file.name).arg(index - bank->first + 1)
                                   : QStringLiteral("question %1").arg(index + 1);
        return QStringLiteral("%1 (QuestNo %2)").arg(where).arg(m_tables.Questions[index].QuestNo);
    }

    void checkQuestions()
    {
        QHash<int, qsizetype> firstWithNumber;
        for (qsizetype i = 0; i < questionCount(); ++i) {
            if (!cleanBankOf(i))
                continue;
            const QuestionRecord& q = m_tables.Questions[i];
            const QString name = questionName(i);

            const std::array<std::pair<const char*, const QString*>, 5> texts{{{"Question", &q.Question},
                                                                                {"Answer1", &q.Answer1},
                                                                                {"Answer2", &q.Answer2},
                                                                                {"Answer3", &q.Answer3},
                                                                                {"Explanation", &q.Explanation}}};
            for (const auto& [field, value] : texts) {
                if (value->trimmed().isEmpty())
                    m_problems << QStringLiteral("%1: %2 is empty").arg(name, QLatin1String(field));
            }
            if (!isTwoOption(q) && q.Answer3.compare(QLatin1String("n/a"), Qt::CaseInsensitive) == 0) {
                m_problems << QStringLiteral("%1: Answer3 %2 is shown as a third option in practice and tests but "
                                             "hidden in the answer review; write \"N/A\" or \"n/a\"")
                                  .arg(name, quoted(q.Answer3));
            }
            const int highest = isTwoOption(q) ? 1 : 2;
            if (q.CorrectAnswer < 0 || q.CorrectAnswer > highest) {
                m_problems << QStringLiteral("%1: CorrectAnswer %2 is outside 0..%3 (%4 options)")
                                  .arg(name)
                                  .arg(q.CorrectAnswer)
                                  .arg(highest)
                                  .arg(highest + 1);
            }
            if (q.PageNo <= 0)
                m_problems << QStringLiteral("%1: PageNo %2 is not a booklet page").arg(name).arg(q.PageNo);

            const auto seen = firstWithNumber.constFind(q.QuestNo);
            if (seen != firstWithNumber.constEnd()) {
                m_problems << QStringLiteral("%1: QuestNo %2 is already used by %3; the sample test finds questions "
                                             "by number and would always take the first")
                                  .arg(name)
                                  .arg(q.QuestNo)
                                  .arg(questionName(seen.value()));
            } else {
                firstWithNumber.insert(q.QuestNo, i);
            }
        }
    }

    void checkPartSizes()
    {
        // A sample test draws 3, 7 and 10 questions from Parts 1 to 3.
        const std::array<int, 3> drawn{3, 7, 10};
        for (std::size_t p = 0; p < drawn.size(); ++p) {
            const FileResult& bank = m_banks[p];
            if (bank.loadedCleanly && bank.rows < drawn[p]) {
                m_problems << QStringLiteral("%1: Part %2 has %3 question(s); a sample test draws %4 from it")
                                  .arg(bank.file.name)
                                  .arg(p + 1)
                                  .arg(bank.rows)
                                  .arg(drawn[p]);
            }
        }
    }

    void checkRowCount(const FileResult& index)
    {
        if (index.loadedCleanly && allBanksClean() && index.rows != questionCount()) {
            m_problems << QStringLiteral("%1: %2 rows, but the question banks hold %3 questions; row i of the index "
                                         "belongs to question i")
                              .arg(index.file.name)
                              .arg(index.rows)
                              .arg(questionCount());
        }
    }

    // The index row's question. When a bank failed, positions no longer line up and
    // comparing them would only bury the real problem.
    const QuestionRecord* matchingQuestion(qsizetype row) const
    {
        if (row >= questionCount() || !allBanksClean())
            return nullptr;
        return &m_tables.Questions[row];
    }

    void checkQuestNo(const FileResult& index, qsizetype row, std::int16_t questNo)
    {
        const QuestionRecord* question = matchingQuestion(row);
        if (question && question->QuestNo != questNo) {
            m_problems << QStringLiteral("%1 row %2: QuestNo %3 does not match the question at the same position, %4")
                              .arg(index.file.name)
                              .arg(row + 1)
                              .arg(questNo)
                              .arg(questionName(row));
        }
    }

    void checkBookletIndex()
    {
        checkRowCount(m_booklet);
        if (!m_booklet.loadedCleanly)
            return;
        for (qsizetype row = 0; row < m_booklet.rows; ++row) {
            const BookletIndexRecord& entry = m_tables.BookletIndex[row];
            checkQuestNo(m_booklet, row, entry.QuestNo);
            const QuestionRecord* question = matchingQuestion(row);
            if (question && question->PageNo != entry.Page) {
                m_problems << QStringLiteral("%1: PageNo %2 differs from Page %3 in %4 row %5")
                                  .arg(questionName(row))
                                  .arg(question->PageNo)
                                  .arg(entry.Page)
                                  .arg(m_booklet.file.name)
                                  .arg(row + 1);
            }
            if (entry.HintPos3 <= 0 || entry.HintPos4 <= 0) {
                m_problems << QStringLiteral("%1 row %2 (QuestNo %3): hint rectangle %4 x %5 needs a positive width "
                                             "and height")
                                  .arg(m_booklet.file.name)
                                  .arg(row + 1)
                                  .arg(entry.QuestNo)
                                  .arg(entry.HintPos3)
                                  .arg(entry.HintPos4);
            }
        }
    }

    void checkAudioIndex()
    {
        checkRowCount(m_audio);
        if (!m_audio.loadedCleanly)
            return;
        const QDir audioDir(filePath(QStringLiteral("Audio")));
        const bool haveAudioDir = audioDir.exists();
        if (!haveAudioDir && m_audio.rows > 0)
            m_problems << QStringLiteral("Audio: the folder of wave files is missing");

        for (qsizetype row = 0; row < m_audio.rows; ++row) {
            const AudioIndexRecord& entry = m_tables.AudioIndex[row];
            checkQuestNo(m_audio, row, entry.QuestNo);
            if (!haveAudioDir)
                continue;
            const QuestionRecord* question = matchingQuestion(row);
            // Without its question there is no telling whether a third option exists.
            const bool skipThird = !question || isTwoOption(*question);
            const std::array<std::pair<const char*, const QString*>, 4> waves{{{"QuestionWav", &entry.QuestionWav},
                                                                                {"Answer1Wav", &entry.Answer1Wav},
                                                                                {"Answer2Wav", &entry.Answer2Wav},
                                                                                {"Answer3Wav", &entry.Answer3Wav}}};
            for (std::size_t w = 0; w < waves.size(); ++w) {
                if (w == 3 && skipThird)
                    continue;
                const auto& [field, name] = waves[w];
                const QString where =
                    QStringLiteral("%1 row %2 (QuestNo %3)").arg(m_audio.file.name).arg(row + 1).arg(entry.QuestNo);
                if (name->isEmpty())
                    m_problems << QStringLiteral("%1: %2 is empty").arg(where, QLatin1String(field));
                else if (!QFileInfo(audioDir.filePath(*name)).isFile())
                    m_problems << QStringLiteral("%1: %2 Audio/%3 is missing").arg(where, QLatin1String(field), *name);
            }
        }
    }

    void checkFixedFiles()
    {
        for (const QString& name : {QStringLiteral("Audio/chimes.wav"), QStringLiteral("Audio/chord.wav"),
                                    QStringLiteral("greentick1.gif"), QStringLiteral("redcross1.gif")}) {
            if (!QFileInfo(filePath(name)).isFile())
                m_problems << QStringLiteral("%1: missing (the answer feedback window needs it)").arg(name);
        }
    }

    QString m_home;
    QString m_password;
    ContentTables m_tables;
    QVector<RecordedError> m_boxErrors;
    QVector<FileResult> m_banks; ///< the four banks, and the fifth when the home has one
    FileResult m_booklet;
    FileResult m_audio;
    QStringList m_problems;
};

} // namespace

std::optional<ContentKind> contentKindOf(const QString& fileName)
{
    const QString name = fileName.toLower();
    for (const char* bank : {"testq1.etf", "testq2.etf", "testq3.etf", "testq4.etf", "testq5.etf"}) {
        if (name == QLatin1String(bank))
            return ContentKind::QuestionBank;
    }
    if (name == QLatin1String("pdfindx.etf"))
        return ContentKind::BookletIndex;
    if (name == QLatin1String("wavindx.etf"))
        return ContentKind::AudioIndex;
    return std::nullopt;
}

int contentColumnCount(ContentKind kind)
{
    return int(columnsOf(kind).size());
}

QString contentKindName(ContentKind kind)
{
    switch (kind) {
    case ContentKind::QuestionBank: return QStringLiteral("a question bank row");
    case ContentKind::BookletIndex: return QStringLiteral("a booklet index row");
    case ContentKind::AudioIndex: return QStringLiteral("an audio index row");
    }
    return QString();
}

QStringList quoteWarnings(ContentKind kind, QStringView row)
{
    QStringList warnings;
    const QVector<Column>& columns = columnsOf(kind);
    const QList<QStringView> fields = row.split(u'\t');
    for (qsizetype c = 0; c < columns.size() && c < fields.size(); ++c) {
        if (columns[c].numeric)
            continue;
        // The loader's line feed after a CR row end sits at the start of the next row's
        // first field, which is numeric, so a text field is seen as written.
        const QStringView field = fields[c];
        const bool begins = field.startsWith(u'"');
        const bool ends = field.size() > (begins ? 1 : 0) && field.endsWith(u'"');
        if (!begins && !ends)
            continue;
        const QString where = begins && ends ? QStringLiteral("begins and ends")
                              : begins       ? QStringLiteral("begins")
                                             : QStringLiteral("ends");
        warnings << QStringLiteral("column %1 (%2) %3 with a double quote, which the program removes when loading: %4")
                        .arg(c + 1)
                        .arg(QLatin1String(columns[c].name), where, quoted(field));
    }
    return warnings;
}

QStringList contentQuoteWarnings(const QString& home, const QString& password)
{
    QStringList warnings;
    for (const char* name :
         {"testQ1.etf", "testQ2.etf", "testQ3.etf", "testQ4.etf", "testQ5.etf", "pdfindx.etf", "wavindx.etf"}) {
        const QString fileName = QLatin1String(name);
        const FileReadResult read = readRegularFile(home + u'/' + fileName, MaxContentFileBytes + 2);
        if (read.status != FileReadStatus::Ok)
            continue; // reported as a problem already, or the optional fifth bank is not there
        const ContentDecryption decryption = decryptContentFileBytes(read.bytes, password);
        if (!decryption.problem.isEmpty())
            continue;
        const QString text = contentTextFromBytes(decryption.plain);
        const QList<QStringView> rows = QStringView(text).split(u'\r');
        for (qsizetype r = 0; r < rows.size(); ++r) {
            for (const QString& warning : quoteWarnings(*contentKindOf(fileName), rows[r]))
                warnings << QStringLiteral("%1 row %2, %3").arg(fileName).arg(r + 1).arg(warning);
        }
    }
    return warnings;
}

ContentDecryption decryptContentFileBytes(const QByteArray& fileBytes, const QString& password)
{
    if (fileBytes.size() < 2) {
        return {{}, ErrorNumber::InvalidProcedureCall,
                QStringLiteral("shorter than 2 bytes; a content file is hex digits followed by CR LF")};
    }
    const QByteArrayView hexText = QByteArrayView(fileBytes).first(fileBytes.size() - 2);
    const bool endsWithLineEnd = fileBytes.endsWith("\r\n");
    const QString lineEndHint =
        endsWithLineEnd ? QString()
                        : QStringLiteral("; the file must end with two line-end bytes (CR LF), which are never read");

    QByteArray cipherBytes;
    try {
        cipherBytes = decodeContentHex(hexText);
    } catch (const RunTimeError& error) {
        if (error.number() == ErrorNumber::TypeMismatch) {
            const qsizetype even = hexText.size() & ~qsizetype(1);
            for (qsizetype i = 0; i < even; ++i) {
                const auto byte = static_cast<unsigned char>(hexText[i]);
                if (!std::isxdigit(byte))
                    return {{}, error.number(),
                            QStringLiteral("byte %1 (code %2) is not a hex digit").arg(i).arg(byte)};
            }
            return {{}, error.number(), genericCause(error.number())};
        }
        return {{}, error.number(), QStringLiteral("odd number of hex digits (%1)").arg(hexText.size()) + lineEndHint};
    }
    if (cipherBytes.isEmpty())
        return {{}, 0, QStringLiteral("decrypts to nothing: the file holds no hex digits")};

    QByteArray plain;
    try {
        CRijndael cipher;
        plain = cipher.DecryptData(cipherBytes, contentPasswordBytes(password));
    } catch (const RunTimeError& error) {
        return {{}, error.number(),
                QStringLiteral("the length field decrypts to zero or less (wrong password or damaged file)")};
    }
    if (plain.isEmpty()) {
        if (cipherBytes.size() % 32 != 0) {
            return {{}, 0,
                    QStringLiteral("decrypts to nothing: %1 encrypted bytes is not a multiple of 32 (truncated file?)")
                            .arg(cipherBytes.size()) +
                        lineEndHint};
        }
        return {{}, 0,
                QStringLiteral("decrypts to nothing: the length field is larger than the data (wrong password or "
                               "damaged file)")};
    }
    return {plain, 0, {}};
}

LoadedHome loadHomeRecorded(const QString& home, const QString& password)
{
    LoadedHome loaded;
    RecordingMessageBoxes boxes(loaded.errors);
    ContentLoadContext context{.dialogs = boxes,
                               .reportError = [&](int number, const QString& label, const QString&) {
                                   loaded.errors.append({number, label});
                               },
                               .password = password};
    loadContent(loaded.tables, home, QStringLiteral("true"), context);
    return loaded;
}

QStringList checkContentHome(const QString& home, const QString& password)
{
    return HomeChecker(home, password).run();
}
