#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace widgets {

/// Whether Enter on the focused button presses it (see EnterPressesButton). On for every
/// button of the program: the focused button is the one Enter presses.
enum class AutoDefault { Off, On };

/// The caption as a screen reader should say it: without the access key's `&`.
QString withoutAccessKey(QString caption);

/// A push button with everything a user needs to find it: the caption with its access
/// key, a name for tests and scripts, the tool tip, and the same caption and tip for
/// screen readers. Enter presses the button while it has the focus; in a dialog, Enter
/// elsewhere still presses the dialog's default button.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& toolTip = QString(), AutoDefault autoDefault = AutoDefault::On);

} // namespace widgets
