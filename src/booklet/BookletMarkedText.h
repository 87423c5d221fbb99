#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QPdfDocument;

/// The most text a mark gives; a mark over more than this reads its first part only.
inline constexpr int MaximumMarkedCharacters = 4000;

/// The most text a page gives screen readers; a page with more gives its first part.
inline constexpr int MaximumPageCharacters = 20000;

/// The text of page `pageIndex` (counted from 0) that lies inside `mark` (PDF points from
/// the page's top-left corner), in reading order with its spaces kept; empty when there is
/// none. Asks the PDF library for the page's text once (each question makes it read the
/// whole page again) and works the rest out from that one answer; see markedTextFromBoxes.
QString bookletMarkedText(QPdfDocument& document, int pageIndex, const QRectF& mark);

/// The text of `pageText` inside `mark`, from the outlines `boxes` the library gives for
/// that text, in one pass over the characters and the boxes. The library gives one box
/// for each run of characters drawn together and none for a space or a line break: where
/// every visible character has a box of its own, each character is placed by its box;
/// otherwise each line's characters are spread evenly across the boxes of that line.
/// Empty when the boxes cannot be matched to the text. At most `limit` characters.
QString markedTextFromBoxes(const QString& pageText, const QList<QRectF>& boxes, const QRectF& mark,
                            int limit = MaximumMarkedCharacters);

/// The text of page `pageIndex` (counted from 0) for a screen reader: its characters in
/// the order the booklet gives them, with one space wherever a space, a line break or a
/// control character came between them; empty when there is none. Asks the PDF library
/// for no more than about `limit` characters, so a page crowded with text costs no more
/// than one with `limit` characters; see readablePageText.
QString bookletPageText(QPdfDocument& document, int pageIndex, int limit = MaximumPageCharacters);

/// `pageText` as bookletPageText gives it: spaces, line breaks and control characters
/// made single spaces, at most `limit` characters, cut after a whole word.
QString readablePageText(const QString& pageText, int limit = MaximumPageCharacters);
