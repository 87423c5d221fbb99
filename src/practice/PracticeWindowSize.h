#pragma once

#include <QSize>

/// The practice window's size, in twips, for a screen of the given size in twips:
/// small screens (12001 twips wide or less) give 99 % by 90 %, larger ones 80 % by 70 %.
QSize practiceWindowSizeTwips(QSize screenTwips);

/// Twips to logical pixels (15 twips per pixel), rounded.
QSize twipsToPixels(QSize twips);
