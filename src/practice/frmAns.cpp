#include "practice/frmAns.h"

#include "content/HomeFolder.h"
#include "core/ErrorTrap.h"
#include "core/PlayWave.h"
#include "core/ReadAloud.h"
#include "core/ReadWrite.h"
#include "widgets/NamedButton.h"
#include "widgets/SpeakerButton.h"
#include "widgets/SpeakerIcon.h"
#include "words/WordHelp.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

frmAns::frmAns(const AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmAns"));
    setWindowTitle(QStringLiteral("TarVELO(TM) - Answers"));

    m_picture1 = new QLabel(this);
    m_picture1->setObjectName(QStringLiteral("Picture1"));
    m_picture1->setFixedSize(112, 112);
    m_picture1->setAlignment(Qt::AlignCenter);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setTextFormat(Qt::PlainText);
    m_wordHelp = new WordHelp(m_context, this);
    m_label1->setWordWrap(true);
    m_label1->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    // The right answer in words, for every learner, not only those who hear the speaker button.
    m_lblRightAnswer = new QLabel(this);
    m_lblRightAnswer->setObjectName(QStringLiteral("lblRightAnswer"));
    m_lblRightAnswer->setTextFormat(Qt::PlainText);
    m_lblRightAnswer->setWordWrap(true);
    m_lblRightAnswer->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_lblRightAnswer->hide();

    m_command1 = widgets::makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Explain"),
                                     QStringLiteral("Click here to give a brief explanation of this answer"),
                                     widgets::AutoDefault::On);
    m_cmdBack = widgets::makeButton(this, QStringLiteral("cmdBack"), QStringLiteral("&Back"),
                                    QStringLiteral("Return to Practice Question"), widgets::AutoDefault::On);
    m_cmdBack->setDefault(true);
    m_cmdSnd = widgets::makeSpeakerButton(this, QStringLiteral("CmdSnd"), QStringLiteral("Read the answer &aloud"),
                                          QStringLiteral("Play Audio Answer"), speakerIcon());
    // audio=false hides every read-aloud button.
    m_cmdSnd->setVisible(m_context.settings.audio != QLatin1String("false"));
    connect(m_cmdSnd, &QToolButton::clicked, this, &frmAns::CmdSnd_Click);
    m_chkGuessed = new QCheckBox(QStringLiteral("I &guessed"), this);
    m_chkGuessed->setObjectName(QStringLiteral("chkGuessed"));
    m_chkGuessed->setToolTip(QStringLiteral("Tick this if your answer was a guess - the question will come back sooner"));
    m_chkGuessed->setAccessibleName(QStringLiteral("I guessed"));
    m_chkGuessed->setAccessibleDescription(m_chkGuessed->toolTip());
    m_chkGuessed->hide();

    auto* top = new QHBoxLayout;
    top->setSpacing(20);
    top->addWidget(m_picture1);
    top->addWidget(m_label1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_cmdSnd);
    buttons->addWidget(m_chkGuessed);
    buttons->addStretch(1);
    buttons->addWidget(m_command1);
    buttons->addWidget(m_cmdBack);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(24, 24, 24, 18);
    page->setSpacing(18);
    page->addLayout(top, 1);
    page->addWidget(m_lblRightAnswer);
    page->addLayout(buttons);

    connect(m_command1, &QPushButton::clicked, this, &frmAns::Command1_Click);
    connect(m_cmdBack, &QPushButton::clicked, this, [this] {
        hide();
        reject();
    });
    resize(460, 220);
}

frmAns::~frmAns()
{
    // A window that goes without Back or Explain (its loop ended with the program's)
    // still hands on what the learner said.
    settle();
}

void frmAns::setOnSettled(std::function<void(bool guessed)> onSettled, bool offerGuess)
{
    m_onSettled = std::move(onSettled);
    m_chkGuessed->setChecked(false);
    m_chkGuessed->setVisible(offerGuess && m_onSettled);
}

void frmAns::settle()
{
    if (auto onSettled = std::exchange(m_onSettled, nullptr))
        onSettled(!m_chkGuessed->isHidden() && m_chkGuessed->isChecked());
}

void frmAns::done(int result)
{
    settle();
    QDialog::done(result);
}

void frmAns::setQuestionIndex(int index)
{
    m_questionIndex = index;
    const QString answer = rightAnswer();
    const QString text = answer.isEmpty() ? QString() : QStringLiteral("The right answer is: %1").arg(answer);
    m_lblRightAnswer->setText(text);
    m_lblRightAnswer->setAccessibleName(text);
    m_lblRightAnswer->setVisible(!text.isEmpty());
}

QString frmAns::rightAnswer() const
{
    const auto& questions = m_context.tables.Questions;
    if (m_questionIndex < 0 || m_questionIndex >= questions.size())
        return QString();
    const QuestionRecord& question = questions.at(m_questionIndex);
    const QString options[] = {question.Answer1, question.Answer2, question.Answer3};
    if (question.CorrectAnswer < 0 || question.CorrectAnswer > 2)
        return QString();
    return options[question.CorrectAnswer];
}

void frmAns::fitToTexts()
{
    // A window does not follow the height its wrapped labels need at its width: a long
    // answer would be cut off at the bottom. Taller first, then wider where the screen ends.
    QLayout* page = layout();
    page->activate();
    const QSize screen = m_context.services.screen ? m_context.services.screen->screenSize() : QSize();
    const int highest = screen.isValid() ? screen.height() * 8 / 10 : QWIDGETSIZE_MAX;
    const int widest = screen.isValid() ? std::max(width(), screen.width() * 8 / 10) : width();
    int w = width();
    int needed = page->hasHeightForWidth() ? page->totalHeightForWidth(w) : page->totalSizeHint().height();
    while (needed > highest && w < widest) {
        w = std::min(widest, w + 100);
        needed = page->totalHeightForWidth(w);
    }
    if (w != width() || needed > height())
        resize(w, std::max(height(), needed));
}

void frmAns::setExplanation(const QString& explanation, std::int16_t rightFlag, std::int16_t page)
{
    m_explanation = explanation;
    m_rightFlag = rightFlag;
    m_page = page;
}

void frmAns::SetSound(const QString& path)
{
    m_soundPath = path;
}

bool frmAns::loadPicture(const QString& path)
{
    QImageReader reader(path);
    const QImage picture = reader.read();
    if (picture.isNull())
        return false;
    m_picture1->setPixmap(QPixmap::fromImage(picture).scaled(m_picture1->size(), Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
    return true;
}

void frmAns::setVerdict(const QString& text)
{
    m_label1->setText(text);
    m_wordHelp->mark(m_label1, text);
    m_label1->setAccessibleName(text);
    m_label1->setProperty("right", m_rightFlag == 1);
}

void frmAns::showEvent(QShowEvent* event)
{
    fitToTexts();
    m_soundDue = true;
    QDialog::showEvent(event);
}

bool frmAns::event(QEvent* event)
{
    // The sound belongs to the showing, not to each activation: a warning box about the
    // sound file, or any other window, would otherwise bring it (and the warning) back
    // every time this window returns to the front.
    if (event->type() == QEvent::WindowActivate && m_soundDue && !m_soundPath.isEmpty()) {
        m_soundDue = false;
        playFeedbackSound(m_context.services, m_soundPath);
    }
    return QDialog::event(event);
}

QString frmAns::spokenAnswer(bool right, const QString& rightAnswer)
{
    return QStringLiteral("%1. The right answer is: %2")
        .arg(right ? QStringLiteral("Correct") : QStringLiteral("Incorrect"), rightAnswer);
}

void frmAns::CmdSnd_Click()
{
    // The verdict and the answer are one text: no recorded wave holds both, so the voice reads it.
    readAloud(m_context.services, m_context.settings, false, QString(), spokenAnswer(m_rightFlag == 1, rightAnswer()));
}

void frmAns::Command1_Click()
{
    // The explanation may lead as far as the end of the program: the answer is kept first.
    settle();
    hide();
    m_context.windows.showExplanation(parentWidget(), m_questionIndex, m_explanation, m_rightFlag, m_page);
    reject();
}

void LoadAns(const AppContext& context, QWidget* parent, bool isRight, const QString& soundPath,
             const QString& explanation, std::int16_t page, int questionIndex,
             const std::function<void(bool guessed)>& onSettled)
{
    runTrapped(context.services, QStringLiteral("LoadAns"), [&] {
        frmAns feedback(context, parent);
        feedback.setQuestionIndex(questionIndex);
        feedback.setExplanation(explanation, isRight ? 1 : 0, page);
        const QString picture = HomeFolder(context.settings.home_path).answerPicture(isRight);
        if (!feedback.loadPicture(picture)) {
            context.services.messageBoxes->tell(
                joinLines({QStringLiteral("This picture could not be shown:"),
                           QDir::toNativeSeparators(QDir::cleanPath(picture)),
                           QStringLiteral("The answer is still checked; the rest of the program works as usual.")}),
                QStringLiteral("Warning - Picture not found"), MsgIcon::Exclamation);
        }
        feedback.setVerdict(isRight ? QStringLiteral("Answer is CORRECT!") : QStringLiteral("Answer is INCORRECT!"));
        feedback.SetSound(soundPath);
        if (onSettled)
            feedback.setOnSettled(onSettled, isRight);
        feedback.exec();
    });
}
