#pragma once

#include "session/HintPosition.h"
#include "session/StudyHistory.h"

#include <QList>
#include <QString>

class QWidget;
struct TestRules;

/// The program's windows as the other windows see them. One object of the application
/// implements it: it creates each window on first use and owns it, so a window reaches
/// another subsystem's window only through these operations and never includes it.
class AppWindows {
public:
    virtual ~AppWindows() = default;

    /// The selection menu: created on first use, not yet shown.
    virtual QWidget* mainMenu() = 0;
    /// Loads the menu, brings it to the front and shows it.
    virtual void showMainMenu() = 0;
    virtual void hideMainMenu() = 0;

    /// Opens the practice window as the menu does: `flag` 0 for the testable section,
    /// 1 for the whole bank; `firstNumber` is the first question's number, counted from 1.
    /// Sizes it from the screen, shows it and hides the menu.
    virtual void openPractice(int flag, int firstNumber) = 0;

    /// Opens the practice window in a study mode over `questionIndexes` (indexes into the
    /// question table, in the order to ask them; never empty), as openPractice does. A
    /// directory that offers no study modes leaves the call unanswered.
    virtual void openStudyList(StudyMode /*mode*/, const QList<int>& /*questionIndexes*/) {}

    /// Shows the explanation window modally over `parent` for the question at
    /// `questionIndex` (counted from 0), composed from the explanation, the right flag
    /// (1 = right) and the booklet page. Returns when it has closed.
    virtual void showExplanation(QWidget* parent, int questionIndex, const QString& explanation, int rightFlag,
                                 int page) = 0;

    /// Starts a new sample test (the menu has already shown the rules): hides the menu
    /// and shows the test window.
    virtual void openSampleTest() = 0;
    /// Starts a new sample test under a rule set the home adds (the menu has already
    /// shown its rules), in the same windows as the built-in one.
    virtual void openRulesTest(const TestRules& rules) = 0;

    /// The hint flow for `caller`: checks the booklet, offers the download, and opens
    /// the caller's own booklet viewer at the hint.
    virtual void showBookletHint(QWidget* caller, const HintPosition& hint) = 0;
    /// Forgets the viewer that belongs to `caller`, when the caller unloads.
    virtual void releaseBookletViewer(QWidget* caller) = 0;
    /// The menu's hidden test button: a booklet viewer without hint values.
    virtual void showBookletViewer() = 0;

    /// The about box, modal over `parent`.
    virtual void showAbout(QWidget* parent) = 0;
    /// The Settings window (text size, look, voice), modal over `parent`. A directory
    /// without the user's preferences leaves the call unanswered.
    virtual void showSettings(QWidget* /*parent*/) {}
    /// The help window, independent of the menu.
    virtual void showHelp() = 0;

    /// "My Progress": the learner's history and the chance of passing each test, read
    /// afresh at each opening. Hides the menu; the window's Return shows it again.
    virtual void showProgress() = 0;

    /// The window the user is working in now (a mode window, or the dialog open over it),
    /// for bringing the program forward when it is started a second time.
    virtual QWidget* currentWindow() = 0;
};
