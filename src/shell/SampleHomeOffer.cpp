#include "shell/SampleHomeOffer.h"

#include "core/MessageBoxService.h"
#include "core/ReadWrite.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

const QString SampleHomeOffer::ProblemTitle = QStringLiteral("Warning - Sample Questions NOT Copied");
const QString SampleHomeOffer::FolderKeptTitle = QStringLiteral("Information - Sample Questions Kept");

namespace {

// The files of the installed home that the program only ever reads: the content files
// and the recordings. Everything else in a copy may be the user's own (results, a
// booklet they fetched, rules they changed).
bool isInstalledOnlyFile(const QString& relativePath)
{
    return relativePath.endsWith(QLatin1String(".etf"), Qt::CaseInsensitive)
           || relativePath.startsWith(QLatin1String("Audio/"), Qt::CaseInsensitive);
}

bool sameBytes(const QString& a, const QString& b)
{
    QFile first(a), second(b);
    if (first.size() != second.size() || !first.open(QIODevice::ReadOnly) || !second.open(QIODevice::ReadOnly))
        return false;
    while (!first.atEnd())
        if (first.read(1 << 16) != second.read(1 << 16))
            return false;
    return true;
}

} // namespace

SampleHomeOffer::SampleHomeOffer(QString installedHome) : m_installedHome(std::move(installedHome)) {}

bool SampleHomeOffer::applies() const
{
    if (!qEnvironmentVariable("TARVELO_SYSTEM_DIR").isEmpty())
        return false;
    if (m_installedHome.isEmpty() || !QFileInfo(m_installedHome).isDir())
        return false;
    // Anything at all in place of the settings file is left for the settings loader
    // to report: this offer never writes over it.
    return !QFileInfo::exists(SystemFilePath(QStringLiteral("ctinit.ini")))
           && !QFileInfo(SystemFilePath(QStringLiteral("ctinit.ini"))).isSymLink();
}

QString SampleHomeOffer::userCopyFolder()
{
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty() || QDir::isRelativePath(dataHome))
        dataHome = QDir::homePath() + QStringLiteral("/.local/share");
    return dataHome + QStringLiteral("/tarvelo2/sample-home");
}

QString SampleHomeOffer::copyFolder(const QString& from, const QString& to)
{
    const QDir source(from);
    if (!QDir().mkpath(to) || !QFileInfo(to).isDir())
        return QStringLiteral("The folder cannot be made: ") + to;
    QDirIterator files(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QFileInfo info = files.fileInfo();
        const QString target = QDir(to).filePath(source.relativeFilePath(path));
        if (info.isDir()) {
            if (!QDir().mkpath(target))
                return QStringLiteral("The folder cannot be made: ") + target;
            continue;
        }
        if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
            const QString relative = source.relativeFilePath(path);
            if (!isInstalledOnlyFile(relative) || QFileInfo(target).isSymLink() || sameBytes(path, target))
                continue;
            // A damaged or cut-off question file or recording is put right.
            if (!QFile::remove(target))
                return QStringLiteral("The file cannot be copied: ") + target;
        }
        // QFile::copy writes a temporary file and renames it, so a copy cut off half way
        // leaves no half file behind to be mistaken for a good one later.
        if (!QFile::copy(path, target))
            return QStringLiteral("The file cannot be copied: ") + target;
        // The installed files are read-only for everyone; the copy is the user's own.
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    }
    return QString();
}

namespace {

/// Writes the settings file whole, into a file of its own first, so a failure half way
/// never leaves a settings file that names the home but not its audio switch. Written
/// here rather than key by key because a home folder's path may be longer than the
/// 255 characters a single settings value may be given with.
QString writeSettings(const QString& home, const QString& settingsFile)
{
    const QString failed = QStringLiteral("The settings file cannot be written: ") + settingsFile;
    // The settings reader takes a line holding "[" for a section, and a line end ends a value.
    if (home.contains(u'[') || home.contains(u'\n') || home.contains(u'\r'))
        return QStringLiteral("The folder's name holds a character the settings file cannot keep ([ or a line end): ")
               + home;
    if (!QDir().mkpath(QFileInfo(settingsFile).path()))
        return failed;
    QSaveFile file(settingsFile);
    if (!file.open(QIODevice::WriteOnly))
        return failed;
    file.write(QByteArrayLiteral("[CTINIT]\r\nhome_path=") + home.toUtf8() + QByteArrayLiteral("\r\naudio=true\r\n"));
    return file.commit() ? QString() : failed;
}

} // namespace

QString SampleHomeOffer::setUp() const
{
    const QString copy = userCopyFolder();
    const QString problem = copyFolder(m_installedHome, copy);
    if (!problem.isEmpty())
        return problem;
    return writeSettings(copy, SystemFilePath(QStringLiteral("ctinit.ini")));
}

QString SampleHomeOffer::questionFolderProblem(const QString& folder)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir())
        return QStringLiteral("This is not a folder.");
    if (!info.isReadable() || !info.isExecutable())
        return QStringLiteral("Tarvelo2 may not open this folder.");
    // The names the content loader reads; a folder with none of them holds no questions.
    for (int part = 1; part <= 5; ++part) {
        if (QFileInfo(QDir(folder).filePath(QStringLiteral("testQ%1.etf").arg(part))).isFile())
            return QString();
    }
    return QStringLiteral("There are no question files in this folder.");
}

QString SampleHomeOffer::useQuestionFolder(const QString& folder)
{
    const QString problem = questionFolderProblem(folder);
    if (!problem.isEmpty())
        return problem;
    // The settings file names the folder by its full, clean path, whatever the dialog gave.
    if (!writeSettings(QDir(folder).absolutePath(), SystemFilePath(QStringLiteral("ctinit.ini"))).isEmpty())
        return QStringLiteral("Tarvelo2 cannot remember this folder.");
    return QString();
}

void SampleHomeOffer::tellFolderKept(MessageBoxService& dialogs, const QString& problem)
{
    dialogs.tell(joinLines({problem, QStringLiteral("Tarvelo2 goes on with the sample questions."),
                            QStringLiteral("You can choose another folder, or press OK to start.")}),
                 FolderKeptTitle, MsgIcon::Information);
}

void SampleHomeOffer::tellProblem(MessageBoxService& dialogs, const QString& problem)
{
    dialogs.tell(joinLines({QStringLiteral("The sample questions could not be set up."), problem,
                            QStringLiteral("Please check that your home folder has free space and that you may "
                                           "write to it.")}),
                 ProblemTitle, MsgIcon::Exclamation);
}
