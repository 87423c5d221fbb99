/*
 * Implements AppWindows by adding one line per call to `calls`: the method name followed by its
 * numeric or key arguments, such as "openPractice 0 1". A test can then compare the window
 * requests with what it expected. Apart from recording, only the main-menu show and hide calls and
 * the two optional hooks have any effect. currentWindow() returns `current` without recording
 * anything.
 */
#include "RecordingWindows.h"

#include "sampletest/TestRules.h"

namespace testsupport {

QWidget* RecordingWindows::mainMenu()
{
    calls << QStringLiteral("mainMenu");
    return menu;
}

void RecordingWindows::showMainMenu()
{
    calls << QStringLiteral("showMainMenu");
    // A null or already destroyed menu (the QPointer reads null) is skipped, but the call is still
    // recorded.
    if (menu)
        menu->show();
}

void RecordingWindows::hideMainMenu()
{
    calls << QStringLiteral("hideMainMenu");
    if (menu)
        menu->hide();
}

void RecordingWindows::openPractice(int flag, int firstNumber)
{
    calls << QStringLiteral("openPractice %1 %2").arg(flag).arg(firstNumber);
}

void RecordingWindows::showExplanation(QWidget* parent, int questionIndex, const QString& explanation, int rightFlag,
                                       int page)
{
    // Only the index, right flag and page are recorded, for example "showExplanation 2 1 5". The
    // hook still receives the parent and the explanation text.
    calls << QStringLiteral("showExplanation %1 %2 %3").arg(questionIndex).arg(rightFlag).arg(page);
    if (onExplanation)
        onExplanation(parent, questionIndex, explanation, rightFlag, page);
}

void RecordingWindows::openSampleTest()
{
    calls << QStringLiteral("openSampleTest");
}

void RecordingWindows::openRulesTest(const TestRules& rules)
{
    calls << QStringLiteral("openRulesTest %1").arg(rules.key);
}

void RecordingWindows::showBookletHint(QWidget* caller, const HintPosition& hint)
{
    // Records the hint in the order page, left, top, width, height, and then hands the whole hint
    // to the hook if one is set.
    calls << QStringLiteral("showBookletHint %1 %2 %3 %4 %5")
                 .arg(hint.page)
                 .arg(hint.left)
                 .arg(hint.top)
                 .arg(hint.width)
                 .arg(hint.height);
    if (onBookletHint)
        onBookletHint(caller, hint);
}

void RecordingWindows::releaseBookletViewer(QWidget* /*caller*/)
{
    calls << QStringLiteral("releaseBookletViewer");
}

void RecordingWindows::showBookletViewer()
{
    calls << QStringLiteral("showBookletViewer");
}

void RecordingWindows::showAbout(QWidget* /*parent*/)
{
    calls << QStringLiteral("showAbout");
}

void RecordingWindows::showSettings(QWidget* /*parent*/)
{
    calls << QStringLiteral("showSettings");
}

void RecordingWindows::showHelp()
{
    calls << QStringLiteral("showHelp");
}

void RecordingWindows::showProgress()
{
    calls << QStringLiteral("showProgress");
}

QWidget* RecordingWindows::currentWindow()
{
    // Not recorded, so reading the current window leaves `calls` unchanged.
    return current;
}

} // namespace testsupport
