#pragma once

#include "ContentTables.h"
#include "core/HandleError.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

class MessageBoxService;

/// How one content file loaded: the rows taken into its table and the rows the file
/// holds (-1 when it could not be read or decrypted at all).
struct ContentFileOutcome {
    QString path;
    qsizetype rowsLoaded = 0;
    qsizetype rowsHeld = -1;
    /// The loader's failure was reported in a box of its own already.
    bool reported = false;
};

/// What the loaders need from their caller: the message box for a missing file name,
/// the error reporter (HandleError in the program, a recorder in the content tool),
/// and the progress label of the splash window.
struct ContentLoadContext {
    MessageBoxService& dialogs;
    ErrorReporter reportError;
    std::function<void(const QString& label)> showProgress = [](const QString&) {};
    QString password; ///< the content password as text
    /// Filled by the loaders: one entry per file they were asked to load, in order.
    QVector<ContentFileOutcome> outcomes{};
};

/// The files of `outcomes` that gave no rows, or fewer rows than they hold: content the
/// user would otherwise lose without a word. A file that gave no rows and whose failure
/// was already reported in its own box is left out: one missing file, one report.
QVector<ContentFileOutcome> shortContentFiles(const QVector<ContentFileOutcome>& outcomes);

/// Appends one question bank to `table`; `start` receives the index of its first row.
/// Returns false after any failure, which has then been reported with the label "Loadfile".
bool Loadfile(const QString& path, const QString& partTitle, QVector<QuestionRecord>& table,
              std::int16_t& start, ContentLoadContext& context);
/// Appends the booklet page index; failures are reported with the label "LoadPDF".
bool LoadPDF(const QString& path, QVector<BookletIndexRecord>& table, ContentLoadContext& context);
/// Appends the audio index; failures are reported with the label "LoadWav".
bool LoadWav(const QString& path, QVector<AudioIndexRecord>& table, ContentLoadContext& context);

/// The start-up loading sequence: resets the tables, loads the four question banks (and
/// the fifth, testQ5.etf, into PartStart5 when the home has one), the
/// booklet page index and (when `audioSetting` is exactly "true") the audio index from
/// `home`, then the word list (glossary.tsv) when the home has one, showing each step
/// through the context's progress label. The files are read
/// and parsed side by side on the machine's cores, but the labels, the tables and the
/// error reports come one file after another in that order, as if read one by one; the
/// context's callbacks are called only on the calling thread.
void loadContent(ContentTables& tables, const QString& home, const QString& audioSetting,
                 ContentLoadContext& context);
