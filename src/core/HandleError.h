#pragma once

#include <QString>
#include <functional>

class MessageBoxService;
class ProgramEnd;

/// What a trapping routine calls with the error number, its own label and the file
/// involved (empty when none is).
using ErrorReporter = std::function<void(int number, const QString& label, const QString& file)>;

/// Reports a trapped failure: explains the error class, lets the user choose
/// Abort, Retry or Ignore, confirms the choice, and on Abort ends the program at once.
/// Numbers that do not fit in 16 bits are shown under the "other" class with the
/// full number in the title. A failure with a file names it on a line of its own below the
/// explanation, so the user knows which file to look at.
/// Returns false when the user chose Abort and the program has been ended.
bool HandleError(MessageBoxService& dialogs, ProgramEnd& programEnd, int number, const QString& label,
                 const QString& file = QString());

/// The line that names a file in an error message.
QString fileLine(const QString& file);

/// The maker's web address quoted in the follow-up messages and the menu tooltip.
QString makerWebAddress();
