#include "history/HistoryPath.h"

#include "core/Settings.h"

#include <QDir>
#include <QStandardPaths>

QString HistoryPath::defaultPath()
{
    // The generic folder plus our own name, so the program and the content tool, which
    // carry different application names, find the same file.
    const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(base).filePath(QStringLiteral("tarvelo2/history.sqlite"));
}

QString HistoryPath::resolve(const Settings& settings)
{
    return settings.history_path.isEmpty() ? defaultPath() : settings.history_path;
}
