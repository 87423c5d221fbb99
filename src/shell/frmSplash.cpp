#include "frmSplash.h"

#include "SplashPicture.h"
#include "content/ContentLoader.h"
#include "content/ContentTables.h"
#include "core/AppInfo.h"
#include "core/HandleError.h"
#include "widgets/CentreOnScreen.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

frmSplash::frmSplash(Services services, ContentTables& tables, const Settings& settings, QString contentPassword,
                     QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      m_services(std::move(services)),
      m_tables(tables),
      m_settings(settings),
      m_contentPassword(std::move(contentPassword))
{
    setObjectName(QStringLiteral("frmSplash"));
    setWindowTitle(AppInfo::Title);
    setAccessibleName(AppInfo::Title);

    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFrameShape(QFrame::Box);
    frame->setLineWidth(2);

    auto* picture = new SplashPicture(frame);

    m_lblProductName = new QLabel(frame);
    m_lblProductName->setObjectName(QStringLiteral("lblProductName"));
    QFont productFont = m_lblProductName->font();
    productFont.setPointSize(28);
    productFont.setBold(true);
    m_lblProductName->setFont(productFont);

    auto* purpose = new QLabel(QStringLiteral("Study program for the Australian Citizenship Test"), frame);
    purpose->setObjectName(QStringLiteral("lblPurpose"));
    purpose->setWordWrap(true);

    m_lblVersion = new QLabel(frame);
    m_lblVersion->setObjectName(QStringLiteral("lblVersion"));

    m_label1 = new QLabel(frame);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setMinimumWidth(360);

    auto* text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 18, 14);
    text->addStretch(1);
    text->addWidget(m_lblProductName);
    text->addWidget(purpose);
    text->addSpacing(12);
    text->addWidget(m_lblVersion);
    text->addStretch(2);
    text->addWidget(m_label1);

    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(20);
    row->addWidget(picture);
    row->addLayout(text, 1);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(frame);
    resize(600, 260);

    // The load step.
    m_lblVersion->setText(AppInfo::versionText());
    m_lblProductName->setText(AppInfo::Title);
    m_tables.reset();

    widgets::centreOnScreen(*this, m_services.screen.get());
}

QVector<ContentFileOutcome> frmSplash::GetFile()
{
    ContentLoadContext context{
        *m_services.messageBoxes,
        [this](int number, const QString& label, const QString& file) {
            if (!HandleError(*m_services.messageBoxes, *m_services.programEnd, number, label, file))
                m_programEnded = true;
        },
        [this](const QString& text) { showProgress(text); },
        m_contentPassword};
    loadContent(m_tables, m_settings.home_path, m_settings.audio, context);
    return context.outcomes;
}

void frmSplash::showProgress(const QString& text)
{
    m_label1->setText(text);
    // Nothing else runs while the content loads, so draw the new text now.
    if (isVisible())
        repaint();
}
