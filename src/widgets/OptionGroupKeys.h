#pragma once

#include <QList>
#include <QObject>

class QAbstractButton;
class QButtonGroup;

namespace widgets {

/// Gives a group of options the keys learners know from other programs. Tab and
/// Shift+Tab come into the group on the chosen option (on the first when none is chosen)
/// and the next Tab leaves the group; the arrow keys move through the options and choose
/// as they move, from the last round to the first. So the option with the focus is always
/// the one an answer check takes. Qt alone lets Tab stop on every option and lets the
/// arrows move the focus without choosing.
///
/// Made after the options have joined the group; lives as long as the group.
class OptionGroupKeys : public QObject {
    Q_OBJECT
public:
    explicit OptionGroupKeys(QButtonGroup* group);

    /// True while an arrow key is choosing an option. A window that sends the focus on
    /// when an option is chosen leaves it on the option then, so the walk goes on.
    bool isSteppingWithArrows() const { return m_stepping; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// The options a user can reach now: shown and enabled, in the group's order.
    QList<QAbstractButton*> reachableOptions() const;
    /// Only the chosen option (or the first) is a Tab stop; the others take the focus
    /// from the mouse and the arrows only.
    void updateTabStop();
    void step(QAbstractButton* from, int direction);

    QButtonGroup* m_group;
    bool m_stepping = false;
};

} // namespace widgets
