#pragma once

#include <QList>
#include <QString>

namespace widgets {

/// A control that paints its own text and can show some words of it marked (the word
/// help's dotted line), without changing its text, name or what a click does.
class MarkableText {
public:
    /// A stretch of the shown text: where it starts and how many characters it has.
    struct Mark {
        qsizetype start = 0;
        qsizetype length = 0;
    };

    virtual ~MarkableText() = default;

    /// The text as the control shows it (a doubled "&" as one), which marks count in.
    virtual QString shownText() const = 0;
    /// Marks these stretches of the shown text; an empty list marks nothing. The marks
    /// hold for the text shown now only: a new text shows unmarked until marked again.
    virtual void setMarks(const QList<Mark>& marks) = 0;
};

} // namespace widgets
