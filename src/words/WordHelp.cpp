#include "words/WordHelp.h"

#include "content/GlossaryMarkup.h"
#include "widgets/MarkableText.h"
#include "widgets/NamedButton.h"
#include "words/WordListWindow.h"
#include "words/WordPopup.h"

#include <QAbstractButton>
#include <QCursor>
#include <QHelpEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolTip>

#include <algorithm>

namespace {

// The plain text a marked label shows, kept beside its rich text.
const char* const PlainTextProperty = "glossaryPlainText";

} // namespace

WordHelp::WordHelp(const AppContext& context, QWidget* window) : QObject(window), m_context(context), m_window(window)
{
}

QString WordHelp::meaningsOf(const QString& text) const
{
    const Glossary& glossary = m_context.tables.glossary;
    QStringList lines;
    for (int entry : glossary.entriesIn({text}))
        lines << glossary.entry(entry).word + QStringLiteral(": ") + glossary.entry(entry).meaning;
    return lines.join(QLatin1Char('\n'));
}

void WordHelp::mark(QLabel* label, const QString& plainText)
{
    if (!active() || !label)
        return;
    if (!m_labels.contains(label)) {
        m_labels.append(label);
        label->setTextInteractionFlags(label->textInteractionFlags() | Qt::LinksAccessibleByMouse);
        label->setOpenExternalLinks(false);
        connect(label, &QLabel::linkActivated, this, [this](const QString& link) {
            if (const int entry = glossaryEntryOfLink(link); entry >= 0)
                showPopup(entry, QCursor::pos());
        });
        connect(label, &QLabel::linkHovered, this, [this, label](const QString& link) {
            const int entry = glossaryEntryOfLink(link);
            if (entry < 0) {
                QToolTip::hideText();
                return;
            }
            const GlossaryEntry& word = m_context.tables.glossary.entry(entry);
            QToolTip::showText(QCursor::pos(), word.word + QStringLiteral(": ") + word.meaning, label);
        });
    }
    label->setProperty(PlainTextProperty, plainText);
    label->setTextFormat(Qt::RichText);
    // Marked words keep the text's colour (the style sheet's, once polished): only the
    // dotted line tells them apart.
    label->ensurePolished();
    label->setText(glossaryMarkedText(m_context.tables.glossary, plainText,
                                      label->palette().color(QPalette::WindowText).name()));
    // The accessible name stays the plain text; the meanings come as the description.
    label->setAccessibleDescription(meaningsOf(plainText));
}

void WordHelp::markOption(QAbstractButton* option)
{
    if (!active() || !option)
        return;
    if (!m_options.contains(option)) {
        m_options.append(option);
        option->installEventFilter(this);
    }
    option->setAccessibleDescription(meaningsOf(option->text()));
    // An option that paints its own text shows the words with the same dotted line.
    if (auto* markable = dynamic_cast<widgets::MarkableText*>(option)) {
        QList<widgets::MarkableText::Mark> marks;
        for (const GlossarySpan& span : m_context.tables.glossary.spans(markable->shownText()))
            marks.append({span.start, span.length});
        markable->setMarks(marks);
    }
}

bool WordHelp::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip) {
        auto* option = qobject_cast<QAbstractButton*>(watched);
        const QString meanings = option ? meaningsOf(option->text()) : QString();
        if (!meanings.isEmpty()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(),
                               option->toolTip() + QStringLiteral("\n\n") + meanings, option);
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

QPushButton* WordHelp::makeWordsButton(QWidget* parent, const QString& toolTip)
{
    QPushButton* button = widgets::makeButton(parent, QStringLiteral("CmdWords"), QStringLiteral("&Words"), toolTip,
                                              widgets::AutoDefault::On);
    button->setVisible(active());
    connect(button, &QPushButton::clicked, this, &WordHelp::showWords);
    return button;
}

QStringList WordHelp::textsOnScreen() const
{
    // In reading order, top to bottom and left to right, so the Words list follows the
    // page whatever order the window marked its texts in.
    struct Placed {
        QPoint at;
        QString text;
    };
    QList<Placed> placed;
    for (const QPointer<QLabel>& label : m_labels) {
        if (label && label->isVisibleTo(m_window))
            placed.append({label->mapTo(m_window, QPoint(0, 0)), label->property(PlainTextProperty).toString()});
    }
    for (const QPointer<QAbstractButton>& option : m_options) {
        if (option && option->isVisibleTo(m_window))
            placed.append({option->mapTo(m_window, QPoint(0, 0)), option->text()});
    }
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) {
        return a.at.y() != b.at.y() ? a.at.y() < b.at.y() : a.at.x() < b.at.x();
    });
    QStringList texts;
    for (const Placed& one : placed)
        texts << one.text;
    return texts;
}

void WordHelp::showWords()
{
    if (!active())
        return;
    const QList<int> entries = m_context.tables.glossary.entriesIn(textsOnScreen());
    if (entries.isEmpty()) {
        m_context.services.messageBoxes->tell(QStringLiteral("There are no words from the word list on this page."),
                                              QStringLiteral("Words"), MsgIcon::Information);
        return;
    }
    WordListWindow list(m_context, entries, QStringLiteral("TarVELO(TM) - Words on this page"), m_window);
    list.exec();
}

void WordHelp::showPopup(int entry, const QPoint& globalPos)
{
    if (!active() || entry < 0 || entry >= m_context.tables.glossary.size())
        return;
    if (m_popup)
        m_popup->close();
    m_popup = new WordPopup(m_context, entry, m_window);
    m_popup->move(globalPos + QPoint(0, 16));
    m_popup->show();
    m_popup->setFocus();
}
