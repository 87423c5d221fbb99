#include "shell/frmAbout.h"

#include "core/AppInfo.h"
#include "shell/SystemInfoLookup.h"
#include "widgets/NamedButton.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace {

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

QFrame* makeLine(const QString& name, QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setObjectName(name);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    return line;
}

} // namespace

frmAbout::frmAbout(const AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("TarVELO(TM) - About"));
    setModal(true);

    m_picIcon = new QLabel(this);
    m_picIcon->setObjectName(QStringLiteral("picIcon"));
    m_picIcon->setAccessibleName(QStringLiteral("Tarvelo2 icon"));
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    m_picIcon->setPixmap(icon.pixmap(64, 64));
    m_picIcon->setFixedSize(72, 72);
    m_picIcon->setAlignment(Qt::AlignCenter);

    // The design-time texts; the load step puts in the real title and version.
    m_lblTitle = makeLabel(QStringLiteral("lblTitle"), QStringLiteral("Application Title"), this);
    m_lblVersion = makeLabel(QStringLiteral("lblVersion"), QStringLiteral("Version"), this);
    QFont titleFont = m_lblTitle->font();
    titleFont.setPointSize(18);
    titleFont.setBold(true);
    m_lblTitle->setFont(titleFont);

    auto* lblDescription = makeLabel(
        QStringLiteral("lblDescription"),
        QStringLiteral("Tarvelo2 helps you prepare for the Australian Citizenship Test with practice questions, "
                       "a timed sample test and hints from the official study booklet. It is written and looked "
                       "after by the Tarvelo2 project."),
        this);
    auto* label1 = makeLabel(QStringLiteral("Label1"),
                             QStringLiteral("TarVELO is a trademark of the Tarvelo2 project. Other names may be "
                                            "trademarks of their owners. Tarvelo2 is not made or endorsed by the "
                                            "Australian Government."),
                             this);
    auto* lblDisclaimer = makeLabel(
        QStringLiteral("lblDisclaimer"),
        QStringLiteral("Warning: this program is protected by copyright law. Copying it or passing it on, in whole "
                       "or in part, without the permission of the Tarvelo2 project is not allowed."),
        this);

    m_text1 = new QPlainTextEdit(this);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setAccessibleName(QStringLiteral("Contact details"));
    m_text1->setPlainText(QStringLiteral("Web site: ") + AppInfo::MakerWebAddress +
                          QStringLiteral("\nE-mail: support@tarvelo2.com.au\nPhone: (02) 5550 4321"));
    m_text1->setReadOnly(true);
    m_text1->setTabChangesFocus(true);
    m_text1->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const int lineHeight = m_text1->fontMetrics().lineSpacing();
    m_text1->setFixedHeight(lineHeight * 3 + 2 * int(m_text1->document()->documentMargin()) + 8);

    m_cmdOK = widgets::makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"), QStringLiteral("Close this box"),
                                  widgets::AutoDefault::On);
    m_cmdOK->setDefault(true);
    m_cmdSysInfo = widgets::makeButton(this, QStringLiteral("cmdSysInfo"), QStringLiteral("&System Info..."),
                                       QStringLiteral("Show information about this computer"));

    auto* heading = new QVBoxLayout;
    heading->setSpacing(2);
    heading->addWidget(m_lblTitle);
    heading->addWidget(m_lblVersion);
    heading->addSpacing(6);
    heading->addWidget(lblDescription);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(m_picIcon, 0, Qt::AlignTop);
    top->addLayout(heading, 1);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_cmdOK);
    buttons->addWidget(m_cmdSysInfo);
    buttons->addStretch(1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(16);
    bottom->addWidget(lblDisclaimer, 1);
    bottom->addLayout(buttons);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 18);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(makeLine(QStringLiteral("Line1"), this));
    layout->addWidget(label1);
    layout->addWidget(m_text1);
    layout->addWidget(makeLine(QStringLiteral("Line1_1"), this));
    layout->addLayout(bottom);

    connect(m_cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdSysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);

    setTabOrder(m_cmdOK, m_cmdSysInfo);
    setTabOrder(m_cmdSysInfo, m_text1);
    setFixedWidth(560);
    // The wrapped texts are as tall as this width makes them, and no taller.
    ensurePolished();
    resize(560, std::max(heightForWidth(560), minimumSizeHint().height()));
    Form_Load();
}

void frmAbout::Form_Load()
{
    m_lblVersion->setText(AppInfo::versionText());
    m_lblTitle->setText(AppInfo::Title);
    m_cmdOK->setFocus();
}

void frmAbout::StartSysInfo()
{
    QString toolPath;
    if (GetKeyValue(SystemInfoKeys::HKEY_LOCAL_MACHINE, SystemInfoKeys::MsInfoKey, SystemInfoKeys::MsInfoPathValue,
                    toolPath) &&
        !toolPath.isEmpty() && m_context.services.desktop->startProgram(toolPath, {}))
        return;
    // Not found, or found and failed to start: the same message either way.
    m_context.services.messageBoxes->tell(QStringLiteral("System Information Is Unavailable At This Time"), QString());
}

bool frmAbout::GetKeyValue(std::uint32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal)
{
    KeyVal.clear();
    const auto raw = lookUpKey(*m_context.services.desktop, KeyRoot, KeyName, SubKeyRef);
    if (!raw)
        return false;
    // A value of another type is read but gives no text, and still counts as read.
    KeyVal = keyValueText(*raw).value_or(QString());
    return true;
}
