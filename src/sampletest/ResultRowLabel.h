#pragma once

#include <QLabel>

class QAccessibleInterface;

/// A row label of the result window ("Q1" to "Q20"): it looks like a label but acts
/// like a button, opening the review of its question by mouse, by Enter or Space, and
/// by the Press action of an assistive tool.
class ResultRowLabel : public QLabel {
    Q_OBJECT
public:
    explicit ResultRowLabel(const QString& text, QWidget* parent = nullptr);

    /// What assistive tools see: a button with a Press action.
    static QAccessibleInterface* accessibleInterface(QWidget* label);

Q_SIGNALS:
    void activated();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
