#include "history/HistoryRecorder.h"

#include "history/HistoryStore.h"

#include <QDir>
#include <QMutexLocker>
#include <QThread>

HistoryRecorder::HistoryRecorder(const QString& path, QObject* parent) : QObject(parent), m_path(path)
{
    m_thread = QThread::create([this] { run(); });
    m_thread->setObjectName(QStringLiteral("history writer"));
    m_thread->start();
}

HistoryRecorder::~HistoryRecorder()
{
    {
        QMutexLocker lock(&m_mutex);
        m_stopping = true;
        m_work.wakeAll();
    }
    m_thread->wait();
    delete m_thread;
}

void HistoryRecorder::record(const AnswerRecord& answer)
{
    QMutexLocker lock(&m_mutex);
    if (m_givenUp)
        return;
    m_queue.emplace_back(answer);
    m_work.wakeOne();
}

void HistoryRecorder::record(const TestRecord& test)
{
    QMutexLocker lock(&m_mutex);
    if (m_givenUp)
        return;
    m_queue.emplace_back(test);
    m_work.wakeOne();
}

void HistoryRecorder::waitUntilWritten()
{
    QMutexLocker lock(&m_mutex);
    while (!m_opened || !m_queue.empty())
        m_settled.wait(&m_mutex);
}

bool HistoryRecorder::isRecording() const
{
    QMutexLocker lock(&m_mutex);
    return !m_givenUp;
}

int HistoryRecorder::writtenCount() const
{
    QMutexLocker lock(&m_mutex);
    return m_written;
}

QString HistoryRecorder::takeProblem()
{
    QMutexLocker lock(&m_mutex);
    return std::exchange(m_problem, QString());
}

// Called on the writer thread with the mutex held.
void HistoryRecorder::reportProblem(const QString& message)
{
    m_problem = message;
    QMetaObject::invokeMethod(this, [this, message] { Q_EMIT problemArose(message); }, Qt::QueuedConnection);
}

void HistoryRecorder::run()
{
    HistoryStore store;
    store.open(m_path);
    {
        QMutexLocker lock(&m_mutex);
        m_opened = true;
        if (!store.isOpen()) {
            m_givenUp = true;
            m_queue.clear();
        }
        if (!store.problem().isEmpty())
            reportProblem(store.problem());
        m_settled.wakeAll();
    }

    for (;;) {
        Item item;
        {
            QMutexLocker lock(&m_mutex);
            while (m_queue.empty() && !m_stopping)
                m_work.wait(&m_mutex);
            if (m_queue.empty())
                break;
            // The item stays queued while it is written, so waitUntilWritten waits for it too.
            item = m_queue.front();
        }
        const bool written = std::visit(
            [&store](const auto& record) {
                if constexpr (std::is_same_v<std::decay_t<decltype(record)>, AnswerRecord>)
                    return store.recordAnswer(record);
                else
                    return store.recordTest(record);
            },
            item);
        QMutexLocker lock(&m_mutex);
        m_queue.pop_front();
        if (written) {
            ++m_written;
        } else if (store.lastFailureWasTheRecord()) {
            // One malformed record is the caller's fault, not the file's: drop it alone.
            qWarning("history: record not kept: %s", qPrintable(store.lastError()));
        } else if (!m_givenUp) {
            m_givenUp = true;
            m_queue.clear();
            qWarning("history: %s", qPrintable(store.lastError()));
            reportProblem(QStringLiteral("Your answers can no longer be saved in your study history (\"%1\"), so the rest of "
                                         "this session will not be kept.")
                              .arg(QDir::toNativeSeparators(m_path)));
        }
        m_settled.wakeAll();
    }
}
