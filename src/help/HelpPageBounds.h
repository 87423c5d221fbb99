#pragma once

#include <QString>

/// What a help page may hold before it is handed to Qt's text engine. The engine's time
/// grows fast with some shapes of page: each level of tables nested in tables about doubles
/// it, deep nesting of lists and other elements and very long words grow it with the square
/// of their size, and a few thousand nested elements overflow its stack. Real help pages
/// are far inside these bounds.
struct HelpPageLimits {
    qsizetype maxBytes = 256 * 1024; ///< the page's size in the file
    int maxWordLength = 256;         ///< characters without a place to break the line
    int maxDepth = 32;               ///< elements inside elements
    int maxTableDepth = 8;           ///< tables inside tables
    /// Table cells weighted by the work they cost: a cell inside n tables counts 2^(n-1),
    /// and one outside any table counts 1. A flat table of 1024 cells takes about half a second.
    qint64 maxTableCost = 1024;
    /// Elements weighted by how deep they stand: the sum of their depths.
    qint64 maxNestingCost = 200000;
};

/// Why a page cannot be shown, or Fits.
enum class HelpPageVerdict { Fits, TooLarge, WordTooLong, NestedTooDeep, TooComplex };

/// Judges the page's HTML against the limits (its size in bytes is judged by the caller
/// before decoding, against maxBytes). One pass over the text, with no recursion.
HelpPageVerdict checkHelpPage(const QString& html, const HelpPageLimits& limits = {});
