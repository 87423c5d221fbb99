#pragma once

#include "session/AppWindows.h"

/// Answers every call and shows nothing: a benchmark times one window of its own and
/// never opens another.
class NoWindows : public AppWindows {
public:
    QWidget* mainMenu() override { return nullptr; }
    void showMainMenu() override {}
    void hideMainMenu() override {}
    void openPractice(int, int) override {}
    void showExplanation(QWidget*, int, const QString&, int, int) override {}
    void openSampleTest() override {}
    void openRulesTest(const TestRules&) override {}
    void showBookletHint(QWidget*, const HintPosition&) override {}
    void releaseBookletViewer(QWidget*) override {}
    void showBookletViewer() override {}
    void showAbout(QWidget*) override {}
    void showHelp() override {}
    void showProgress() override {}
    QWidget* currentWindow() override { return nullptr; }
};
