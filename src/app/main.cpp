#include "app/Application.h"
#include "app/CommandLine.h"
#include "content/ContentTables.h"
#include "core/AppInfo.h"
#include "core/Settings.h"
#include "session/SessionState.h"
#include "shell/ProgramPreferences.h"
#include "shell/RealServices.h"
#include "shell/SampleHomeOffer.h"
#include "shell/SingleInstance.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QDir>
#include <QIcon>

#include <cstdio>

namespace {

QStringList argumentsAfterProgramName(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

void print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char** argv)
{
    // --help and --version answer before any window system is opened, so they work
    // without a display and never reach the running copy.
    const CommandLine line = CommandLine::read(argumentsAfterProgramName(argc, argv));
    if (line.action() == CommandLine::Action::Refuse) {
        print(stderr, line.text());
        return 2;
    }
    if (line.action() != CommandLine::Action::Run) {
        print(stdout, line.text());
        return std::ferror(stdout) ? 1 : 0;
    }

    QApplication app(argc, argv);
    // Qt has taken its own options (-platform, -style, ...); anything left is a mistake.
    const QStringList unknown = CommandLine::unknownArguments(QApplication::arguments().mid(1));
    if (!unknown.isEmpty()) {
        print(stderr, CommandLine::refusalText(unknown));
        return 2;
    }
    QApplication::setApplicationName(AppInfo::Title);
    QApplication::setApplicationVersion(AppInfo::versionNumber());
    QApplication::setDesktopFileName(QStringLiteral("tarvelo2"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tarvelo2"), QIcon(QStringLiteral(":/tarvelo2.svg"))));
    // The program ends through its exit questions, never because a window went away.
    QApplication::setQuitOnLastWindowClosed(false);

    ContentTables tables;
    Settings settings;
    SessionState state;
    Application windows(makeRealServices(), tables, settings, state);
    // The user's text size and look, before the first window shows.
    ProgramPreferences preferences(app, settings, windows.context().services.screen,
                                   windows.context().services.speech);
    preferences.start();
    windows.setPreferences(&preferences);
    SingleInstance instance(SingleInstance::defaultFolder());
    StartUp startUp(windows.context(), tables, settings, &instance);
    // The sample home the package installs beside the program (share/ next to bin/).
    startUp.setInstalledSampleHome(
        QDir::cleanPath(QApplication::applicationDirPath() + QStringLiteral("/" TARVELO_SAMPLE_HOME_FROM_PROGRAM)));
    startUp.setUserPreferences(preferences.preferences());
    if (!startUp.Main())
        return 1;
    windows.startHistory();
    return QApplication::exec();
}
