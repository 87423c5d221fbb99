#include "app/Application.h"
#include "content/ContentTables.h"
#include "core/AppInfo.h"
#include "core/Settings.h"
#include "session/SessionState.h"
#include "shell/ProgramStyle.h"
#include "shell/RealServices.h"
#include "shell/SingleInstance.h"
#include "shell/StartUp.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(AppInfo::Title);
    QApplication::setApplicationVersion(QStringLiteral("%1.%2.%3").arg(AppInfo::Major).arg(AppInfo::Minor).arg(AppInfo::Revision));
    QApplication::setDesktopFileName(QStringLiteral("tarvelo2"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("tarvelo2"), QIcon(QStringLiteral(":/tarvelo2.svg"))));
    // The program ends through its exit questions, never because a window went away.
    QApplication::setQuitOnLastWindowClosed(false);
    applyProgramStyle(app);

    ContentTables tables;
    Settings settings;
    SessionState state;
    Application windows(makeRealServices(), tables, settings, state);
    SingleInstance instance(SingleInstance::defaultFolder());
    StartUp startUp(windows.context(), tables, settings, &instance);
    if (!startUp.Main())
        return 1;
    return QApplication::exec();
}
