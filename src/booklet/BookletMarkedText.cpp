#include "booklet/BookletMarkedText.h"

#include <QPdfDocument>
#include <QPdfSelection>

namespace {

// Half a line of text: outlines of characters stand out a little past the mark's edges.
constexpr double EdgeAllowance = 4.0;

void collect(QPdfDocument& document, int page, int start, int length, const QRectF& mark, QString& text)
{
    const QPdfSelection run = document.getSelectionAtIndex(page, start, length);
    if (run.text().isEmpty())
        return;
    const QRectF outline = run.boundingRectangle();
    if (length == 1) {
        // A space has no outline, only a position: it counts where it stands.
        if (mark.contains(outline.center()))
            text += run.text();
        return;
    }
    if (!outline.isEmpty() && !outline.intersects(mark))
        return;
    if (!outline.isEmpty() && mark.adjusted(-EdgeAllowance, -EdgeAllowance, EdgeAllowance, EdgeAllowance).contains(outline)) {
        text += run.text();
        return;
    }
    const int half = length / 2;
    collect(document, page, start, half, mark, text);
    collect(document, page, start + half, length - half, mark, text);
}

} // namespace

QString bookletMarkedText(QPdfDocument& document, int pageIndex, const QRectF& mark)
{
    if (pageIndex < 0 || pageIndex >= document.pageCount() || mark.isEmpty())
        return QString();
    const int count = int(document.getAllText(pageIndex).text().size());
    QString text;
    collect(document, pageIndex, 0, count, mark, text);
    return text.simplified();
}
