#include "layout/Form_ControlPos.h"

#include "layout/Form_Control.h"

#include <QEvent>

Form_ControlPos::Form_ControlPos(QObject* parent)
    : QObject(parent)
{
}

int Form_ControlPos::Init(QWidget* frm)
{
    if (m_Form)
        m_Form->removeEventFilter(this);
    m_Form = frm;
    if (!frm) {
        m_layout = ProportionalLayout();
        return 0;
    }
    frm->installEventFilter(this);
    m_layout.start(frm->width(), frm->height(), stateOf(frm));
    return 0;
}

int Form_ControlPos::Add(QWidget* ctl, int Left, int Top, int Width, int Height, bool FontSize)
{
    if (!ctl)
        return 0;
    // A style sheet sets fonts when the widget is polished; save the font it will show.
    ctl->ensurePolished();
    m_layout.add(std::make_unique<Form_Control>(ctl), Left, Top, Width, Height, FontSize);
    return 0;
}

int Form_ControlPos::AddProportional(QWidget* ctl)
{
    return Add(ctl, PosMode::Scale, PosMode::Scale, PosMode::Scale, PosMode::Scale, true);
}

bool Form_ControlPos::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_Form && (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        layOut();
    return QObject::eventFilter(watched, event);
}

void Form_ControlPos::layOut()
{
    // Placing a control never resizes the window, but a window with a layout of its own
    // could answer by resizing; one pass at a time is enough.
    if (!m_Form || m_layingOut)
        return;
    m_layingOut = true;
    m_layout.resized(m_Form->width(), m_Form->height(), stateOf(m_Form));
    m_layingOut = false;
}

int Form_ControlPos::stateOf(const QWidget* window)
{
    const Qt::WindowStates state = window->windowState();
    if (state & Qt::WindowMinimized)
        return LayoutWindowState::Minimised;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return LayoutWindowState::Maximised;
    return LayoutWindowState::Normal;
}
