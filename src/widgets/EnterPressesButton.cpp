#include "widgets/EnterPressesButton.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>

namespace widgets {

EnterPressesButton::EnterPressesButton(QAbstractButton* button) : QObject(button) {}

void EnterPressesButton::install(QAbstractButton* button)
{
    if (auto* push = qobject_cast<QPushButton*>(button)) {
        push->setAutoDefault(true);
        return;
    }
    button->installEventFilter(new EnterPressesButton(button));
}

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        auto* button = static_cast<QAbstractButton*>(watched);
        if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && button->isEnabled()) {
            button->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace widgets
