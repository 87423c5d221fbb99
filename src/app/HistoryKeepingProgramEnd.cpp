#include "app/HistoryKeepingProgramEnd.h"

HistoryKeepingProgramEnd::HistoryKeepingProgramEnd(std::shared_ptr<ProgramEnd> programEnd,
                                                   std::function<void()> writeHistory)
    : m_programEnd(std::move(programEnd)), m_writeHistory(std::move(writeHistory))
{
}

void HistoryKeepingProgramEnd::endNow(int exitCode)
{
    if (m_writeHistory)
        m_writeHistory();
    m_programEnd->endNow(exitCode);
}
