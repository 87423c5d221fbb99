#pragma once

#include <QObject>

class QAbstractButton;

namespace widgets {

/// Enter and Return on a focused button press it, as Space does, in every window: the
/// habit of the systems many learners come from, where the focused button is the one
/// Enter presses. A push button gets it from Qt's auto-default, which in a dialog also
/// lets it stand in for the default button while it has the focus (Enter elsewhere still
/// presses the default button); any other button, such as a read-aloud button, gets it
/// from this filter.
class EnterPressesButton : public QObject {
    Q_OBJECT
public:
    /// Gives `button` the key; the filter, where one is needed, belongs to the button.
    static void install(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit EnterPressesButton(QAbstractButton* button);
};

} // namespace widgets
