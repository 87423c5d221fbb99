#include "EtfTool.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarvelo-etf"));

    QFile input;
    QFile output;
    QFile errors;
    input.open(stdin, QIODevice::ReadOnly);
    output.open(stdout, QIODevice::WriteOnly);
    errors.open(stderr, QIODevice::WriteOnly);

    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    const int exitCode = runEtfTool(arguments, input, output, errors);
    output.flush();
    errors.flush();
    return exitCode;
}
