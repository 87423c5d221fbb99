#include "EtfTool.h"

#include "etf/ContentAims.h"
#include "etf/ContentCheck.h"
#include "etf/ContentFigures.h"
#include "etf/FiguresTable.h"
#include "etf/HomeFigures.h"
#include "content/ContentFile.h"
#include "content/Glossary.h"
#include "content/HomeFolder.h"
#include "etf/ContentJson.h"
#include "core/FileAccess.h"
#include "sampletest/TestRulesFile.h"
#include "core/ReadWrite.h"
#include "core/RunTimeError.h"
#include "core/Settings.h"
#include "history/HistoryExport.h"
#include "history/HistoryImport.h"
#include "progress/ReadinessReport.h"
#include "progress/ReadinessStudy.h"
#include "sampletest/ReadinessSummary.h"
#include "history/HistoryPath.h"
#include "history/HistoryStore.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>

#include <algorithm>
#include <optional>
#include <sys/stat.h>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char UsageText[] =
    "Usage: tarvelo-etf COMMAND [ARGUMENTS] [--password P]\n"
    "\n"
    "Reads and writes the encrypted content files of Tarvelo2 (testQ1.etf to testQ4.etf,\n"
    "the optional testQ5.etf, pdfindx.etf, wavindx.etf).\n"
    "\n"
    "Commands:\n"
    "  encrypt               bytes on stdin -> content-file text on stdout\n"
    "  decrypt               content-file text on stdin -> the plain bytes on stdout\n"
    "  pack SRC.tsv OUT.etf  a UTF-8 table (one row per line, fields separated by tabs)\n"
    "                        -> content file OUT.etf\n"
    "  unpack IN.etf         content file -> the table as UTF-8, one row per line\n"
    "  dump HOME             loads HOME as the program does at start-up (audio included)\n"
    "                        and prints the tables and errors as JSON\n"
    "  check HOME [--aims]   lists what a content author should fix in HOME, its\n"
    "                        test rules file testrules.ini and word list glossary.tsv\n"
    "                        included, and prints the figures of its questions (size\n"
    "                        of each Part, how often the longest option is right,\n"
    "                        where right answers stand, how often True is right,\n"
    "                        repeats, sentence length, reading ease, questions\n"
    "                        without a hint or a wave); exits with 0 only when there\n"
    "                        is nothing to fix. Repeated questions and questions\n"
    "                        without a hint or a wave are always to fix; with --aims,\n"
    "                        so is every figure of a bank or the home that misses\n"
    "                        its aim\n"
    "  history [FILE]        prints a learner's study history as JSON (default: the\n"
    "                        history_path setting, else the user's history.sqlite);\n"
    "                        the file is only read\n"
    "  history import FILE.csv [--history FILE]\n"
    "                        brings an export of My Progress back into the history;\n"
    "                        answers already there are not added twice\n"
    "  ready HOME [--history FILE] [--date YYYY-MM-DD]\n"
    "                        prints \"Am I ready?\" for each test of HOME as JSON\n"
    "\n"
    "Options:\n"
    "  --password P          the content password (default: the program's own)\n"
    "  --aims                check: fail when the whole home misses an aim\n"
    "  --help                shows this text\n";

struct Streams {
    QIODevice& input;
    QIODevice& output;
    QIODevice& errors;
    bool outputFailed = false; ///< a write to `output` failed; the command must not report success
    QStringList arguments;
};

struct CommandLine {
    QString command;
    QStringList operands;
    QString password = ContentPassword;
    QString historyFile; ///< --history FILE
    QString date;        ///< --date YYYY-MM-DD
    bool help = false;
    bool aims = false;
};

// Every write to the output is checked: a full disk or a closed pipe must not end in a
// run that says it succeeded.
void writeOut(Streams& io, const QByteArray& bytes)
{
    if (io.outputFailed)
        return;
    if (io.output.write(bytes) != bytes.size())
        io.outputFailed = true;
}

void writeOut(Streams& io, const QString& text)
{
    writeOut(io, text.toUtf8());
}

void writeText(QIODevice& device, const QString& text)
{
    device.write(text.toUtf8());
}

// Reads a whole stream, but refuses one that goes on past `limit` bytes (/dev/zero, or
// far more than any content file) instead of filling the memory.
std::optional<QByteArray> readBounded(QIODevice& device, qint64 limit)
{
    QByteArray bytes;
    for (;;) {
        if (device.atEnd() && !device.isSequential())
            break;
        const QByteArray chunk = device.read(std::min<qint64>(qint64(1) << 20, limit + 1 - bytes.size()));
        if (chunk.isEmpty()) {
            if (device.isSequential() && device.waitForReadyRead(-1))
                continue;
            break;
        }
        bytes += chunk;
        if (bytes.size() > limit)
            return std::nullopt;
    }
    return bytes;
}

QString limitText(qint64 bytes)
{
    return QStringLiteral("%1 MiB").arg(bytes >> 20);
}

int fail(Streams& io, const QString& command, const QString& message, int exitCode = ExitFailure)
{
    writeText(io.errors, QStringLiteral("tarvelo-etf %1: %2\n").arg(command, message));
    return exitCode;
}

std::optional<CommandLine> parseCommandLine(const QStringList& arguments, Streams& io)
{
    CommandLine line;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            line.help = true;
        } else if (argument == QLatin1String("--password")) {
            if (i + 1 >= arguments.size()) {
                writeText(io.errors, QStringLiteral("tarvelo-etf: --password needs a value\n"));
                return std::nullopt;
            }
            line.password = arguments[++i];
        } else if (argument.startsWith(QLatin1String("--password="))) {
            line.password = argument.mid(int(qstrlen("--password=")));
        } else if (argument == QLatin1String("--history") || argument == QLatin1String("--date")) {
            if (i + 1 >= arguments.size()) {
                writeText(io.errors, QStringLiteral("tarvelo-etf: %1 needs a value\n").arg(argument));
                return std::nullopt;
            }
            (argument == QLatin1String("--history") ? line.historyFile : line.date) = arguments[++i];
        } else if (argument == QLatin1String("--aims")) {
            line.aims = true;
        } else if (argument.startsWith(QLatin1String("--"))) {
            writeText(io.errors, QStringLiteral("tarvelo-etf: unknown option %1\n").arg(argument));
            return std::nullopt;
        } else if (line.command.isEmpty()) {
            line.command = argument;
        } else {
            line.operands << argument;
        }
    }
    // An empty password would quietly give an all-zero key that no content file uses.
    if (line.password.isEmpty()) {
        writeText(io.errors, QStringLiteral("tarvelo-etf: the password must not be empty\n"));
        return std::nullopt;
    }
    return line;
}

// The most the tool reads from a file or stdin: a content file as large as the program
// loads, with its line end.
constexpr qint64 MaxInputBytes = MaxContentFileBytes + 2;

std::optional<QByteArray> readFile(Streams& io, const QString& command, const QString& path)
{
    // Like the program, read only regular files: a named pipe or a device would block or
    // never end.
    FileReadResult read = readRegularFile(path, MaxInputBytes);
    QString problem;
    switch (read.status) {
    case FileReadStatus::Ok: return std::move(read.bytes);
    case FileReadStatus::Missing: problem = QStringLiteral("no such file"); break;
    case FileReadStatus::NotRegularFile: problem = QStringLiteral("not a regular file"); break;
    case FileReadStatus::PermissionDenied: problem = QStringLiteral("permission denied"); break;
    case FileReadStatus::TooLarge:
        problem = QStringLiteral("larger than %1, the most the program loads").arg(limitText(MaxInputBytes));
        break;
    case FileReadStatus::ReadFailed: problem = QStringLiteral("read error"); break;
    }
    fail(io, command, QStringLiteral("cannot read %1: %2").arg(path, problem));
    return std::nullopt;
}

std::optional<QByteArray> readInput(Streams& io, const QString& command)
{
    std::optional<QByteArray> bytes = readBounded(io.input, MaxInputBytes);
    if (!bytes)
        fail(io, command,
             QStringLiteral("more than %1 on stdin, the most the program loads").arg(limitText(MaxInputBytes)));
    return bytes;
}

// The size of the content file for `plainBytes` bytes: the 4-byte length field and the
// data padded to whole 32-byte blocks, as hex, and the line end.
qint64 encryptedFileSize(qint64 plainBytes)
{
    const qint64 blocks = (plainBytes + 4 + 31) / 32;
    return blocks * 32 * 2 + 2;
}

// True when both names lead to the same file (also through links).
bool sameFile(const QString& a, const QString& b)
{
    struct stat first {};
    struct stat second {};
    if (::stat(QFile::encodeName(a).constData(), &first) != 0 || ::stat(QFile::encodeName(b).constData(), &second) != 0)
        return false;
    return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

int encrypt(Streams& io, const CommandLine& line)
{
    const std::optional<QByteArray> input = readInput(io, line.command);
    if (!input)
        return ExitFailure;
    const QByteArray& plain = *input;
    // The program cannot load a file whose length field is zero, so there is no point
    // in writing one.
    if (plain.isEmpty())
        return fail(io, line.command, QStringLiteral("nothing on stdin to encrypt"));
    if (encryptedFileSize(plain.size()) > MaxInputBytes)
        return fail(io, line.command, QStringLiteral("the content file would be larger than %1, the most the program loads")
                                          .arg(limitText(MaxInputBytes)));
    writeOut(io, encryptContent(plain, line.password));
    return ExitOk;
}

int decrypt(Streams& io, const CommandLine& line)
{
    const std::optional<QByteArray> input = readInput(io, line.command);
    if (!input)
        return ExitFailure;
    const ContentDecryption decryption = decryptContentFileBytes(*input, line.password);
    if (!decryption.problem.isEmpty())
        return fail(io, line.command, decryption.problem);
    writeOut(io, decryption.plain);
    return ExitOk;
}

// A UTF-8 table -> the content text: rows joined by CR, no terminator after the last.
std::optional<QString> tableFromTsv(Streams& io, const QString& command, const QString& path, const QByteArray& bytes,
                                    const std::optional<ContentKind>& kind)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        fail(io, command, QStringLiteral("%1 is not valid UTF-8").arg(path));
        return std::nullopt;
    }
    // Spreadsheet programs like to start UTF-8 files with a byte-order mark; it would end
    // up in the numeric first field.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.endsWith(QLatin1String("\r\n")))
        text.chop(2);
    else if (text.endsWith(u'\n'))
        text.chop(1);
    if (text.isEmpty()) {
        fail(io, command, QStringLiteral("%1 holds no rows; the program cannot load an empty content file").arg(path));
        return std::nullopt;
    }

    QStringList rows = text.split(u'\n');
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QString& row = rows[i];
        if (row.endsWith(u'\r'))
            row.chop(1);
        // A CR inside a row would split it in two in the content file.
        if (row.contains(u'\r')) {
            fail(io, command, QStringLiteral("%1 line %2 holds a carriage return inside the row").arg(path).arg(i + 1));
            return std::nullopt;
        }
        // The program loads a blank row as an error or as an empty question.
        if (row.trimmed().isEmpty()) {
            fail(io, command, QStringLiteral("%1 line %2 is blank; every line must be a row of the table")
                                  .arg(path)
                                  .arg(i + 1));
            return std::nullopt;
        }
    }
    // Every row needs the columns of its kind of file; without a known kind, at least
    // the rows must agree with the first one.
    const qsizetype wanted = kind ? contentColumnCount(*kind) : rows.first().count(u'\t') + 1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const qsizetype fields = rows[i].count(u'\t') + 1;
        if (fields != wanted) {
            fail(io, command, QStringLiteral("%1 line %2 has %3 field(s); %4 needs %5")
                                  .arg(path)
                                  .arg(i + 1)
                                  .arg(fields)
                                  .arg(kind ? contentKindName(*kind) : QStringLiteral("this table (as its first line)"))
                                  .arg(wanted));
            return std::nullopt;
        }
        if (kind) {
            for (const QString& warning : quoteWarnings(*kind, rows[i]))
                writeText(io.errors, QStringLiteral("tarvelo-etf %1: warning: %2 line %3, %4\n")
                                         .arg(command, path)
                                         .arg(i + 1)
                                         .arg(warning));
        }
    }
    return rows.join(u'\r');
}

int pack(Streams& io, const CommandLine& line)
{
    if (line.operands.size() != 2)
        return fail(io, line.command, QStringLiteral("needs SRC.tsv and OUT.etf"), ExitUsage);
    const QString& source = line.operands[0];
    const QString& target = line.operands[1];

    if (sameFile(source, target))
        return fail(io, line.command, QStringLiteral("%1 is the source itself; give another name for the content file")
                                          .arg(target));

    const std::optional<QByteArray> bytes = readFile(io, line.command, source);
    if (!bytes)
        return ExitFailure;
    const std::optional<ContentKind> kind = contentKindOf(QFileInfo(target).fileName());
    const std::optional<QString> table = tableFromTsv(io, line.command, source, *bytes, kind);
    if (!table)
        return ExitFailure;
    // Two bytes a character; checked before the bytes are made, to spare the memory.
    const qint64 plainSize = qint64(table->size()) * 2;
    if (encryptedFileSize(plainSize) > MaxInputBytes)
        return fail(io, line.command, QStringLiteral("%1 would be %2 bytes, larger than %3, the most the program loads")
                                          .arg(target)
                                          .arg(encryptedFileSize(plainSize))
                                          .arg(limitText(MaxInputBytes)));
    const QByteArray plain = contentTextToBytes(*table);

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return fail(io, line.command, QStringLiteral("cannot write %1: %2").arg(target, file.errorString()));
    const QByteArray encrypted = encryptContent(plain, line.password);
    if (file.write(encrypted) != encrypted.size() || !file.commit())
        return fail(io, line.command, QStringLiteral("cannot write %1: %2").arg(target, file.errorString()));
    return ExitOk;
}

int unpack(Streams& io, const CommandLine& line)
{
    if (line.operands.size() != 1)
        return fail(io, line.command, QStringLiteral("needs IN.etf"), ExitUsage);
    const QString& path = line.operands[0];
    const std::optional<QByteArray> bytes = readFile(io, line.command, path);
    if (!bytes)
        return ExitFailure;
    const ContentDecryption decryption = decryptContentFileBytes(*bytes, line.password);
    if (!decryption.problem.isEmpty())
        return fail(io, line.command, QStringLiteral("%1: %2").arg(path, decryption.problem));

    QStringList rows = contentTextFromBytes(decryption.plain).split(u'\r');
    for (qsizetype i = 0; i < rows.size(); ++i) {
        QString& row = rows[i];
        // Rows written with CR LF carry the LF at their start, where the loader ignores it.
        if (row.startsWith(u'\n'))
            row.remove(0, 1);
        if (row.contains(u'\n')) {
            writeText(io.errors, QStringLiteral("tarvelo-etf unpack: warning: row %1 holds a line feed inside a field; "
                                                "the table printed here will not pack back the same\n")
                                     .arg(i + 1));
        }
    }
    writeOut(io, rows.join(u'\n') + u'\n');
    return ExitOk;
}

int dump(Streams& io, const CommandLine& line)
{
    if (line.operands.size() != 1)
        return fail(io, line.command, QStringLiteral("needs HOME"), ExitUsage);
    if (!QFileInfo(line.operands[0]).isDir())
        return fail(io, line.command, QStringLiteral("%1 is not a folder").arg(line.operands[0]));
    const LoadedHome loaded = loadHomeRecorded(line.operands[0], line.password);
    writeOut(io, contentTablesJson(loaded.tables, loaded.errors));
    writeOut(io, QByteArrayLiteral("\n"));
    return ExitOk;
}

// The faults of the home's testrules.ini, and the rule sets that draw more questions
// from a Part than the home holds.
QStringList testRulesProblems(const QString& home, const QString& password)
{
    const TestRulesFile rules = TestRulesFile::read(home);
    QStringList problems = rules.problems;
    if (rules.ruleSets.isEmpty())
        return problems;
    const ContentTables tables = loadHomeRecorded(home, password).tables;
    for (const TestRules& ruleSet : rules.ruleSets) {
        for (int part = 1; part <= TestRules::PartCount; ++part) {
            const int wanted = ruleSet.drawnFrom(part);
            if (wanted == 0 || tables.partSize(part) >= wanted)
                continue;
            if (part == 5 && !tables.hasPart5())
                problems << QStringLiteral("testrules.ini [%1]: draws %2 questions from Part 5, but the home has no "
                                           "testQ5.etf")
                                .arg(ruleSet.key)
                                .arg(wanted);
            else
                problems << QStringLiteral("testrules.ini [%1]: draws %2 questions from Part %3, but the home holds "
                                           "only %4")
                                .arg(ruleSet.key)
                                .arg(wanted)
                                .arg(part)
                                .arg(tables.partSize(part));
        }
    }
    return problems;
}

int check(Streams& io, const CommandLine& line)
{
    if (line.operands.size() != 1)
        return fail(io, line.command, QStringLiteral("needs HOME"), ExitUsage);
    const QString& home = line.operands[0];
    if (!QFileInfo(home).isDir())
        return fail(io, line.command, QStringLiteral("%1 is not a folder").arg(home));

    QStringList problems = checkContentHome(home, line.password);
    problems += testRulesProblems(home, line.password);
    // The program shows no word help for a faulty word list, and says nothing: only here is it named.
    Glossary::read(HomeFolder(home).glossary(), &problems);

    // The figures of the questions. Repeats and missing hints or waves always fail; with
    // --aims, an aim missed by any bank or by the whole home fails too (each bank must be
    // fair on its own, as a test draws from them together); without it they are warnings.
    const QVector<FigureQuestion> questions = HomeFigures::read(home, line.password);
    const QVector<ContentFigures> figures = ContentFigures::of(questions);
    QStringList aimWarnings;
    problems += ContentFigures::repeatLines(questions);
    for (qsizetype r = 0; r < figures.size(); ++r) {
        const ContentFigures& row = figures[r];
        if (r == figures.size() - 1) // the whole home
            problems += ContentAims::faults(row);
        if (line.aims) {
            for (const QString& shortfall : ContentAims::shortfalls(row))
                problems << QStringLiteral("aim not met: ") + shortfall;
            continue;
        }
        aimWarnings += ContentAims::shortfalls(row);
    }

    for (const QString& problem : problems)
        writeOut(io, problem + u'\n');
    // Warnings do not fail the check: the program loads these files, only not quite as written.
    for (const QString& warning : contentQuoteWarnings(home, line.password))
        writeOut(io, QStringLiteral("warning: ") + warning + u'\n');
    for (const QString& warning : aimWarnings)
        writeOut(io, QStringLiteral("warning: aim not met: ") + warning + u'\n');
    if (!questions.isEmpty())
        writeOut(io, FiguresTable::text(figures));
    if (problems.isEmpty()) {
        writeOut(io, QStringLiteral("%1: no problems found\n").arg(home));
        return ExitOk;
    }
    writeOut(io, QStringLiteral("%1: %2 problem(s) found\n").arg(home).arg(problems.size()));
    return ExitFailure;
}

// Where the program itself would keep the history: the settings file may name another place.
QString defaultHistoryPath()
{
    Settings settings;
    try {
        const QString ini = SystemFilePath(QStringLiteral("ctinit.ini"));
        if (DirFileExists(ini)) {
            QString section = QStringLiteral("CTINIT");
            QString key = QStringLiteral("history_path");
            settings.history_path = ReadIniValue(ini, section, key);
        }
    } catch (const RunTimeError&) {
        // An unreadable settings file leaves the usual place.
    }
    return HistoryPath::resolve(settings);
}

// Brings an export back into the history: refused as a whole, with nothing changed, when
// the file is not an export.
int historyImport(Streams& io, const CommandLine& line)
{
    if (line.operands.size() != 2)
        return fail(io, line.command, QStringLiteral("import needs FILE.csv"), ExitUsage);
    const std::optional<QByteArray> csv = readFile(io, line.command, line.operands[1]);
    if (!csv)
        return ExitFailure;
    const HistoryImport::Parsed parsed = HistoryImport::parse(*csv);
    if (!parsed.problem.isEmpty())
        return fail(io, line.command, parsed.problem + QStringLiteral(" Nothing was changed."));
    const QString path = line.historyFile.isEmpty() ? defaultHistoryPath() : line.historyFile;
    HistoryStore store;
    if (store.open(path) != HistoryStore::Status::Open)
        return fail(io, line.command, store.problem());
    const int added = store.importAnswers(parsed.answers);
    if (added < 0)
        return fail(io, line.command, QStringLiteral("cannot write %1 (%2); nothing was changed").arg(path, store.lastError()));
    writeOut(io, QStringLiteral("%1 of %2 answers added to %3\n").arg(added).arg(parsed.answers.size()).arg(path));
    return ExitOk;
}

// "Am I ready?" as JSON, worked out by the same code as the window.
int ready(Streams& io, const CommandLine& line)
{
    if (line.operands.size() != 1)
        return fail(io, line.command, QStringLiteral("needs HOME"), ExitUsage);
    const QString home = line.operands[0];
    if (!QFileInfo(home).isDir())
        return fail(io, line.command, QStringLiteral("%1 is not a folder").arg(home));
    QDateTime now = QDateTime::currentDateTime();
    if (!line.date.isEmpty()) {
        const QDate day = QDate::fromString(line.date, Qt::ISODate);
        if (!day.isValid())
            return fail(io, line.command, QStringLiteral("--date needs YYYY-MM-DD"), ExitUsage);
        now.setDate(day);
    }
    const LoadedHome loaded = loadHomeRecorded(home, line.password);
    const QString path = line.historyFile.isEmpty() ? defaultHistoryPath() : line.historyFile;
    HistoryStore store;
    store.open(path, HistoryStore::Access::ReadOnly); // no history reads as an empty one
    const QList<QuestionKey> bank = QuestionKey::allOf(loaded.tables);
    const auto study = ReadinessStudy::of(store.snapshot(), bank, now);
    const auto report = ReadinessReport::compute(ReadinessReport::ruleSetsOf(home), ReadinessEstimate::Bank::of(loaded.tables),
                                                 study, ReadinessEstimate::DefaultSeed);
    QJsonArray tests;
    for (const ReadinessReport::RuleSetChance& chance : report) {
        TestRules rules = chance.rules;
        rules.name = rules.name.simplified();
        const ReadinessSummary summary = ReadinessSummary::of(chance.result, rules, loaded.tables);
        QJsonObject test{{QStringLiteral("name"), rules.name}};
        if (!summary.problem.isEmpty()) {
            test.insert(QStringLiteral("problem"), summary.problem);
        } else {
            test.insert(QStringLiteral("pass_chance"), chance.result.passChance);
            test.insert(QStringLiteral("pass_chance_without_all_right_rule"), chance.result.scoreChance);
            test.insert(QStringLiteral("all_right_chance"), chance.result.allRightChance);
            QStringList advice = summary.notPractised;
            if (!summary.studyHeading.isEmpty())
                advice << summary.studyHeading << summary.studyLines;
            test.insert(QStringLiteral("advice"), QJsonArray::fromStringList(advice));
        }
        tests.append(test);
    }
    const QJsonObject root{{QStringLiteral("date"), now.date().toString(Qt::ISODate)}, {QStringLiteral("tests"), tests}};
    writeOut(io, QJsonDocument(root).toJson(QJsonDocument::Indented));
    return ExitOk;
}

int history(Streams& io, const CommandLine& line)
{
    if (!line.operands.isEmpty() && line.operands[0] == QLatin1String("import"))
        return historyImport(io, line);
    if (line.operands.size() > 1)
        return fail(io, line.command, QStringLiteral("takes at most one FILE"), ExitUsage);
    const QString path = line.operands.isEmpty() ? defaultHistoryPath() : line.operands[0];
    if (!QFileInfo(path).isFile())
        return fail(io, line.command, QStringLiteral("there is no history file at %1").arg(path));
    HistoryStore store;
    if (store.open(path, HistoryStore::Access::ReadOnly) != HistoryStore::Status::Open)
        return fail(io, line.command, QStringLiteral("cannot read %1 (%2)").arg(path, store.lastError()));
    const QList<StoredAnswer> answers = store.answers();
    const HistorySnapshot snapshot = store.snapshot();
    if (!store.lastError().isEmpty())
        return fail(io, line.command, QStringLiteral("cannot read %1 (%2)").arg(path, store.lastError()));
    writeOut(io, HistoryExport::json(answers, snapshot));
    return ExitOk;
}

int runCommand(Streams& io)
{
    const QStringList& arguments = io.arguments;
    const std::optional<CommandLine> line = parseCommandLine(arguments, io);
    if (!line)
        return ExitUsage;
    if (line->help) {
        writeOut(io, QByteArray(UsageText));
        return ExitOk;
    }
    if (line->command.isEmpty()) {
        writeOut(io, QByteArray(UsageText));
        return ExitUsage;
    }

    if (line->aims && line->command != QLatin1String("check"))
        return fail(io, line->command, QStringLiteral("--aims belongs to check"), ExitUsage);

    const bool takesStdin = line->command == QLatin1String("encrypt") || line->command == QLatin1String("decrypt");
    if (takesStdin && !line->operands.isEmpty())
        return fail(io, line->command, QStringLiteral("reads stdin and takes no file names"), ExitUsage);

    if (line->command == QLatin1String("encrypt"))
        return encrypt(io, *line);
    if (line->command == QLatin1String("decrypt"))
        return decrypt(io, *line);
    if (line->command == QLatin1String("pack"))
        return pack(io, *line);
    if (line->command == QLatin1String("unpack"))
        return unpack(io, *line);
    if (line->command == QLatin1String("dump"))
        return dump(io, *line);
    if (line->command == QLatin1String("check"))
        return check(io, *line);
    if (line->command == QLatin1String("history"))
        return history(io, *line);
    if (line->command == QLatin1String("ready"))
        return ready(io, *line);
    writeText(io.errors, QStringLiteral("tarvelo-etf: unknown command %1 (see --help)\n").arg(line->command));
    return ExitUsage;
}

} // namespace

int runEtfTool(const QStringList& arguments, QIODevice& input, QIODevice& output, QIODevice& errors)
{
    Streams io{input, output, errors, false, arguments};
    const int exitCode = runCommand(io);
    if (io.outputFailed) {
        writeText(io.errors, QStringLiteral("tarvelo-etf: cannot write the output: %1\n").arg(io.output.errorString()));
        return exitCode == ExitOk ? ExitFailure : exitCode;
    }
    return exitCode;
}
