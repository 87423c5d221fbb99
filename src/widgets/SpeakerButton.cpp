#include "widgets/SpeakerButton.h"

#include "widgets/EnterPressesButton.h"
#include "widgets/NamedButton.h"

#include <QIcon>
#include <QToolButton>

namespace widgets {

QToolButton* makeSpeakerButton(QWidget* parent, const QString& name, const QString& caption, const QString& toolTip,
                               const QIcon& icon, QSize iconSize)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    // The caption is never shown, but its '&' still gives the button its Alt key.
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    button->setIcon(icon);
    button->setIconSize(iconSize);
    button->setToolTip(toolTip);
    button->setAccessibleName(caption.isEmpty() ? toolTip : withoutAccessKey(caption));
    button->setAccessibleDescription(toolTip);
    button->setAutoRaise(false);
    button->setFocusPolicy(Qt::StrongFocus);
    EnterPressesButton::install(button);
    // The stylesheet gives every speaker button the same round look.
    button->setProperty("speaker", true);
    return button;
}

} // namespace widgets
