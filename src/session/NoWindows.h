#pragma once

#include "session/AppWindows.h"

/// Answers every call and shows nothing: for a program that stands up one window of its
/// own and never opens another (a benchmark timing a window, the keyboard page's look at
/// each window).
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
