#pragma once

#include "layout/ProportionalLayout.h"

#include <QPointer>
#include <QWidget>

/// One control laid out by Form_ControlPos: the widget and the values saved when it was
/// added. Positions and sizes are the widget's geometry inside its parent, in logical
/// pixels; the font size is in points. A value the widget cannot take (a negative width
/// or height, a font size of 0 or less, anything once the widget is gone) is refused and
/// the widget keeps its old one.
class Form_Control : public LayoutRecord {
public:
    explicit Form_Control(QWidget* control);

    QWidget* control() const { return m_control; }

    std::optional<double> value(LayoutProperty property) const override;
    bool setValue(LayoutProperty property, double value) override;

private:
    QPointer<QWidget> m_control;
};
