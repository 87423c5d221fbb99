// Writes the keyboard help page from the program's own windows, so the page lists the
// keys the windows really have:
//     tarvelo-keyboardpage TEMPLATE OUTPUT RULES_HOME
// TEMPLATE is the page with "<!-- key tables -->" where the tables go; RULES_HOME holds
// the testrules.ini whose rule sets get buttons on the menu.
#include "KeyboardPage.h"
#include "KeyboardWindows.h"

#include <QApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: tarvelo-keyboardpage TEMPLATE OUTPUT RULES_HOME\n");
        return 2;
    }
    QFile templateFile(arguments.at(1));
    if (!templateFile.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "tarvelo-keyboardpage: cannot read %s\n", qPrintable(arguments.at(1)));
        return 1;
    }
    QStringList messages;
    const QByteArray page = keyboardPage(templateFile.readAll(), collectProgramKeys(arguments.at(3), &messages));
    for (const QString& message : messages)
        std::fprintf(stderr, "tarvelo-keyboardpage: a window said: %s\n", qPrintable(message));
    if (page.isEmpty()) {
        std::fprintf(stderr, "tarvelo-keyboardpage: %s has no place for the key tables\n", qPrintable(arguments.at(1)));
        return 1;
    }
    QSaveFile output(arguments.at(2));
    if (!output.open(QIODevice::WriteOnly) || output.write(page) != page.size() || !output.commit()) {
        std::fprintf(stderr, "tarvelo-keyboardpage: cannot write %s\n", qPrintable(arguments.at(2)));
        return 1;
    }
    return 0;
}
