#include "shell/ProgramStyle.h"

#include <QApplication>
#include <QFile>

QString programStyleSheet()
{
    QFile sheet(QStringLiteral(":/style/tarvelo.qss"));
    if (!sheet.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(sheet.readAll());
}

void applyProgramStyle(QApplication& app)
{
    app.setStyleSheet(programStyleSheet());
}
