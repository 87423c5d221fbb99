#pragma once

#include <QColor>
#include <QPushButton>
#include <QString>
#include <QWidget>

/// Small pieces the sample test windows share.
namespace SampleTestControls {

/// Gives a widget its object name and, when it has a tool tip, that tip.
template <typename Widget>
Widget* named(Widget* widget, const QString& name, const QString& toolTip = QString())
{
    widget->setObjectName(name);
    if (!toolTip.isEmpty())
        widget->setToolTip(toolTip);
    return widget;
}

/// Tells assistive tools what the sample test's own widgets are: the test and result
/// windows are windows (a plain widget would pass for a filler), and the result rows
/// are buttons that open the review. Installed once; later calls do nothing.
void installSampleTestAccessibility();

} // namespace SampleTestControls

/// One of the test window's progress boxes: a small square filled with its colour.
/// It paints the colour itself, so the state it shows never depends on a theme; a
/// frame marks the current question and a tick an answered one, so the colour is never
/// the only sign, and its accessible name says the same in words.
class ProgressBox : public QWidget {
    Q_OBJECT
public:
    /// Frame of the current question; dark enough against the yellow and the page.
    static inline const QColor CurrentFrame{11, 31, 77};

    explicit ProgressBox(QWidget* parent = nullptr);
    void setColour(const QColor& colour);
    QColor colour() const { return m_colour; }
    /// The question number the box stands for, counted from 1.
    void setNumber(int number);
    void setState(bool current, bool answered);
    bool isCurrent() const { return m_current; }
    bool isAnswered() const { return m_answered; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateName();

    QColor m_colour = Qt::white;
    int m_number = 0;
    bool m_current = false;
    bool m_answered = false;
};
