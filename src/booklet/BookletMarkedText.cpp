#include "booklet/BookletMarkedText.h"

#include <QPdfDocument>
#include <QPdfSelection>

#include <algorithm>

namespace {

/// A character the library draws (and so gives a box): no space, no line break, no
/// control character.
bool isInk(QChar c)
{
    if (c.isHighSurrogate())
        return true; // with the low surrogate after it, one character and one box
    if (c.isLowSurrogate())
        return false;
    return !c.isSpace() && c.isPrint();
}

/// Collects the characters found inside the mark, with one space wherever characters
/// outside it (or a space, or a line break) came between two inside it.
class MarkedTextBuilder {
public:
    explicit MarkedTextBuilder(int limit) : m_limit(limit) {}
    void take(const QString& characters)
    {
        if (full())
            return;
        if (m_gap && !m_text.isEmpty())
            m_text += QLatin1Char(' ');
        m_text += characters;
        m_gap = false;
    }
    void skip() { m_gap = true; }
    bool full() const { return m_text.size() >= m_limit; }
    QString result() const
    {
        QString text = m_text.simplified();
        if (text.size() > m_limit) {
            // Cut at the last word that fits.
            const qsizetype cut = text.lastIndexOf(QLatin1Char(' '), m_limit);
            text.truncate(cut > 0 ? cut : m_limit);
        }
        return text;
    }

private:
    QString m_text;
    bool m_gap = false;
    int m_limit;
};

/// The character (with its low surrogate, if any) that starts at `i`.
QString characterAt(const QString& text, qsizetype i)
{
    return text.mid(i, text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1);
}

/// Every visible character has a box of its own: one pass over both.
QString byCharacterBoxes(const QString& text, const QList<QRectF>& boxes, const QRectF& area, int limit)
{
    MarkedTextBuilder builder(limit);
    qsizetype box = 0;
    for (qsizetype i = 0; i < text.size() && !builder.full(); ++i) {
        const QChar c = text.at(i);
        if (c.isLowSurrogate())
            continue; // taken with its high surrogate
        if (!isInk(c)) {
            builder.skip();
            continue;
        }
        if (area.contains(boxes.at(box++).center()))
            builder.take(characterAt(text, i));
        else
            builder.skip();
    }
    return builder.result();
}

/// Boxes hold runs of characters: the boxes are grouped into lines as they follow one
/// another, the text is split at its line breaks, and where the two agree each line's
/// characters are placed evenly across its width.
QString byLines(const QString& text, const QList<QRectF>& boxes, const QRectF& area, int limit)
{
    QList<QRectF> lineBoxes;
    for (const QRectF& box : boxes) {
        if (!lineBoxes.isEmpty()) {
            QRectF& line = lineBoxes.last();
            const double overlap = std::min(line.bottom(), box.bottom()) - std::max(line.top(), box.top());
            if (overlap > 0.5 * std::min(line.height(), box.height())) {
                line = line.united(box);
                continue;
            }
        }
        lineBoxes.append(box);
    }
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    if (lines.size() != lineBoxes.size())
        return QString();

    MarkedTextBuilder builder(limit);
    for (qsizetype l = 0; l < lines.size() && !builder.full(); ++l) {
        const QRectF& line = lineBoxes.at(l);
        const QString& characters = lines.at(l);
        if (line.center().y() < area.top() || line.center().y() > area.bottom()) {
            builder.skip();
            continue;
        }
        const double step = line.width() / double(characters.size());
        for (qsizetype i = 0; i < characters.size(); ++i) {
            const double x = line.left() + (double(i) + 0.5) * step;
            if (x >= area.left() && x <= area.right() && !characters.at(i).isSpace())
                builder.take(characters.mid(i, 1));
            else
                builder.skip();
        }
        builder.skip();
    }
    return builder.result();
}

} // namespace

QString markedTextFromBoxes(const QString& pageText, const QList<QRectF>& boxes, const QRectF& mark, int limit)
{
    if (mark.isEmpty() || boxes.isEmpty() || pageText.isEmpty())
        return QString();
    // A character belongs to the mark when the middle of its outline lies inside it: an
    // outline that stands out a little past the mark's edge still counts, its neighbour
    // outside does not.
    const QRectF area = mark.normalized();
    const qsizetype ink = std::count_if(pageText.cbegin(), pageText.cend(), isInk);
    if (ink == boxes.size())
        return byCharacterBoxes(pageText, boxes, area, limit);
    return byLines(pageText, boxes, area, limit);
}

QString bookletMarkedText(QPdfDocument& document, int pageIndex, const QRectF& mark)
{
    if (pageIndex < 0 || pageIndex >= document.pageCount() || mark.isEmpty())
        return QString();
    const QPdfSelection all = document.getAllText(pageIndex);
    QList<QRectF> boxes;
    boxes.reserve(all.bounds().size());
    for (const QPolygonF& outline : all.bounds())
        boxes.append(outline.boundingRect());
    return markedTextFromBoxes(all.text(), boxes, mark);
}

QString readablePageText(const QString& pageText, int limit)
{
    // One character more than the limit shows whether the text goes on past it.
    MarkedTextBuilder builder(limit + 1);
    for (qsizetype i = 0; i < pageText.size() && !builder.full(); ++i) {
        const QChar c = pageText.at(i);
        if (c.isLowSurrogate())
            continue; // taken with its high surrogate
        if (isInk(c))
            builder.take(characterAt(pageText, i));
        else
            builder.skip();
    }
    QString text = builder.result();
    if (text.size() > limit) {
        // Cut after the last whole word that fits.
        const qsizetype cut = text.lastIndexOf(QLatin1Char(' '), limit);
        text.truncate(cut > 0 ? cut : limit);
    }
    return text;
}

QString bookletPageText(QPdfDocument& document, int pageIndex, int limit)
{
    if (pageIndex < 0 || pageIndex >= document.pageCount() || limit <= 0)
        return QString();
    // Line breaks and runs of spaces shrink to one space: twice the limit leaves room for them.
    return readablePageText(document.getSelectionAtIndex(pageIndex, 0, 2 * limit).text(), limit);
}
