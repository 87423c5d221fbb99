#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace widgets {

/// Whether Enter on a focused button presses it although it is not the window's default.
enum class AutoDefault { Off, On };

/// The caption as a screen reader should say it: without the access key's `&`.
QString withoutAccessKey(QString caption);

/// A push button with everything a user needs to find it: the caption with its access
/// key, a name for tests and scripts, the tool tip, and the same caption and tip for
/// screen readers. Auto-default is off unless asked, so Enter keeps its meaning in the
/// window instead of following the focus.
QPushButton* makeButton(QWidget* parent, const QString& name, const QString& caption,
                        const QString& toolTip = QString(), AutoDefault autoDefault = AutoDefault::Off);

} // namespace widgets
