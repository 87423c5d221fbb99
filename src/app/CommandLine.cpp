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

// Qt's own options, as QGuiApplication, QApplication and the X11 platform take them, with
// whether a value follows. Qt reads "--style" as "-style", and "-style=fusion" too.
struct QtOption {
    QLatin1String name;
    bool takesValue;
};
constexpr QtOption QtOptions[] = {
    {QLatin1String("platform"), true},      {QLatin1String("platformpluginpath"), true},
    {QLatin1String("platformtheme"), true}, {QLatin1String("plugin"), true},
    {QLatin1String("qwindowgeometry"), true}, {QLatin1String("geometry"), true},
    {QLatin1String("qwindowicon"), true},   {QLatin1String("icon"), true},
    {QLatin1String("qwindowtitle"), true},  {QLatin1String("title"), true},
    {QLatin1String("session"), true},       {QLatin1String("display"), true},
    {QLatin1String("name"), true},          {QLatin1String("style"), true},
    {QLatin1String("stylesheet"), true},    {QLatin1String("reverse"), false},
    {QLatin1String("widgetcount"), false},  {QLatin1String("nograb"), false},
    {QLatin1String("dograb"), false},       {QLatin1String("sync"), false},
    {QLatin1String("testability"), false},  {QLatin1String("qmljsdebugger"), true},
};

// How many arguments from `at` are one Qt option with its value; 0 when it is none.
int qtOptionLength(const QStringList& arguments, qsizetype at)
{
    QString argument = arguments.at(at);
    if (argument.startsWith(QLatin1String("--")))
        argument.remove(0, 1);
    if (!argument.startsWith(u'-') || argument.size() < 2)
        return 0;
    const QString word = argument.mid(1).section(u'=', 0, 0);
    const bool valueAttached = argument.contains(u'=');
    for (const QtOption& option : QtOptions) {
        if (word != option.name)
            continue;
        if (!option.takesValue)
            return valueAttached ? 0 : 1;
        if (valueAttached)
            return 1;
        return at + 1 < arguments.size() ? 2 : 0;
    }
    return 0;
}

} // namespace

QStringList CommandLine::withoutQtOptions(const QStringList& arguments)
{
    QStringList rest;
    for (qsizetype i = 0; i < arguments.size();) {
        if (arguments.at(i) == QLatin1String("--")) {
            rest << arguments.mid(i);
            break;
        }
        const int length = qtOptionLength(arguments, i);
        if (length > 0) {
            i += length;
        } else {
            rest << arguments.at(i);
            ++i;
        }
    }
    return rest;
}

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
    const QStringList unknown = unknownArguments(withoutQtOptions(arguments));
    if (!unknown.isEmpty()) {
        line.m_action = Action::Refuse;
        line.m_text = refusalText(unknown);
    }
    return line;
}

QStringList CommandLine::unknownArguments(const QStringList& arguments)
{
    QStringList unknown;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--")) {
            // The end of the options; the program takes no other arguments.
            unknown << arguments.mid(i + 1);
            break;
        }
        if (!isHelp(argument) && !isVersion(argument))
            unknown << argument;
    }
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
