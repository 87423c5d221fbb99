#include "progress/HistoryReading.h"

#include "history/HistoryStore.h"

HistoryReading HistoryReading::read(const QString& path, const ContentTables& tables, const QDateTime& now)
{
    HistoryReading reading;
    {
        HistoryStore store;
        // Read-only, so a missing file is not created and a damaged one is not moved:
        // that is the recorder's business. A store that does not open reads as no history.
        if (store.open(path, HistoryStore::Access::ReadOnly) == HistoryStore::Status::Open)
            reading.history = store.snapshot();
    }
    reading.hasHistory = !reading.history.cards.isEmpty() || !reading.history.tests.isEmpty();
    reading.bank = QuestionKey::allOf(tables);
    reading.report = ProgressReport::compute(reading.history, reading.bank, now);
    return reading;
}
