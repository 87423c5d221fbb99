#include "sampletest/ResultRowLabel.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

class ResultRowAccessible : public QAccessibleWidget {
public:
    explicit ResultRowAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::Button) {}

    QStringList actionNames() const override
    {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }

    void doAction(const QString& actionName) override
    {
        if (actionName != pressAction()) {
            QAccessibleWidget::doAction(actionName);
            return;
        }
        // The review is modal: it opens once the tool's call has returned, as a button's
        // press does, so the tool is not held up while the review is open.
        auto* label = static_cast<ResultRowLabel*>(widget());
        QMetaObject::invokeMethod(label, &ResultRowLabel::activated, Qt::QueuedConnection);
    }
};

} // namespace

ResultRowLabel::ResultRowLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

QAccessibleInterface* ResultRowLabel::accessibleInterface(QWidget* label)
{
    return new ResultRowAccessible(label);
}

void ResultRowLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT activated();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void ResultRowLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        Q_EMIT activated();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}
