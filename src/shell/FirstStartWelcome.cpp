#include "shell/FirstStartWelcome.h"

#include "shell/SampleHomeOffer.h"
#include "widgets/NamedButton.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

const QString FirstStartWelcome::Title = QStringLiteral("Welcome to Tarvelo2");
const QString FirstStartWelcome::ChooseFolderTitle = QStringLiteral("Choose your question folder");

namespace {

// Plain words for a first-time user: no file names, no paths, no technical terms.
QString plainWelcome()
{
    return QStringList{
        QStringLiteral("Welcome to Tarvelo2!"),
        QStringLiteral("Tarvelo2 helps you get ready for the Australian citizenship test. Some sample questions are "
                       "ready for you to start with."),
        QStringLiteral("Practice: answer the questions one at a time, at your own pace. You see at once if your "
                       "answer is right, and why."),
        QStringLiteral("Sample Test: a test against the clock, like the real test."),
        QStringLiteral("My Progress: what you have learnt so far, and your chance of passing the test."),
        QStringLiteral("Do you have your own folder of questions? Press \"Choose another question folder\".")}
        .join(QStringLiteral("\n\n"));
}

} // namespace

FirstStartWelcome::FirstStartWelcome(const Services& services, QWidget* parent) : QDialog(parent), m_services(services)
{
    setObjectName(QStringLiteral("FirstStartWelcome"));
    setWindowTitle(Title);
    setModal(true);

    m_text = new QLabel(plainWelcome(), this);
    m_text->setObjectName(QStringLiteral("WelcomeText"));
    m_text->setWordWrap(true);
    m_text->setTextFormat(Qt::PlainText);
    m_text->setAccessibleName(Title);
    m_text->setAccessibleDescription(m_text->text());
    setAccessibleDescription(m_text->text());

    m_ok = widgets::makeButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK"),
                               QStringLiteral("Start with the sample questions - ALT+O"));
    m_chooseFolder =
        widgets::makeButton(this, QStringLiteral("cmdChooseFolder"), QStringLiteral("&Choose another question folder"),
                            QStringLiteral("Use a folder of questions you already have - ALT+C"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_chooseFolder, &QPushButton::clicked, this, &FirstStartWelcome::chooseFolder);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addStretch(1);
    buttons->addWidget(m_chooseFolder);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 20, 24, 16);
    page->setSpacing(16);
    page->addWidget(m_text);
    page->addLayout(buttons);
    setMinimumWidth(460);
    m_ok->setFocus();
}

void FirstStartWelcome::chooseFolder()
{
    if (!m_services.fileDialogs)
        return;
    const QString folder = m_services.fileDialogs->existingFolder(ChooseFolderTitle, QDir::homePath());
    if (folder.isEmpty())
        return; // cancelled: the welcome stays, with the sample questions
    const QString problem = SampleHomeOffer::useQuestionFolder(folder);
    if (!problem.isEmpty()) {
        SampleHomeOffer::tellFolderKept(*m_services.messageBoxes, problem);
        m_chooseFolder->setFocus();
        return;
    }
    m_chosenFolder = QDir(folder).absolutePath();
    accept();
}
