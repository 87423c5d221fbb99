#pragma once

#include "content/ContentTables.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVector>

/// One failure the loaders reported: what the error dialog would have shown.
struct RecordedError {
    int number = 0;
    QString label;
};

/// The loaded tables and the reported failures as one line of JSON (no line end):
/// {"PartStart":[..],"Questions":[..],"BookletIndex":[..],"AudioIndex":[..],"Errors":[..]}.
/// PartStart holds four starts, and a fifth when the home has the fifth bank.
/// Every slot up to the upper bound is written, the trailing empty one included, with
/// the record's fields in their declared order.
QByteArray contentTablesJson(const ContentTables& tables, const QVector<RecordedError>& errors);

/// A JSON string literal, quotes included, as UTF-8. Control characters and lone
/// surrogates are written as \uXXXX, so any text survives the trip.
QByteArray jsonString(QStringView text);
