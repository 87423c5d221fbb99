#include "layout/Form_Control.h"

#include <QFont>

Form_Control::Form_Control(QWidget* control)
    : m_control(control)
{
}

std::optional<double> Form_Control::value(LayoutProperty property) const
{
    if (!m_control)
        return std::nullopt;
    switch (property) {
    case LayoutProperty::Left: return m_control->x();
    case LayoutProperty::Top: return m_control->y();
    case LayoutProperty::Width: return m_control->width();
    case LayoutProperty::Height: return m_control->height();
    case LayoutProperty::FontSize: {
        // A font given in pixels has no point size to scale.
        const double points = m_control->font().pointSizeF();
        if (points > 0)
            return points;
        return std::nullopt;
    }
    }
    return std::nullopt;
}

bool Form_Control::setValue(LayoutProperty property, double value)
{
    if (!m_control)
        return false;
    switch (property) {
    case LayoutProperty::Left:
        m_control->move(snapToPixel(value), m_control->y());
        return true;
    case LayoutProperty::Top:
        m_control->move(m_control->x(), snapToPixel(value));
        return true;
    case LayoutProperty::Width: {
        const int width = snapToPixel(value);
        if (width < 0)
            return false;
        m_control->resize(width, m_control->height());
        return true;
    }
    case LayoutProperty::Height: {
        const int height = snapToPixel(value);
        if (height < 0)
            return false;
        m_control->resize(m_control->width(), height);
        return true;
    }
    case LayoutProperty::FontSize: {
        const double points = snapToPointSize(value);
        if (!(points > 0))
            return false;
        QFont font = m_control->font();
        if (font.pointSizeF() != points) {
            font.setPointSizeF(points);
            m_control->setFont(font);
        }
        return true;
    }
    }
    return false;
}
