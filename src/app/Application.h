#pragma once

#include "session/AppContext.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>

#include <memory>

class frmMain;
class HistoryRecorder;
class FrmPracQuest;
class FrmExplain;
class SampleTestFlow;
class BookletViewers;
class frmHelp;
class FrmProgress;
class ProgramPreferences;

/// The program's one owner of windows. It creates each window on first use, keeps it
/// for the program's lifetime, and carries the calls between the subsystems, so that
/// no subsystem includes another's windows. It also keeps the program's one study history.
class Application : public AppWindows, public StudyHistory {
public:
    Application(Services services, const ContentTables& tables, const Settings& settings, SessionState& state);
    ~Application() override;

    /// The context every window of the program is given.
    const AppContext& context() const { return m_context; }

    /// Starts the study history where the settings say, once they are read. A file that
    /// cannot be used is told once, and the program goes on without the history.
    void startHistory();
    HistoryRecorder* recorder() override;

    QWidget* mainMenu() override;
    void showMainMenu() override;
    void hideMainMenu() override;
    void openPractice(int flag, int firstNumber) override;
    void openStudyList(StudyMode mode, const QList<int>& questionIndexes) override;
    void showExplanation(QWidget* parent, int questionIndex, const QString& explanation, int rightFlag,
                         int page) override;
    void openSampleTest() override;
    void openRulesTest(const TestRules& rules) override;
    void showBookletHint(QWidget* caller, const HintPosition& hint) override;
    void releaseBookletViewer(QWidget* caller) override;
    void showBookletViewer() override;
    void showAbout(QWidget* parent) override;
    void showSettings(QWidget* parent) override;
    void showHelp() override;
    void showProgress() override;
    QWidget* currentWindow() override;

    /// The user's preferences the Settings window changes; none leaves it closed.
    void setPreferences(ProgramPreferences* preferences) { m_preferences = preferences; }

    /// The sample test's windows, while a test or its result is open.
    SampleTestFlow* sampleTestFlow() const { return m_sampleTest.get(); }

private:
    void showPractice();

    AppContext m_context;
    // Made before the windows and gone after them, so no window outlives it.
    std::unique_ptr<HistoryRecorder> m_recorder;
    std::unique_ptr<frmMain> m_mainMenu;
    // The practice window unloads itself at its close box; the next opening makes a new one.
    QPointer<FrmPracQuest> m_practice;
    std::unique_ptr<FrmExplain> m_explain;
    std::unique_ptr<SampleTestFlow> m_sampleTest;
    /// The booklet viewers, one per window that gives hints.
    std::unique_ptr<BookletViewers> m_bookletViewers;
    std::unique_ptr<frmHelp> m_help;
    std::unique_ptr<FrmProgress> m_progress;
    ProgramPreferences* m_preferences = nullptr;
    QPointer<QWidget> m_lastActiveWindow;
    QMetaObject::Connection m_focusWatch;
};
