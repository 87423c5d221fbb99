#pragma once

#include "session/AppWindows.h"

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

namespace testsupport {

/// A window directory that records each call instead of opening windows, for testing one
/// window on its own. `calls` reads like "openPractice 0 1". A test may give a window
/// for mainMenu() and hooks that act like the real windows.
class RecordingWindows : public AppWindows {
public:
    QWidget* mainMenu() override;
    void showMainMenu() override;
    void hideMainMenu() override;
    void openPractice(int flag, int firstNumber) override;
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

    QStringList calls;
    QPointer<QWidget> menu;    ///< what mainMenu() returns; shown and hidden as asked
    QPointer<QWidget> current; ///< what currentWindow() returns
    /// Runs in place of the explanation window, while it would be open.
    std::function<void(QWidget* parent, int questionIndex, const QString& explanation, int rightFlag, int page)>
        onExplanation;
    /// Runs in place of the hint flow.
    std::function<void(QWidget* caller, const HintPosition& hint)> onBookletHint;
};

} // namespace testsupport
