#pragma once

#include <functional>

/// Work that must be done even when the program ends at once. The real program end skips
/// every destructor (it ends like the classic End statement), so whatever a destructor
/// would have tidied away outside the process — a child program still running, a
/// temporary folder, the one-copy lock and socket — is registered here and done just
/// before the end. Used on the window thread only.
class BeforeProgramEnd {
public:
    using Id = int;
    /// Registers `work`; the id takes it back again (from a destructor, which then
    /// does the tidying itself).
    static Id add(std::function<void()> work);
    static void remove(Id id);
    /// Does every registered piece of work once, the latest first, and forgets them.
    static void runAll();
};
