#pragma once

#include "Services.h"
#include "Settings.h"

#include <QString>

#include <memory>

class frmMain;
class SingleInstance;
struct ContentTables;

/// The program's start: one running copy, the settings, the splash window while the
/// content loads, then the menu.
class StartUp {
public:
    /// `instance` may be null, when a test has no other copy to look for.
    StartUp(Services services, ContentTables& tables, Settings& settings, SingleInstance* instance);
    ~StartUp();

    /// Runs the start. Returns true when the menu is on screen and the program goes on
    /// in its events; false when the program has been ended or has nothing to show.
    bool Main();

    /// The one menu window, created first thing by Main().
    frmMain* MainMenu() const { return m_mainMenu.get(); }

    /// The content password from the settings, or the built-in one when none is set.
    static QString contentPassword(const Settings& settings);

private:
    /// A running copy answered: it brings its window forward, and this copy ends.
    bool FocusPrevInstance();

    Services m_services;
    ContentTables& m_tables;
    Settings& m_settings;
    SingleInstance* m_instance;
    std::unique_ptr<frmMain> m_mainMenu;
};
