#include "EtfTool.h"

#include <QCoreApplication>
#include <QFile>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvelo-etf"));

    QFile input;
    QFile output;
    QFile errors;
    input.open(STDIN_FILENO, QIODevice::ReadOnly);
    // Unbuffered: a failing write (a full disk, a closed pipe) fails at once, where the
    // tool can still see it and say so.
    output.open(STDOUT_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);
    errors.open(STDERR_FILENO, QIODevice::WriteOnly | QIODevice::Unbuffered);

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    int exitCode = runEtfTool(arguments, input, output, errors);
    if (!output.flush() && exitCode == 0) {
        errors.write("tarvelo-etf: cannot write the output\n");
        exitCode = 1;
    }
    return exitCode;
}
