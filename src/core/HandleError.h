#pragma once

#include <QString>
#include <functional>

class MessageBoxService;
class ProgramEnd;

/// What a trapping routine calls with the error number and its own label.
using ErrorReporter = std::function<void(int number, const QString& label)>;

/// Reports a trapped failure: explains the error class, lets the user choose
/// Abort, Retry or Ignore, confirms the choice, and on Abort ends the program at once.
/// Numbers that do not fit in 16 bits are shown under the "other" class with the
/// full number in the title.
void HandleError(MessageBoxService& dialogs, ProgramEnd& programEnd, int number, const QString& label);

/// The maker's web address quoted in the follow-up messages and the menu tooltip.
QString makerWebAddress();
