#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QWidget>

/// Small pieces the sample test windows share.
namespace SampleTestControls {

/// The caption as a screen reader says it: without the "&" of the access key.
QString withoutAccessKey(QString caption);

/// A push button with its object name, tool tip and accessible name set.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& toolTip = QString());

/// Gives a widget its object name and, when it has a tool tip, that tip.
template <typename Widget>
Widget* named(Widget* widget, const QString& name, const QString& toolTip = QString())
{
    widget->setObjectName(name);
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
    return widget;
}

} // namespace SampleTestControls

/// One of the test window's progress boxes: a small square filled with its colour.
/// It paints the colour itself, so the state it shows never depends on a theme.
class ProgressBox : public QWidget {
    Q_OBJECT
public:
    explicit ProgressBox(QWidget* parent = nullptr);
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_colour = Qt::white;
};
