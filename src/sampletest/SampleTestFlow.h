#pragma once

#include "sampletest/TestRules.h"
#include "session/AppContext.h"

#include <QMetaObject>
#include <QPointer>

class FrmResult;
class FrmSampletest;

/// Carries a sample test from window to window: the test window, its result window, a
/// repeated test, and the way back to the menu. It owns the windows it opens; a window
/// that is done is hidden at once and deleted once its own handlers have returned.
class SampleTestFlow {
public:
    explicit SampleTestFlow(const AppContext& context);
    ~SampleTestFlow();
    SampleTestFlow(const SampleTestFlow&) = delete;
    SampleTestFlow& operator=(const SampleTestFlow&) = delete;

    /// Draws a new test under `rules` and shows its window, hiding the menu. When the
    /// question banks cannot fill a test, says so and leaves the menu as it is; returns
    /// false then. Repeat keeps the rule set of the test it follows.
    bool start(const TestRules& rules = TestRules::rules2009());

    /// The rule set of the test last started.
    const TestRules& rules() const { return m_rules; }

    /// The test has ended (Finish or the clock): marks it in the result window, which
    /// takes the test window's place. A second call for the same test does nothing.
    void finishTest();

    /// The result window's Repeat and close box: a new test with cleared answers.
    void repeat();

    /// The result window's Main Menu: back to the menu with no test window left.
    void backToMenu();

    /// The running test's window, or null.
    FrmSampletest* testWindow() const;
    /// The result window on screen, or null.
    FrmResult* resultWindow() const;

private:
    bool startUnderRules();
    /// Keeps the finished test in the study history, when the program keeps one.
    void keepInHistory(const FrmSampletest& test);
    static void discard(QWidget* window);

    AppContext m_context;
    TestRules m_rules = TestRules::rules2009();
    QPointer<FrmSampletest> m_test;
    QPointer<FrmResult> m_result;
    /// Watches the running test's window; cut when its test ends the usual way.
    QMetaObject::Connection m_testGone;
    bool m_starting = false;
};
