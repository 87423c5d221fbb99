#pragma once

#include "etf/FigureQuestion.h"

#include <QString>
#include <QVector>

/// Reads the questions of a home folder for the content figures: each with its Part,
/// and whether the booklet index gives it a hint and the Audio folder holds its waves.
class HomeFigures {
public:
    static QVector<FigureQuestion> read(const QString& home, const QString& password);
};
