#pragma once

#include <QLabel>

/// A label that acts like a link: the hand cursor and the highlight colour while the
/// mouse is over it, and a click (or Enter or Space while it has the keyboard focus).
/// The colour is a property the stylesheet reads, `hot`. Assistive tools see a button
/// with a Press action, since that is what it is to the user.
class ClickableLabel : public QLabel {
    Q_OBJECT
    Q_PROPERTY(bool hot READ isHot)
public:
    explicit ClickableLabel(QWidget* parent = nullptr);

    bool isHot() const { return m_hot; }
    /// Back to the plain text colour.
    void setHot(bool hot);
    /// Acts as a click: what Enter, Space and an assistive tool's Press do.
    void activate();

Q_SIGNALS:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_hot = false;
};
