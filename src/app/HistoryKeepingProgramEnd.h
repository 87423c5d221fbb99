#pragma once

#include "core/Services.h"

#include <functional>
#include <memory>

/// Ends the program as the service it wraps does, but only once the answers still
/// waiting for the disk are written: ending the program skips every destructor, the
/// study history's writer among them.
class HistoryKeepingProgramEnd : public ProgramEnd {
public:
    HistoryKeepingProgramEnd(std::shared_ptr<ProgramEnd> programEnd, std::function<void()> writeHistory);
    void endNow(int exitCode) override;

private:
    std::shared_ptr<ProgramEnd> m_programEnd;
    std::function<void()> m_writeHistory;
};
