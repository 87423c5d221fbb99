#pragma once

#include "widgets/MarkableText.h"

#include <QRadioButton>
#include <QTextLayout>

/// An answer option whose text wraps onto a second line instead of being cut off, so a
/// long answer stays readable on a small screen. An answer longer still ends with an
/// ellipsis, and its tool tip shows all of it. The word help may mark words of the
/// answer with a dotted line.
class AnswerOption : public QRadioButton, public widgets::MarkableText {
    Q_OBJECT
public:
    explicit AnswerOption(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    /// True when the answer is longer than the row can show.
    bool isCutOff() const;

    QString shownText() const override;
    void setMarks(const QList<Mark>& marks) override;
    /// The marks that hold for the text shown now.
    QList<Mark> marks() const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect textRect() const;
    QList<QTextLayout::FormatRange> markFormats() const;
    void drawMarkedText(QPainter& painter) const;
    void drawCutOffText(QPainter& painter) const;

    QList<Mark> m_marks;
    QString m_markedText; ///< the shown text the marks were made for
};
