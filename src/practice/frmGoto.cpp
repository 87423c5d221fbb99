#include "practice/frmGoto.h"

#include "practice/FrmPracQuest.h"
#include "practice/JumpNumber.h"
#include "widgets/NamedButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

frmGoto::frmGoto(const AppContext& context, FrmPracQuest& practice)
    : QDialog(&practice), m_context(context), m_practice(practice)
{
    setObjectName(QStringLiteral("frmGoto"));
    setWindowTitle(QStringLiteral("TarVELO(TM) - Jump Question"));

    auto* label1 = new QLabel(QStringLiteral("&Jump to question:"), this);
    label1->setObjectName(QStringLiteral("Label1"));
    m_text1 = new QLineEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setMaxLength(4);
    m_text1->setAccessibleName(QStringLiteral("Jump to question:"));
    m_text1->setText(QString::number(m_practice.Get_index() + 1));
    m_text1->selectAll();
    label1->setBuddy(m_text1);
    m_command1 = widgets::makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Return"),
                                     QStringLiteral("Jump to the question with this number"));
    m_text1->setToolTip(QStringLiteral("Type the number of the question to jump to"));

    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addWidget(label1);
    row->addWidget(m_text1, 1);
    row->addWidget(m_command1);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(22, 20, 22, 20);
    page->addLayout(row);

    // Enter in the text box jumps, as the button does.
    connect(m_text1, &QLineEdit::returnPressed, this, &frmGoto::Command1_Click);
    connect(m_command1, &QPushButton::clicked, this, &frmGoto::Command1_Click);
    resize(400, 90);
}

void frmGoto::Command1_Click()
{
    const std::optional<std::int16_t> number = convertJumpNumber(m_text1->text());
    if (!number || *number < 1) {
        refuse();
        return;
    }
    const int target = clampJumpNumber(*number, m_context.tables, m_practice.get_mode());
    hide();
    m_practice.set_index(std::int16_t(target - 1));
    m_practice.ClickCmdNext();
    accept();
}

void frmGoto::refuse()
{
    m_context.services.messageBoxes->ask({QStringLiteral("Please insert a number greater than 0!"),
                                          QStringLiteral("Warning - Input Error!"), MsgButtons::OkCancel,
                                          MsgIcon::Exclamation, std::nullopt});
    m_text1->setText(QString::number(m_practice.Get_index() + 1));
    m_text1->selectAll();
    m_text1->setFocus();
}
