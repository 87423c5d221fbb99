#include "practice/FrmExplain.h"

#include "core/ReadAloud.h"
#include "practice/ScrollingText.h"
#include "widgets/NamedButton.h"
#include "widgets/SpeakerButton.h"
#include "widgets/SpeakerIcon.h"
#include "words/WordHelp.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

FrmExplain::FrmExplain(const AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("FrmExplain"));
    setWindowTitle(QStringLiteral("TarVELO(TM) - Explanation "));

    // The window opens on its text (the first stop of the Tab order), which an assistive
    // tool reads out and the arrow and page keys scroll.
    m_explanationArea = new ScrollingText(QStringLiteral("ExplanationArea"), QStringLiteral("Label1"),
                                          ScrollingText::Focus::Always, this);
    m_label1 = m_explanationArea->label();
    m_label1->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_command1 = widgets::makeButton(this, QStringLiteral("Command1"), QStringLiteral("H&ints"),
                                     QStringLiteral("Connected to relevant sections in the official study booklet"),
                                     widgets::AutoDefault::On);
    m_cmdExit = widgets::makeButton(this, QStringLiteral("CmdExit"), QStringLiteral("&Return"),
                                    QStringLiteral("Return to practice question"), widgets::AutoDefault::On);
    m_cmdExit->setDefault(true);
    m_cmdSnd = widgets::makeSpeakerButton(this, QStringLiteral("CmdSnd"), QStringLiteral("Read the explanation &aloud"),
                                          QStringLiteral("Play Audio Explanation"), speakerIcon());
    // audio=false hides every read-aloud button.
    m_cmdSnd->setVisible(m_context.settings.audio != QLatin1String("false"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdSnd);
    buttons->addStretch(1);
    m_wordHelp = new WordHelp(m_context, this);
    buttons->addWidget(m_wordHelp->makeWordsButton(this, QStringLiteral("The meanings of the marked words in the explanation")));
    buttons->addWidget(m_command1);
    buttons->addWidget(m_cmdExit);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 22, 24, 18);
    page->setSpacing(16);
    page->addWidget(m_explanationArea, 1);
    page->addLayout(buttons);

    connect(m_command1, &QPushButton::clicked, this, &FrmExplain::Command1_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::reject);
    // No recorded wave exists for an explanation: the voice reads it.
    connect(m_cmdSnd, &QToolButton::clicked, this,
            [this] { readAloud(m_context.services, m_context.settings, false, QString(), m_text); });
    resize(580, 320);
}

QString FrmExplain::composeExplanation(const QString& explanation, std::int16_t rightFlag, std::int16_t page)
{
    const QString verdict =
        rightFlag == 1 ? QStringLiteral("Your answer was CORRECT! ") : QStringLiteral("Your answer was INCORRECT! ");
    return verdict + explanation + QStringLiteral(" ")
        + QStringLiteral("Further information and explanation can be found in page ") + QString::number(page)
        + QStringLiteral(" of the official booklet.");
}

void FrmExplain::set_index(std::int16_t index)
{
    m_index = index;
}

void FrmExplain::setExplanation(const QString& explanation, std::int16_t rightFlag, std::int16_t page)
{
    m_text = composeExplanation(explanation, rightFlag, page);
    m_explanationArea->setText(m_text);
    m_wordHelp->mark(m_label1, m_text);
}

void FrmExplain::showEvent(QShowEvent* event)
{
    m_explanationArea->setText(m_text);
    m_wordHelp->mark(m_label1, m_text);
    QDialog::showEvent(event);
}

void FrmExplain::Command1_Click()
{
    const auto& index = m_context.tables.BookletIndex;
    HintPosition hint;
    if (m_index >= 0 && m_index < index.size()) {
        const BookletIndexRecord& entry = index.at(m_index);
        hint = HintPosition{entry.Page, entry.HintPos1, entry.HintPos2, entry.HintPos3, entry.HintPos4};
    }
    m_context.windows.showBookletHint(this, hint);
}

void FrmExplain::done(int result)
{
    // Unloading lets go of this window's booklet viewer.
    m_context.windows.releaseBookletViewer(this);
    QDialog::done(result);
}
