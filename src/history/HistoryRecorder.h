#pragma once

#include "history/AnswerRecord.h"
#include "history/TestRecord.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QWaitCondition>

#include <deque>
#include <variant>

class QThread;

/// Keeps answers in the history without making a window wait for the disk: `record`
/// only puts the answer in a queue, and a thread of its own, with its own connection to
/// the file, writes each one in a transaction of its own.
///
/// When the file cannot be used (damaged and put aside, held by another program, not
/// writable, from a newer version) or a write fails, the recorder says so once, through
/// `problemArose` and `takeProblem`, and from then on drops what it is given: the program
/// goes on without history.
class HistoryRecorder : public QObject {
    Q_OBJECT

public:
    /// Starts the writer thread, which opens (or creates) the file at `path`.
    explicit HistoryRecorder(const QString& path, QObject* parent = nullptr);
    /// Writes what is still queued, then stops the thread.
    ~HistoryRecorder() override;

    QString path() const { return m_path; }

    void record(const AnswerRecord& answer);
    void record(const TestRecord& test);

    /// Blocks until the file is open and everything queued so far is written (or
    /// dropped). For tests and for the end of the program; windows never need it.
    void waitUntilWritten();

    /// False once the history has been given up for this session.
    bool isRecording() const;
    /// The sentence to show the learner, once: empty when there is none or it was taken.
    QString takeProblem();
    /// How many records have been written since the start.
    int writtenCount() const;

Q_SIGNALS:
    /// On the thread that made the recorder, at most once per problem.
    void problemArose(const QString& message);

private:
    using Item = std::variant<AnswerRecord, TestRecord>;

    void run();
    void reportProblem(const QString& message);

    QString m_path;
    QThread* m_thread = nullptr;

    mutable QMutex m_mutex;
    QWaitCondition m_work;    ///< an item was queued, or the recorder is stopping
    QWaitCondition m_settled; ///< the file was opened, or an item was dealt with
    std::deque<Item> m_queue;
    bool m_opened = false;
    bool m_givenUp = false;
    bool m_stopping = false;
    int m_written = 0;
    QString m_problem;
};
