#pragma once

#include "session/AppContext.h"
#include "support/FakeServices.h"
#include "support/RecordingWindows.h"

namespace testsupport {

/// What one window needs to stand on its own in a test: fake services, content and
/// settings to fill in, the shared tables, and a window directory that records calls.
struct WindowFixture {
    FakeServices fakes;
    ContentTables tables;
    Settings settings;
    SessionState state;
    RecordingWindows windows;

    AppContext context() { return AppContext{fakes.services(), tables, settings, state, windows}; }
};

} // namespace testsupport
