#pragma once

#include "core/UserPreferences.h"
#include "session/AppContext.h"

#include <QString>
#include <QVector>


class QWidget;
class SingleInstance;
struct ContentFileOutcome;

/// The program's start: one running copy, the settings, the splash window while the
/// content loads, then the menu.
class StartUp {
public:
    /// `tables` and `settings` are the ones the context reads, filled here.
    /// `instance` may be null, when a test has no other copy to look for.
    StartUp(const AppContext& context, ContentTables& tables, Settings& settings, SingleInstance* instance);
    ~StartUp();

    /// Runs the start. Returns true when the menu is on screen and the program goes on
    /// in its events; false when the program has been ended or has nothing to show.
    bool Main();

    /// The sample home installed with the program, offered when there are no settings
    /// yet. None by default: the offer is then never made.
    void setInstalledSampleHome(const QString& folder) { m_installedSampleHome = folder; }

    /// The user's own voice choices, taken where ctinit.ini leaves a key out.
    void setUserPreferences(const UserPreferences& preferences) { m_preferences = preferences; }

    /// The one menu window, created first thing by Main().
    QWidget* MainMenu() const { return m_mainMenu; }

    /// The content password from the settings, or the built-in one when none is set.
    static QString contentPassword(const Settings& settings);

    /// Why the home folder cannot hold the content (missing, a file, not open to this
    /// user, or not set), or an empty string when it can.
    static QString homeFolderProblem(const QString& home);

private:
    /// A running copy answered: it brings its window forward, and this copy ends.
    bool FocusPrevInstance();
    void tellHomeFolderProblem(const QString& problem);
    /// Names every content file that gave no rows or fewer rows than it holds.
    void tellShortContentFiles(const QVector<ContentFileOutcome>& outcomes);

    AppContext m_context;
    Services m_services;
    ContentTables& m_tables;
    Settings& m_settings;
    SingleInstance* m_instance;
    QWidget* m_mainMenu = nullptr;
    QString m_installedSampleHome;
    UserPreferences m_preferences;
};
