#include "widgets/NamedButton.h"

#include "widgets/EnterPressesButton.h"

#include <QPushButton>

namespace widgets {

QString withoutAccessKey(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption, const QString& toolTip,
                        AutoDefault autoDefault)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(toolTip);
    button->setAccessibleName(withoutAccessKey(caption));
    button->setAccessibleDescription(toolTip);
    if (autoDefault == AutoDefault::On)
        EnterPressesButton::install(button);
    else
        button->setAutoDefault(false);
    return button;
}

} // namespace widgets
