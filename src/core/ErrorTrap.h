#pragma once

#include "core/HandleError.h"
#include "core/RunTimeError.h"
#include "core/Services.h"

#include <QString>

#include <new>
#include <utility>

/// Runs a routine under its error trap: a RunTimeError, or running out of memory, is
/// handed with the routine's label to HandleError, and the routine gives up at once
/// (the failed step is never repeated, also not after Retry).
/// Returns true when the routine ran to its end.
template <typename Routine>
bool runTrapped(const Services& services, const QString& label, Routine&& routine)
{
    try {
        std::forward<Routine>(routine)();
        return true;
    } catch (const RunTimeError& error) {
        HandleError(*services.messageBoxes, *services.programEnd, error.number(), label, error.file());
    } catch (const std::bad_alloc&) {
        HandleError(*services.messageBoxes, *services.programEnd, ErrorNumber::OutOfMemory, label);
    }
    return false;
}
