#include "WindowKeys.h"

#include <QAbstractButton>
#include <QAction>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QTabBar>
#include <QWidget>

namespace {

/// A caption as it reads on the screen: '&&' is an '&', a single '&' marks the key.
QString withoutMarks(QString caption)
{
    QString plain;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        plain += caption.at(i);
    }
    return plain.simplified();
}

void add(QList<WindowKey>& keys, const QKeySequence& sequence, const QString& does)
{
    if (sequence.isEmpty())
        return;
    const WindowKey key{keyText(sequence), does};
    if (!keys.contains(key))
        keys.append(key);
}

/// What a button's key does: its caption where the key is the caption's own letter, else
/// the tip or name it carries (a radio button showing an answer from the questions).
QString buttonDoes(const QAbstractButton& button)
{
    if (!QKeySequence::mnemonic(button.text()).isEmpty() && QKeySequence::mnemonic(button.text()) == button.shortcut())
        return withoutMarks(button.text());
    if (!button.toolTip().isEmpty())
        return button.toolTip().simplified();
    if (!button.accessibleName().isEmpty())
        return button.accessibleName().simplified();
    return withoutMarks(button.text());
}

/// Whether `part` sits in a window of its own inside `window` (which has a table of its own).
bool inAnotherWindow(const QObject* part, const QWidget& window)
{
    for (const QObject* o = part; o && o != &window; o = o->parent())
        if (const auto* widget = qobject_cast<const QWidget*>(o); widget && widget->isWindow())
            return true;
    return false;
}

} // namespace

QString keyText(const QKeySequence& keys)
{
    QString text = keys.toString(QKeySequence::PortableText);
    text.replace(QStringLiteral("PgDown"), QStringLiteral("Page Down"));
    text.replace(QStringLiteral("PgUp"), QStringLiteral("Page Up"));
    text.replace(QStringLiteral("Ctrl+="), QStringLiteral("Ctrl+= (equals)"));
    return text;
}

QList<WindowKey> collectWindowKeys(const QWidget& window)
{
    QList<WindowKey> keys;
    QList<const QObject*> parts{&window};
    // Breadth first would mix the windows' rows; the order the objects were made in keeps
    // each row of buttons together.
    for (const QObject* child : window.findChildren<QObject*>())
        parts.append(child);
    for (const QObject* part : parts) {
        if (inAnotherWindow(part, window))
            continue;
        if (const auto* button = qobject_cast<const QAbstractButton*>(part)) {
            add(keys, button->shortcut(), buttonDoes(*button));
        } else if (const auto* label = qobject_cast<const QLabel*>(part)) {
            // A label's key only works where it leads to another control.
            if (label->buddy() && label->textFormat() != Qt::RichText) {
                QString does = withoutMarks(label->text());
                if (does.endsWith(QLatin1Char(':')))
                    does.chop(1);
                add(keys, QKeySequence::mnemonic(label->text()), does);
            }
        } else if (const auto* tabs = qobject_cast<const QTabBar*>(part)) {
            for (int i = 0; i < tabs->count(); ++i)
                add(keys, QKeySequence::mnemonic(tabs->tabText(i)), withoutMarks(tabs->tabText(i)));
        } else if (const auto* shortcut = qobject_cast<const QShortcut*>(part)) {
            for (const QKeySequence& sequence : shortcut->keys())
                add(keys, sequence, shortcut->whatsThis().simplified());
        } else if (const auto* action = qobject_cast<const QAction*>(part)) {
            for (const QKeySequence& sequence : action->shortcuts())
                add(keys, sequence, withoutMarks(action->text()));
        }
    }
    return keys;
}
