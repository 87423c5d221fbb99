#pragma once

#include <QApplication>
#include <QTest>

namespace testsupport {

/// Prepares the application the way every test expects it: offscreen, a pinned locale,
/// and kept alive when the last window closes.
void prepareTestApplication(QApplication& app);

/// Fails the current test when a top-level window is still visible, and hides it so the
/// next test starts clean (closing could ask a question of its own). Call it from cleanup().
void verifyNoWindowsLeft();

/// Prints the windows still visible after the whole run and returns how many there were.
int reportWindowsLeftAfterRun();

template <typename TestClass>
int runTest(int argc, char** argv)
{
    QApplication app(argc, argv);
    prepareTestApplication(app);
    TestClass test;
    const int failures = QTest::qExec(&test, argc, argv);
    // A window left open by any test fails the run, even where a test forgot cleanup().
    return failures + reportWindowsLeftAfterRun();
}

} // namespace testsupport

#define TARVELO_TEST_MAIN(TestClass) \
    int main(int argc, char** argv) { return testsupport::runTest<TestClass>(argc, argv); }
