#include "PracticeWindowSize.h"

#include <QtMath>

QSize practiceWindowSizeTwips(QSize screenTwips)
{
    const bool smallScreen = screenTwips.width() <= 12001;
    const double widthShare = smallScreen ? 0.99 : 0.8;
    const double heightShare = smallScreen ? 0.9 : 0.7;
    return {qRound(widthShare * screenTwips.width()), qRound(heightShare * screenTwips.height())};
}

QSize twipsToPixels(QSize twips)
{
    return {qRound(twips.width() / 15.0), qRound(twips.height() / 15.0)};
}
