#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

/// A scratch folder for one test: a home folder, a settings folder, and helpers to
/// write files into them.
class TempHome {
public:
    TempHome();
    QString path() const { return m_dir.path(); }
    QString filePath(const QString& name) const;
    /// Writes raw bytes to a file under the folder, creating sub-folders; returns its path.
    QString write(const QString& name, const QByteArray& bytes) const;

private:
    QTemporaryDir m_dir;
};

} // namespace testsupport
