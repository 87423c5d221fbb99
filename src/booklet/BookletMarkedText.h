#pragma once

#include <QRectF>
#include <QString>

class QPdfDocument;

/// The text of page `pageIndex` (counted from 0) that lies inside `mark` (PDF points from
/// the page's top-left corner), in reading order with its spaces kept; empty when there is
/// none. QPdfDocument::getSelection only finds text from one character to another, and a
/// hint's corners seldom sit on a character, so the page's characters are searched instead:
/// a run whose outline misses the mark is passed over whole, one inside it is taken whole,
/// and only a run across its edge is looked at more closely.
QString bookletMarkedText(QPdfDocument& document, int pageIndex, const QRectF& mark);
