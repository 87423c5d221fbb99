/*
 * Builds the pop-up that shows one glossary entry: the word in bold, its meaning, and an example
 * line that shows only when the entry has one. The constructor composes the spoken sentence once,
 * and every click of the speaker button reads that same text. Escape or a click outside closes the
 * frame, and closing deletes it.
 */
#include "words/WordPopup.h"

#include "core/ReadAloud.h"
#include "widgets/SpeakerButton.h"
#include "widgets/SpeakerIcon.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

// The Qt::Popup flag lets Qt close the frame when the user clicks outside it.
WordPopup::WordPopup(const AppContext& context, int entry, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_context(context)
{
    // The frame deletes itself on close, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("WordPopup"));
    setFrameShape(QFrame::Box);
    const GlossaryEntry& word = context.tables.glossary.entry(entry);
    setAccessibleName(QStringLiteral("Meaning of %1").arg(word.word));

    auto* title = new QLabel(word.word, this);
    title->setObjectName(QStringLiteral("lblWord"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* meaning = new QLabel(word.meaning, this);
    meaning->setObjectName(QStringLiteral("lblMeaning"));
    // Plain text keeps any markup characters in a meaning visible as typed, instead of being read
    // as rich text.
    meaning->setTextFormat(Qt::PlainText);
    meaning->setWordWrap(true);
    auto* example = new QLabel(QStringLiteral("Example: ") + word.example, this);
    example->setObjectName(QStringLiteral("lblExample"));
    example->setTextFormat(Qt::PlainText);
    example->setWordWrap(true);
    example->setVisible(!word.example.isEmpty());

    // For example, word "lever", meaning "A bar." and example "Use it" give "lever. A bar. For
    // example: Use it".
    m_spoken = word.word + QStringLiteral(". ") + word.meaning;
    if (!word.example.isEmpty())
        m_spoken += QStringLiteral(" For example: ") + word.example;

    auto* speaker = widgets::makeSpeakerButton(this, QStringLiteral("CmdSndWord"), QStringLiteral("Read the meaning &aloud"),
                                               QStringLiteral("Play the meaning of this word"), speakerIcon());
    // Only the exact setting "false" hides the speaker; any other value, empty included, shows it.
    speaker->setVisible(context.settings.audio != QLatin1String("false"));
    connect(speaker, &QToolButton::clicked, this,
            [this] { readAloud(m_context.services, m_context.settings, false, QString(), m_spoken); });

    auto* top = new QHBoxLayout;
    top->addWidget(title, 1);
    top->addWidget(speaker);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(12, 10, 12, 12);
    page->addLayout(top);
    page->addWidget(meaning);
    page->addWidget(example);
    setMaximumWidth(380);
    setMinimumWidth(260);
    // Keys go to the speaker, so Space reads aloud and Escape closes.
    setFocusProxy(speaker);
}

void WordPopup::keyPressEvent(QKeyEvent* event)
{
    // Escape is handled here; every other key goes on to QFrame.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}
