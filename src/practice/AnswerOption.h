#pragma once

#include <QRadioButton>

/// An answer option whose text wraps onto a second line instead of being cut off, so a
/// long answer stays readable on a small screen. An answer longer still ends with an
/// ellipsis, and its tool tip shows all of it.
class AnswerOption : public QRadioButton {
    Q_OBJECT
public:
    explicit AnswerOption(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// True when the answer is longer than the row can show.
    bool isCutOff() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect textRect() const;
    QString shownText() const;
    void drawCutOffText(QPainter& painter) const;
};
