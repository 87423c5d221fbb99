#include "EtfTool.h"

#include "content/ContentCheck.h"
#include "content/ContentFile.h"
#include "content/ContentJson.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailure = 1;
constexpr int ExitUsage = 2;

const char UsageText[] =
    "Usage: tarvelo-etf COMMAND [ARGUMENTS] [--password P]\n"
    "\n"
    "Reads and writes the encrypted content files of Tarvelo2 (testQ1.etf to testQ4.etf,\n"
    "pdfindx.etf, wavindx.etf).\n"
    "\n"
    "Commands:\n"
    "  encrypt               bytes on stdin -> content-file text on stdout\n"
    "  decrypt               content-file text on stdin -> the plain bytes on stdout\n"
    "  pack SRC.tsv OUT.etf  a UTF-8 table (one row per line, fields separated by tabs)\n"
    "                        -> content file OUT.etf\n"
    "  unpack IN.etf         content file -> the table as UTF-8, one row per line\n"
    "  dump HOME             loads HOME as the program does at start-up (audio included)\n"
    "                        and prints the tables and errors as JSON\n"
    "  check HOME            lists what a content author should fix in HOME;\n"
    "                        exits with 0 only when there is nothing\n"
    "\n"
    "Options:\n"
    "  --password P          the content password (default: the program's own)\n"
    "  --help                shows this text\n";

struct Streams {
    QIODevice& input;
    QIODevice& output;
    QIODevice& errors;
};

struct CommandLine {
    QString command;
    QStringList operands;
    QString password = ContentPassword;
    bool help = false;
};

void writeText(QIODevice& device, const QString& text)
{
    device.write(text.toUtf8());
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

std::optional<QByteArray> readFile(Streams& io, const QString& command, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        fail(io, command, QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return std::nullopt;
    }
    return file.readAll();
}

int encrypt(Streams& io, const CommandLine& line)
{
    const QByteArray plain = io.input.readAll();
    // The program cannot load a file whose length field is zero, so there is no point
    // in writing one.
    if (plain.isEmpty())
        return fail(io, line.command, QStringLiteral("nothing on stdin to encrypt"));
    io.output.write(encryptContent(plain, line.password));
    return ExitOk;
}

int decrypt(Streams& io, const CommandLine& line)
{
    const ContentDecryption decryption = decryptContentFileBytes(io.input.readAll(), line.password);
    if (!decryption.problem.isEmpty())
        return fail(io, line.command, decryption.problem);
    io.output.write(decryption.plain);
    return ExitOk;
}

// A UTF-8 table -> the content text: rows joined by CR, no terminator after the last.
std::optional<QString> tableFromTsv(Streams& io, const QString& command, const QString& path, const QByteArray& bytes)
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
    }
    return rows.join(u'\r');
}

int pack(Streams& io, const CommandLine& line)
{
    if (line.operands.size() != 2)
        return fail(io, line.command, QStringLiteral("needs SRC.tsv and OUT.etf"), ExitUsage);
    const QString& source = line.operands[0];
    const QString& target = line.operands[1];

    const std::optional<QByteArray> bytes = readFile(io, line.command, source);
    if (!bytes)
        return ExitFailure;
    const std::optional<QString> table = tableFromTsv(io, line.command, source, *bytes);
    if (!table)
        return ExitFailure;

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return fail(io, line.command, QStringLiteral("cannot write %1: %2").arg(target, file.errorString()));
    file.write(encryptContent(contentTextToBytes(*table), line.password));
    if (!file.commit())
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
    writeText(io.output, rows.join(u'\n') + u'\n');
    return ExitOk;
}

int dump(Streams& io, const CommandLine& line)
{
    if (line.operands.size() != 1)
        return fail(io, line.command, QStringLiteral("needs HOME"), ExitUsage);
    const LoadedHome loaded = loadHomeRecorded(line.operands[0], line.password);
    io.output.write(contentTablesJson(loaded.tables, loaded.errors));
    io.output.write("\n");
    return ExitOk;
}

int check(Streams& io, const CommandLine& line)
{
    if (line.operands.size() != 1)
        return fail(io, line.command, QStringLiteral("needs HOME"), ExitUsage);
    const QString& home = line.operands[0];
    if (!QFileInfo(home).isDir())
        return fail(io, line.command, QStringLiteral("%1 is not a folder").arg(home));

    const QStringList problems = checkContentHome(home, line.password);
    for (const QString& problem : problems)
        writeText(io.output, problem + u'\n');
    if (problems.isEmpty()) {
        writeText(io.output, QStringLiteral("%1: no problems found\n").arg(home));
        return ExitOk;
    }
    writeText(io.output, QStringLiteral("%1: %2 problem(s) found\n").arg(home).arg(problems.size()));
    return ExitFailure;
}

} // namespace

int runEtfTool(const QStringList& arguments, QIODevice& input, QIODevice& output, QIODevice& errors)
{
    Streams io{input, output, errors};
    const std::optional<CommandLine> line = parseCommandLine(arguments, io);
    if (!line)
        return ExitUsage;
    if (line->help) {
        io.output.write(UsageText);
        return ExitOk;
    }
    if (line->command.isEmpty()) {
        io.output.write(UsageText);
        return ExitUsage;
    }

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
    writeText(io.errors, QStringLiteral("tarvelo-etf: unknown command %1 (see --help)\n").arg(line->command));
    return ExitUsage;
}
