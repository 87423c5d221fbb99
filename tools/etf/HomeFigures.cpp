/*
 * Loads a home folder's content tables and walks every question index up to questionEnd, skipping
 * indexes outside any Part. For each question it records its Part and row, and whether the booklet
 * index gives it a usable hint. It also records whether the Audio folder holds a wave for the
 * question and each of its options, and builds the label used to name it in messages.
 */
#include "etf/HomeFigures.h"

#include "etf/ContentCheck.h"

#include <QDir>
#include <QFileInfo>

namespace {

// A hint counts only when the index is before the last booklet index row and that row's QuestNo
// matches the question's. Its Page, HintPos3 and HintPos4 must also all be positive.
bool hasHint(const ContentTables& tables, int index)
{
    // Row i of the booklet index belongs to question i, as the program reads it.
    if (index >= int(tables.BookletIndex.size()) - 1)
        return false;
    const BookletIndexRecord& hint = tables.BookletIndex[index];
    return hint.QuestNo == tables.Questions[index].QuestNo && hint.Page > 0 && hint.HintPos3 > 0 && hint.HintPos4 > 0;
}

// A blank name or "N/A" in any letter case means no wave. Otherwise the name must be an existing
// regular file inside the Audio folder.
bool isWave(const QDir& audio, const QString& name)
{
    if (name.trimmed().isEmpty() || name.compare(QLatin1String("N/A"), Qt::CaseInsensitive) == 0)
        return false;
    return QFileInfo(audio.filePath(name)).isFile();
}

// The audio row must exist and carry the same QuestNo, which catches a misaligned index. The third
// answer wave is required only when the question has a third option.
bool hasWaves(const ContentTables& tables, const QDir& audio, int index)
{
    if (!tables.hasAudioRow(index))
        return false;
    const AudioIndexRecord& waves = tables.AudioIndex[index];
    const QuestionRecord& question = tables.Questions[index];
    if (waves.QuestNo != question.QuestNo)
        return false;
    return isWave(audio, waves.QuestionWav) && isWave(audio, waves.Answer1Wav) && isWave(audio, waves.Answer2Wav) &&
           (!question.hasThirdOption() || isWave(audio, waves.Answer3Wav));
}

} // namespace

QVector<FigureQuestion> HomeFigures::read(const QString& home, const QString& password)
{
    const ContentTables tables = loadHomeRecorded(home, password).tables;
    const QDir audio(home + QStringLiteral("/Audio"));
    QVector<FigureQuestion> questions;
    for (int index = 0; index < tables.questionEnd(); ++index) {
        const int part = tables.partOf(index);
        // Part 0 marks an index that belongs to no question bank.
        if (part == 0)
            continue;
        FigureQuestion question;
        question.part = part;
        question.record = tables.Questions[index];
        question.hasHint = hasHint(tables, index);
        question.hasWaves = hasWaves(tables, audio, index);
        // The row number is counted from 1 within its Part. For example, if partFirst(2) is 30,
        // index 33 is "testQ2.etf row 4".
        question.where = QStringLiteral("testQ%1.etf row %2 (QuestNo %3)")
                             .arg(part)
                             .arg(index - tables.partFirst(part) + 1)
                             .arg(question.record.QuestNo);
        questions.append(question);
    }
    return questions;
}
