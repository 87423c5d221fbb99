#include "app/CommandLine.h"

#include "core/AppInfo.h"

namespace {

bool isHelp(const QString& argument)
{
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

bool isVersion(const QString& argument)
{
    return argument == QLatin1String("--version") || argument == QLatin1String("-v");
}

} // namespace

CommandLine CommandLine::read(const QStringList& arguments)
{
    CommandLine line;
    // The first of the two that comes wins, as with most programs.
    for (const QString& argument : arguments) {
        if (argument == QLatin1String("--"))
            break;
        if (isHelp(argument)) {
            line.m_action = Action::ShowHelp;
            line.m_text = helpText();
            return line;
        }
        if (isVersion(argument)) {
            line.m_action = Action::ShowVersion;
            line.m_text = versionLine() + QLatin1Char('\n');
            return line;
        }
    }
    return line;
}

QStringList CommandLine::unknownArguments(const QStringList& arguments)
{
    QStringList unknown;
    for (const QString& argument : arguments)
        if (!isHelp(argument) && !isVersion(argument))
            unknown << argument;
    return unknown;
}

QString CommandLine::versionLine()
{
    return AppInfo::Title + QLatin1Char(' ') + AppInfo::versionNumber();
}

QString CommandLine::helpText()
{
    return QStringLiteral(
               "Usage: tarvelo2 [--help | --version]\n"
               "\n"
               "%1 is a study program for the Australian Citizenship Test: practice\n"
               "questions, a timed sample test and the study booklet. Started without\n"
               "options it opens its selection menu.\n"
               "\n"
               "Options:\n"
               "  -h, --help     shows this text and ends\n"
               "  -v, --version  shows the version and ends\n"
               "\n"
               "Settings:\n"
               "  The program reads ctinit.ini from $TARVELO_SYSTEM_DIR when that is set,\n"
               "  otherwise from $XDG_CONFIG_HOME/tarvelo2 (normally ~/.config/tarvelo2).\n"
               "  Its [CTINIT] section names the home folder of the questions (home_path).\n"
               "  When $TARVELO_SYSTEM_DIR is not set and there is no ctinit.ini yet, the\n"
               "  program offers to start with the sample questions installed with it: it\n"
               "  copies them to ~/.local/share/tarvelo2/sample-home, where results are saved,\n"
               "  and writes a ctinit.ini that points there.\n")
        .arg(AppInfo::Title);
}

QString CommandLine::refusalText(const QStringList& unknown)
{
    return QStringLiteral("tarvelo2: unknown argument %1 (see tarvelo2 --help)\n").arg(unknown.first());
}
