#pragma once

#include <QPoint>
#include <QSize>

class QWidget;
class ScreenInfo;

namespace widgets {

/// Where a window of `window` size sits in the middle of `screen`; a window larger than
/// the screen keeps its top left corner on it, so its title bar stays reachable.
QPoint centredPosition(QSize window, QSize screen);

/// Moves `window` to the middle of the screen the program's services report (tests set
/// it). Without a screen service or a screen size the window stays where it is.
void centreOnScreen(QWidget& window, const ScreenInfo* screen);

} // namespace widgets
