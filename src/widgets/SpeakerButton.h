#pragma once

#include <QSize>
#include <QString>

class QIcon;
class QToolButton;
class QWidget;

namespace widgets {

/// The read-aloud button every window uses: only its picture shows, and the caption
/// (with its access key) is what a screen reader says; a button without a caption (and
/// so without an access key) is named by its tool tip. Like makeButton it carries a name
/// for tests and scripts and a tool tip. Windows pass their own picture, so each keeps
/// the look its other speaker buttons have.
QToolButton* makeSpeakerButton(QWidget* parent, const QString& name, const QString& caption, const QString& toolTip,
                               const QIcon& icon, QSize iconSize = QSize(24, 24));

} // namespace widgets
