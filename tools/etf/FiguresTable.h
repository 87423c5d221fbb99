#pragma once

#include "etf/ContentFigures.h"

#include <QString>
#include <QVector>

/// The content figures as a plain-text table for a terminal, one row per Part, then the
/// testable Parts and the whole home, with a line under it that says what each column is.
class FiguresTable {
public:
    static QString text(const QVector<ContentFigures>& rows);
};
