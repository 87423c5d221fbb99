#pragma once

#include "content/ContentTables.h"
#include "core/Services.h"
#include "core/Settings.h"
#include "session/AppWindows.h"
#include "session/SessionState.h"
#include "session/StudyHistory.h"

/// Everything a window works with, handed to it in one piece: the platform services,
/// the content and settings read at start-up, the tables the windows share, and the
/// other windows, and the study history when the program keeps one.
struct AppContext {
    Services services;
    const ContentTables& tables;
    const Settings& settings;
    SessionState& state;
    AppWindows& windows;
    StudyHistory* history = nullptr;

    /// The recorder to give answers to, or null when no history is kept.
    HistoryRecorder* historyRecorder() const { return history ? history->recorder() : nullptr; }
};
