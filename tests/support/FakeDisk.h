#pragma once

#include "core/FileSaver.h"

#include <QSet>
#include <QString>

namespace testsupport {

/// A disk with little room, over a real folder. It behaves like the worst real one: a
/// write that does not fit is cut short without a word, and the flush and the rename
/// that follow still report success. Only the size on disk tells the truth, as it does
/// on a real full disk.
class FakeDisk : public FileSaver {
public:
    std::unique_ptr<SavingFile> saving(const QString& path) const override;

    /// Bytes that still fit; a write past them is cut short.
    mutable qint64 freeBytes = 1 << 20;
    /// Steps that fail outright, with an error of their own (not a full disk).
    enum class Step { None, Open, Write, Flush, Size, Commit };
    Step failingStep = Step::None;
    /// How many copies were put in their target's place.
    mutable int commits = 0;
};

} // namespace testsupport
