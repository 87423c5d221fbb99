#pragma once

#include <QString>
#include <QStringList>
#include <optional>

enum class MsgButtons { Ok, OkCancel, YesNo, YesNoCancel, AbortRetryIgnore };
enum class MsgIcon { None, Information, Question, Exclamation, Critical };
enum class MsgAnswer { Ok, Cancel, Yes, No, Abort, Retry, Ignore };

/// One modal message box: what it says and which buttons it offers.
struct MessageBoxRequest {
    QString text;
    QString title; ///< empty: the application title is shown
    MsgButtons buttons = MsgButtons::Ok;
    MsgIcon icon = MsgIcon::None;
    std::optional<MsgAnswer> defaultButton; ///< empty: the first button of the set
};

/// Shows modal message boxes. The real one uses QMessageBox; the test one answers
/// from a script and fails the test on a box it was not told about.
class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    /// Shows the box and returns the button the user pressed.
    virtual MsgAnswer ask(const MessageBoxRequest& request) = 0;

    /// Shows a box with only an OK button.
    void tell(const QString& text, const QString& title, MsgIcon icon = MsgIcon::None)
    {
        ask({text, title, MsgButtons::Ok, icon, std::nullopt});
    }
};

/// Message lines are joined by carriage return and line feed, as the texts are written.
inline QString joinLines(const QStringList& lines)
{
    return lines.join(QStringLiteral("\r\n"));
}
