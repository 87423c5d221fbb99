#include "words/WordListWindow.h"

#include "core/ReadAloud.h"
#include "widgets/NamedButton.h"
#include "widgets/SpeakerButton.h"
#include "widgets/SpeakerIcon.h"
#include "words/WordPopup.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int EntryRole = Qt::UserRole + 1;

// What a screen reader says for a word of the list: the word and its meaning.
QString spokenEntry(const GlossaryEntry& entry)
{
    QString text = entry.word + QStringLiteral(": ") + entry.meaning;
    if (!entry.example.isEmpty())
        text += QStringLiteral(" Example: ") + entry.example;
    return text;
}

} // namespace

WordListWindow::WordListWindow(const AppContext& context, const QList<int>& entries, const QString& title,
                               QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("WordListWindow"));
    setWindowTitle(title);
    const Glossary& glossary = context.tables.glossary;

    auto* searchLabel = new QLabel(QStringLiteral("&Search:"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("txtSearch"));
    m_search->setAccessibleName(QStringLiteral("Search"));
    m_search->setClearButtonEnabled(true);
    searchLabel->setBuddy(m_search);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstWords"));
    m_list->setAccessibleName(QStringLiteral("Words"));
    QList<int> shown = entries;
    if (shown.isEmpty()) {
        for (int i = 0; i < glossary.size(); ++i)
            shown << i;
        std::sort(shown.begin(), shown.end(), [&glossary](int a, int b) {
            return glossary.entry(a).word.compare(glossary.entry(b).word, Qt::CaseInsensitive) < 0;
        });
    }
    for (int entry : shown) {
        auto* item = new QListWidgetItem(glossary.entry(entry).word, m_list);
        item->setData(EntryRole, entry);
        item->setData(Qt::AccessibleTextRole, spokenEntry(glossary.entry(entry)));
        item->setToolTip(glossary.entry(entry).meaning);
    }

    m_meaning = new QLabel(this);
    m_meaning->setObjectName(QStringLiteral("lblMeaning"));
    m_meaning->setTextFormat(Qt::PlainText);
    m_meaning->setWordWrap(true);
    m_meaning->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_meaning->setMinimumWidth(260);
    m_speaker = widgets::makeSpeakerButton(this, QStringLiteral("CmdSndWord"), QStringLiteral("Read the meaning &aloud"),
                                           QStringLiteral("Play the meaning of this word"), speakerIcon());
    m_speaker->setVisible(context.settings.audio != QLatin1String("false"));
    auto* close = widgets::makeButton(this, QStringLiteral("CmdClose"), QStringLiteral("&Close"),
                                      QStringLiteral("Close the word list"), widgets::AutoDefault::Off);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(m_search, 1);
    auto* detail = new QVBoxLayout;
    detail->addWidget(m_meaning, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_speaker);
    buttons->addStretch(1);
    buttons->addWidget(close);
    detail->addLayout(buttons);
    auto* body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addLayout(detail, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(searchRow);
    page->addLayout(body, 1);

    connect(m_search, &QLineEdit::textChanged, this, &WordListWindow::search);
    connect(m_list, &QListWidget::currentItemChanged, this, &WordListWindow::showCurrent);
    connect(m_list, &QListWidget::itemActivated, this, &WordListWindow::openPopup);
    connect(m_speaker, &QToolButton::clicked, this, [this] {
        if (QListWidgetItem* item = m_list->currentItem())
            readAloud(m_context.services, m_context.settings, false, QString(),
                      item->data(Qt::AccessibleTextRole).toString());
    });
    // Return on a word opens its pop-up, so no button may take Return for the dialog.
    connect(close, &QPushButton::clicked, this, &QDialog::accept);

    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    showCurrent();
    m_list->setFocus();
    resize(620, 400);
}

QPushButton* WordListWindow::makeMenuButton(const AppContext& context, QWidget* parent)
{
    QPushButton* button = widgets::makeButton(parent, QStringLiteral("CmdWordList"), QStringLiteral("&Word list"),
                                              QStringLiteral("The words of the test and what they mean - ALT+W"),
                                              widgets::AutoDefault::On);
    button->hide();
    QObject::connect(button, &QPushButton::clicked, parent, [&context, parent] { showWholeList(context, parent); });
    return button;
}

void WordListWindow::showWholeList(const AppContext& context, QWidget* parent)
{
    WordListWindow list(context, {}, QStringLiteral("TarVELO(TM) - Word list"), parent);
    list.exec();
}

void WordListWindow::search(const QString& text)
{
    if (m_search->text() != text)
        m_search->setText(text);
    const QString wanted = text.trimmed();
    QListWidgetItem* firstShown = nullptr;
    for (int row = 0; row < m_list->count(); ++row) {
        QListWidgetItem* item = m_list->item(row);
        const GlossaryEntry& entry = m_context.tables.glossary.entry(item->data(EntryRole).toInt());
        const bool match = wanted.isEmpty() || entry.word.contains(wanted, Qt::CaseInsensitive) ||
                           entry.meaning.contains(wanted, Qt::CaseInsensitive);
        item->setHidden(!match);
        if (match && !firstShown)
            firstShown = item;
    }
    if (!m_list->currentItem() || m_list->currentItem()->isHidden())
        m_list->setCurrentItem(firstShown);
    showCurrent();
}

void WordListWindow::showCurrent()
{
    QListWidgetItem* item = m_list->currentItem();
    if (!item || item->isHidden()) {
        m_meaning->setText(m_search->text().isEmpty() ? QString() : QStringLiteral("No word found."));
        m_speaker->setEnabled(false);
        return;
    }
    const GlossaryEntry& entry = m_context.tables.glossary.entry(item->data(EntryRole).toInt());
    QString text = entry.word + QStringLiteral("\n\n") + entry.meaning;
    if (!entry.example.isEmpty())
        text += QStringLiteral("\n\nExample: ") + entry.example;
    m_meaning->setText(text);
    m_speaker->setEnabled(true);
}

void WordListWindow::openPopup(QListWidgetItem* item)
{
    if (!item)
        return;
    auto* popup = new WordPopup(m_context, item->data(EntryRole).toInt(), this);
    const QRect row = m_list->visualItemRect(item);
    popup->move(m_list->viewport()->mapToGlobal(row.bottomLeft()));
    popup->show();
    popup->setFocus();
}
