#pragma once

#include <QRadioButton>

/// An answer option whose text wraps onto a second line instead of being cut off, so a
/// long answer stays readable on a small screen.
class AnswerOption : public QRadioButton {
    Q_OBJECT
public:
    explicit AnswerOption(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect textRect() const;
};
