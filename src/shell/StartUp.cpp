#include "StartUp.h"

#include "content/ContentFile.h"
#include "content/ContentLoader.h"
#include "core/ErrorTrap.h"
#include "core/ReadWrite.h"
#include "shell/FirstStartWelcome.h"
#include "shell/SampleHomeOffer.h"
#include "shell/SingleInstance.h"
#include "shell/frmSplash.h"

#include <QApplication>
#include <QFileInfo>
#include <QWidget>

StartUp::StartUp(const AppContext& context, ContentTables& tables, Settings& settings, SingleInstance* instance)
    : m_context(context), m_services(context.services), m_tables(tables), m_settings(settings), m_instance(instance)
{
}

StartUp::~StartUp() = default;

QString StartUp::contentPassword(const Settings& settings)
{
    return settings.content_password.isEmpty() ? ContentPassword : settings.content_password;
}

bool StartUp::FocusPrevInstance()
{
    if (m_instance->claim() != SingleInstance::Claim::OtherCameForward)
        return false;
    m_services.programEnd->endNow(0);
    return true;
}

QString StartUp::homeFolderProblem(const QString& home)
{
    if (home.isEmpty())
        return QStringLiteral("The home_path setting is empty.");
    const QFileInfo info(home);
    if (!info.exists())
        return QStringLiteral("The folder does not exist.");
    if (!info.isDir())
        return QStringLiteral("This is a file, not a folder.");
    if (!info.isReadable() || !info.isExecutable())
        return QStringLiteral("This user may not open the folder.");
    return QString();
}

void StartUp::tellHomeFolderProblem(const QString& problem)
{
    m_services.messageBoxes->tell(
        joinLines({QStringLiteral("The program's home folder cannot be used, so no questions could be loaded."),
                   problem, QStringLiteral("Folder: ") + m_settings.home_path,
                   QStringLiteral("The folder is set by home_path in the settings file:"),
                   fileLine(SystemFilePath(QStringLiteral("ctinit.ini")))}),
        QStringLiteral("Warning - Home Folder Error"), MsgIcon::Exclamation);
}

void StartUp::tellShortContentFiles(const QVector<ContentFileOutcome>& outcomes)
{
    const QVector<ContentFileOutcome> shortFiles = shortContentFiles(outcomes);
    if (shortFiles.isEmpty())
        return;
    QStringList lines{QStringLiteral("Some questions could not be loaded. These content files gave no rows, or fewer "
                                     "rows than they hold:")};
    for (const ContentFileOutcome& file : shortFiles) {
        if (file.rowsLoaded == 0)
            lines << file.path + QStringLiteral(": no rows");
        else
            lines << file.path + QStringLiteral(": %1 of %2 rows").arg(file.rowsLoaded).arg(file.rowsHeld);
    }
    lines << QStringLiteral("Please check that these files are not damaged, and that the content password "
                            "(content_password) in the settings file is right:")
          << fileLine(SystemFilePath(QStringLiteral("ctinit.ini")));
    m_services.messageBoxes->tell(joinLines(lines), QStringLiteral("Warning - Content NOT Loaded"),
                                  MsgIcon::Exclamation);
}

bool StartUp::Main()
{
    runTrapped(m_services, QStringLiteral("Main"), [this] {
        m_mainMenu = m_context.windows.mainMenu();

        if (m_instance) {
            if (FocusPrevInstance())
                return;
            // Bring forward the window the user is working in: the mode window or the
            // dialog open over it.
            QObject::connect(m_instance, &SingleInstance::comeForwardRequested, m_instance, [this] {
                if (!bringWindowForward(m_context.windows.currentWindow()))
                    bringVisibleWindowForward();
            });
        }

        // A first start from the package has no settings yet: the sample questions are
        // copied at once, and the menu opens with a short welcome, over which a user with
        // a question folder of their own may choose it. The content is loaded after the
        // welcome, from whichever folder it leaves in the settings.
        if (const SampleHomeOffer sampleHome(m_installedSampleHome); sampleHome.applies()) {
            // Copying takes a few seconds with no window on screen yet.
            QApplication::setOverrideCursor(Qt::WaitCursor);
            const QString problem = sampleHome.setUp();
            QApplication::restoreOverrideCursor();
            if (problem.isEmpty()) {
                m_context.windows.showMainMenu();
                FirstStartWelcome welcome(m_services, m_mainMenu);
                welcome.exec();
            } else {
                SampleHomeOffer::tellProblem(*m_services.messageBoxes, problem);
            }
        }

        if (!INIinit(m_settings, m_services)) {
            m_context.windows.hideMainMenu();
            m_services.programEnd->endNow(1);
            return;
        }
        applyUserPreferences(m_settings, m_preferences);
        // The voice takes its settings now; the engine itself starts on first use.
        if (m_services.speech)
            m_services.speech->configure(m_settings.voice, m_settings.speech_rate);

        // One clear message for a home folder that cannot hold the content, instead of
        // one error dialog for each of its files.
        const QString homeProblem = homeFolderProblem(m_settings.home_path);
        if (!homeProblem.isEmpty()) {
            m_tables.reset();
            tellHomeFolderProblem(homeProblem);
        } else {
            QVector<ContentFileOutcome> outcomes;
            bool ended = false;
            {
                frmSplash splash(m_services, m_tables, m_settings, contentPassword(m_settings));
                splash.show();
                // Let the window appear before the loading takes the thread.
                splash.repaint();
                outcomes = splash.GetFile();
                ended = splash.programEnded();
                splash.repaint();
                if (!ended)
                    m_services.timers->pause(1000);
                splash.repaint();
                splash.close();
            }
            if (ended) {
                m_context.windows.hideMainMenu();
                return;
            }
            tellShortContentFiles(outcomes);
        }

        m_context.windows.showMainMenu();
    });
    return m_mainMenu && m_mainMenu->isVisible();
}
