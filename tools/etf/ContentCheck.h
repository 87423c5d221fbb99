#pragma once

#include "content/ContentFile.h"
#include "etf/ContentJson.h"
#include "content/ContentTables.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

/// The three kinds of content file, told apart by their names.
enum class ContentKind { QuestionBank, BookletIndex, AudioIndex };

/// The kind of content file a name belongs to (testQ1.etf to testQ5.etf, pdfindx.etf,
/// wavindx.etf, in any case), or none for another name.
std::optional<ContentKind> contentKindOf(const QString& fileName);
/// The number of fields a row of this kind has.
int contentColumnCount(ContentKind kind);
/// "a question bank row" and the like, for messages.
QString contentKindName(ContentKind kind);
/// The text fields of a row of this kind that begin or end with a double quote, which
/// the loaders remove, one message each ("column 3 (Answer1) begins with ...").
QStringList quoteWarnings(ContentKind kind, QStringView row);

/// The plain bytes of a content file, read the way the loaders read it (all but its last
/// two bytes are hex text), or why there are none.
struct ContentDecryption {
    QByteArray plain;
    int errorNumber = 0; ///< the error the loader would report; 0 when it stays silent
    QString problem;     ///< empty when `plain` holds the data
};

/// Decrypts the whole bytes of a content file, explaining a failure in a content author's
/// words: bad hex (with its position), an odd count, a missing line end, a truncated file,
/// a wrong password.
ContentDecryption decryptContentFileBytes(const QByteArray& fileBytes, const QString& password = ContentPassword);

/// A home folder loaded the way the program loads it at start-up, with the audio index,
/// and the failures that would have reached the error dialog.
struct LoadedHome {
    ContentTables tables;
    QVector<RecordedError> errors;
};

/// Loads the content files of `home` with loadContent, recording failures instead of
/// showing them. A "File Error!" box (which needs an empty path, so should never come)
/// is recorded as error 0 with the box's title as its label.
LoadedHome loadHomeRecorded(const QString& home, const QString& password = ContentPassword);

/// Everything in `home` that a content author should fix, one line each, naming the file,
/// row and question concerned; empty when the home folder is clean. Also reports what the
/// program itself stays silent about, such as a content file that decrypts to nothing.
QStringList checkContentHome(const QString& home, const QString& password = ContentPassword);

/// The text fields in the content files of `home` that begin or end with a double quote,
/// naming file, row and column: the program loads them without those quotes.
QStringList contentQuoteWarnings(const QString& home, const QString& password = ContentPassword);
