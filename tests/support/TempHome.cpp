/*
 * Wraps a QTemporaryDir that is removed together with the object; any failure to create the folder
 * or write a file fails the current test through QTest::qFail instead of returning an error.
 */
#include "TempHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace testsupport {

TempHome::TempHome()
{
    if (!m_dir.isValid())
        QTest::qFail("Cannot create a temporary folder", __FILE__, __LINE__);
}

QString TempHome::filePath(const QString& name) const
{
    return QDir(m_dir.path()).filePath(name);
}

QString TempHome::write(const QString& name, const QByteArray& bytes) const
{
    const QString path = filePath(name);
    // Creates the parent folders, so a name such as "Audio/q1.wav" works. A short write also
    // counts as a failure.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        QTest::qFail(qPrintable(QStringLiteral("Cannot write ") + path), __FILE__, __LINE__);
    return path;
}

} // namespace testsupport
