#pragma once

#include "content/ContentTables.h"

#include <QString>

#include <cstdint>
#include <optional>

/// The jump window's number conversion: blanks around the number are allowed, a
/// fraction is rounded with halves going to the even neighbour, and the result must fit
/// in 16 bits. Nothing for an empty text, a text that is not a number, or one too large.
std::optional<std::int16_t> convertJumpNumber(const QString& text);

/// The largest question number the jump window accepts in a practice mode: the last
/// testable question in the testable mode (0), the last question of the table otherwise.
int largestJumpNumber(const ContentTables& tables, int mode);

/// A number of 1 or more, brought down to the largest one the mode accepts.
int clampJumpNumber(int number, const ContentTables& tables, int mode);
