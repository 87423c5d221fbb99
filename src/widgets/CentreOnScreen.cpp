#include "widgets/CentreOnScreen.h"

#include "core/Services.h"

#include <QWidget>

#include <algorithm>

namespace widgets {

QPoint centredPosition(QSize window, QSize screen)
{
    return {std::max(0, (screen.width() - window.width()) / 2), std::max(0, (screen.height() - window.height()) / 2)};
}

void centreOnScreen(QWidget& window, const ScreenInfo* screen)
{
    const QSize size = screen ? screen->screenSize() : QSize();
    if (size.isValid())
        window.move(centredPosition(window.size(), size));
}

} // namespace widgets
