#include "widgets/OptionGroupKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QKeyEvent>

namespace widgets {

OptionGroupKeys::OptionGroupKeys(QButtonGroup* group) : QObject(group), m_group(group)
{
    for (QAbstractButton* option : group->buttons()) {
        option->installEventFilter(this);
        // Every change counts, also one made by the window or by an assistive tool.
        connect(option, &QAbstractButton::toggled, this, &OptionGroupKeys::updateTabStop);
    }
    updateTabStop();
}

QList<QAbstractButton*> OptionGroupKeys::reachableOptions() const
{
    QList<QAbstractButton*> options;
    for (QAbstractButton* option : m_group->buttons())
        if (!option->isHidden() && option->isEnabled())
            options << option;
    return options;
}

void OptionGroupKeys::updateTabStop()
{
    const QList<QAbstractButton*> options = reachableOptions();
    QAbstractButton* stop = options.isEmpty() ? nullptr : options.first();
    for (QAbstractButton* option : options)
        if (option->isChecked())
            stop = option;
    for (QAbstractButton* option : m_group->buttons())
        option->setFocusPolicy(option == stop ? Qt::StrongFocus : Qt::ClickFocus);
}

void OptionGroupKeys::step(QAbstractButton* from, int direction)
{
    const QList<QAbstractButton*> options = reachableOptions();
    const qsizetype at = options.indexOf(from);
    if (at < 0)
        return;
    const qsizetype count = options.size();
    QAbstractButton* to = options.at((at + direction + count) % count);
    m_stepping = true;
    // The focus first, so the choice it makes is announced on the option that has it.
    to->setFocus(direction < 0 ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (!to->isChecked())
        to->click();
    m_stepping = false;
}

bool OptionGroupKeys::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Only bare arrows: Alt and Ctrl with an arrow keep their meaning in the window.
        if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            break;
        int direction = 0;
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
            direction = 1;
        else if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
            direction = -1;
        if (direction == 0)
            break;
        step(static_cast<QAbstractButton*>(watched), direction);
        return true;
    }
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::EnabledChange:
        updateTabStop();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace widgets
