#include "content/ContentTables.h"
#include "shell/AppInfo.h"
#include "shell/RealServices.h"
#include "shell/Settings.h"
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

    ContentTables tables;
    Settings settings;
    SingleInstance instance(SingleInstance::defaultServerName());
    StartUp startUp(makeRealServices(), tables, settings, &instance);
    if (!startUp.Main())
        return 1;
    return QApplication::exec();
}
