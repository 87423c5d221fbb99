#pragma once

#include "session/AppContext.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class frmMain;

/// The program's one owner of windows. It creates each window on first use, keeps it
/// for the program's lifetime, and carries the calls between the subsystems, so that
/// no subsystem includes another's windows.
class Application : public AppWindows {
public:
    Application(Services services, const ContentTables& tables, const Settings& settings, SessionState& state);
    ~Application() override;

    /// The context every window of the program is given.
    const AppContext& context() const { return m_context; }

    QWidget* mainMenu() override;
    void showMainMenu() override;
    void hideMainMenu() override;
    void openPractice(int flag, int firstNumber) override;
    void showExplanation(QWidget* parent, int questionIndex, const QString& explanation, int rightFlag,
                         int page) override;
    void openSampleTest() override;
    void showBookletHint(QWidget* caller, const HintPosition& hint) override;
    void releaseBookletViewer(QWidget* caller) override;
    void showBookletViewer() override;
    void showAbout(QWidget* parent) override;
    void showHelp() override;
    QWidget* currentWindow() override;

private:
    void sayNotAvailableYet(const QString& what);

    AppContext m_context;
    std::unique_ptr<frmMain> m_mainMenu;
    QPointer<QWidget> m_lastActiveWindow;
    QMetaObject::Connection m_focusWatch;
};
