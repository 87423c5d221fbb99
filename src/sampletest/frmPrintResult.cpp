#include "sampletest/frmPrintResult.h"

#include "content/HomeFolder.h"
#include "core/ReadAloud.h"
#include "sampletest/SampleTestControls.h"
#include "sampletest/TestResult.h"
#include "widgets/NamedButton.h"
#include "widgets/SpeakerButton.h"
#include "words/WordHelp.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

using namespace SampleTestControls;

frmPrintResult::frmPrintResult(const AppContext& context, QWidget* parent) : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmPrintResult"));
    setWindowTitle(QStringLiteral("TarVELO(TM) - Display User and Correct Answer"));

    auto* shape1 = named(new QFrame(this), QStringLiteral("Shape1"));
    auto* label1 = named(new QLabel(QStringLiteral("Australia Geography and History"), shape1), QStringLiteral("Label1"));
    auto* label2 = named(new QLabel(QStringLiteral("Practice Question"), shape1), QStringLiteral("Label2"));
    auto* band = new QHBoxLayout(shape1);
    band->setContentsMargins(20, 8, 20, 8);
    band->addWidget(label1);
    band->addStretch(1);
    band->addWidget(label2);

    auto* lblHeader = named(new QLabel(QStringLiteral("Selected Answer Display")), QStringLiteral("LblHeader"));
    m_lblSubHeader = named(new QLabel, QStringLiteral("LblSubHeader"));
    m_lblQuest = named(new QLabel(QStringLiteral("Question here")), QStringLiteral("LblQuest"));
    m_label4 = named(new QLabel(QStringLiteral("Question here")), QStringLiteral("Label4"),
                     QStringLiteral("Practice Questions from Citizenship test booklet"));
    m_label4->setWordWrap(true);
    m_label4->setTextFormat(Qt::PlainText);

    auto* shape2 = named(new QFrame(this), QStringLiteral("Shape2"));
    auto* answers = new QGridLayout(shape2);
    answers->setContentsMargins(16, 12, 16, 12);
    answers->setHorizontalSpacing(10);
    answers->setVerticalSpacing(10);
    for (int k = 0; k < 3; ++k) {
        m_shape4[k] = named(new QFrame(shape2), QStringLiteral("Shape4_%1").arg(k));
        m_shape4[k]->setFixedSize(14, 30);
        m_shape4[k]->setProperty("marker", QStringLiteral("right"));
        m_shape5[k] = named(new QFrame(shape2), QStringLiteral("Shape5_%1").arg(k));
        m_shape5[k]->setFixedSize(14, 30);
        m_shape5[k]->setProperty("marker", QStringLiteral("user"));
        m_label3[k] = named(new QLabel(shape2), QStringLiteral("Label3_%1").arg(k));
        m_label3[k]->setWordWrap(true);
        m_label3[k]->setTextFormat(Qt::PlainText);
        m_lblCorrectAns[k] = named(new QLabel(QStringLiteral("Correct Answer"), shape2),
                                   QStringLiteral("LblCorrectAns_%1").arg(k));
        m_lblUsrAns[k] = named(new QLabel(QStringLiteral("Your Answer"), shape2), QStringLiteral("LblUsrAns_%1").arg(k),
                               QStringLiteral("Selected Answer by you"));
        m_lblCorrectAns[k]->setProperty("marker", QStringLiteral("right"));
        m_lblUsrAns[k]->setProperty("marker", QStringLiteral("user"));
        // The markers keep their place when hidden, so the answers never jump sideways.
        for (QWidget* marker : {static_cast<QWidget*>(m_shape4[k]), static_cast<QWidget*>(m_shape5[k]),
                                static_cast<QWidget*>(m_lblCorrectAns[k]), static_cast<QWidget*>(m_lblUsrAns[k])}) {
            QSizePolicy policy = marker->sizePolicy();
            policy.setRetainSizeWhenHidden(true);
            marker->setSizePolicy(policy);
        }
        answers->addWidget(m_shape4[k], k, 0);
        answers->addWidget(m_shape5[k], k, 1);
        answers->addWidget(m_label3[k], k, 2);
        answers->addWidget(m_lblCorrectAns[k], k, 3);
        answers->addWidget(m_lblUsrAns[k], k, 4);
    }
    answers->setColumnStretch(2, 1);
    m_lblNoAnswer = named(new QLabel(QStringLiteral("No answer was given to this question: the time ran out before it was answered."), shape2),
                          QStringLiteral("LblNoAnswer"));
    m_lblNoAnswer->setWordWrap(true);
    answers->addWidget(m_lblNoAnswer, 3, 0, 1, 5);

    m_command2 = widgets::makeButton(this, QStringLiteral("Command2"), QStringLiteral("<- &Prev"), QString(),
                                     widgets::AutoDefault::On);
    m_command3 = widgets::makeButton(this, QStringLiteral("Command3"), QStringLiteral("&Next  ->"), QString(),
                                     widgets::AutoDefault::On);
    m_command1 = widgets::makeButton(this, QStringLiteral("Command1"), QStringLiteral("&Explain Please!"), QString(),
                                     widgets::AutoDefault::On);
    m_cmdExit = widgets::makeButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"),
                                    QStringLiteral("Exit Program"), widgets::AutoDefault::On);
    connect(m_command2, &QPushButton::clicked, this, [this] { step(-1); });
    connect(m_command3, &QPushButton::clicked, this, [this] { step(1); });
    connect(m_command1, &QPushButton::clicked, this, &frmPrintResult::Command1_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &QDialog::accept);

    // Read aloud like the test window's own buttons: the question, the right answer and
    // the learner's answer, each with its wave where there is one.
    const QIcon speaker = style()->standardIcon(QStyle::SP_MediaVolume);
    m_cmdSndQuestion = widgets::makeSpeakerButton(this, QStringLiteral("CmdSndQuestion"),
                                                  QStringLiteral("Read the &question aloud"),
                                                  QStringLiteral("Read the question aloud"), speaker, QSize(22, 22));
    m_cmdSndRight = widgets::makeSpeakerButton(this, QStringLiteral("CmdSndRight"),
                                               QStringLiteral("Read the &correct answer aloud"),
                                               QStringLiteral("Read the correct answer aloud"), speaker, QSize(22, 22));
    m_cmdSndUser = widgets::makeSpeakerButton(this, QStringLiteral("CmdSndUser"), QStringLiteral("Read &your answer aloud"),
                                              QStringLiteral("Read your answer aloud"), speaker, QSize(22, 22));
    connect(m_cmdSndQuestion, &QToolButton::clicked, this, [this] { readPart(Part::Question); });
    connect(m_cmdSndRight, &QToolButton::clicked, this, [this] { readPart(Part::RightAnswer); });
    connect(m_cmdSndUser, &QToolButton::clicked, this, [this] { readPart(Part::UserAnswer); });
    auto* questionRow = new QHBoxLayout;
    questionRow->addWidget(m_label4, 1);
    questionRow->addWidget(m_cmdSndQuestion, 0, Qt::AlignTop);
    auto* answerSpeakers = new QHBoxLayout;
    answerSpeakers->addWidget(m_cmdSndRight);
    auto* sndRightLabel = named(new QLabel(QStringLiteral("Correct Answer"), this), QStringLiteral("LblSndRight"));
    answerSpeakers->addWidget(sndRightLabel);
    answerSpeakers->addSpacing(24);
    answerSpeakers->addWidget(m_cmdSndUser);
    auto* sndUserLabel = named(new QLabel(QStringLiteral("Your Answer"), this), QStringLiteral("LblSndUser"));
    answerSpeakers->addWidget(sndUserLabel);
    answerSpeakers->addStretch(1);
    // audio=false hides every read-aloud button.
    if (m_context.settings.audio == QLatin1String("false")) {
        for (QWidget* widget : std::initializer_list<QWidget*>{m_cmdSndQuestion, m_cmdSndRight, m_cmdSndUser,
                                                                sndRightLabel, sndUserLabel})
            widget->hide();
    }

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_command2);
    buttons->addWidget(m_command3);
    buttons->addStretch(1);
    m_wordHelp = new WordHelp(m_context, this);
    buttons->addWidget(m_wordHelp->makeWordsButton(this, QStringLiteral("The meanings of the marked words in this question")));
    buttons->addWidget(m_command1);
    buttons->addWidget(m_cmdExit);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(24, 14, 24, 16);
    body->setSpacing(10);
    body->addWidget(lblHeader);
    body->addWidget(m_lblSubHeader);
    body->addWidget(m_lblQuest);
    body->addLayout(questionRow);
    body->addWidget(shape2);
    body->addLayout(answerSpeakers);
    body->addStretch(1);
    body->addLayout(buttons);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(shape1);
    page->addLayout(body, 1);
    resize(720, 470);
}

void frmPrintResult::SetDisplay(std::int16_t iIndex, std::int16_t iAnsIndex, std::int16_t b)
{
    const QuestionRecord& question = m_context.tables.Questions.at(iIndex);
    m_state.QIndex = iIndex;
    m_state.AnswerText = {question.Answer1, question.Answer2, question.Answer3};
    m_state.HasThirdOption = question.hasThirdOption();
    m_state.ChosenOpt = m_context.state.TestAnswers[iAnsIndex].Chosen;
    m_state.RightOpt = question.CorrectAnswer;
    m_state.IsRight = b;
    m_state.ExplanationText = question.Explanation;
    m_state.TestIndex = iAnsIndex;
}

void frmPrintResult::load()
{
    ShowReview();
    m_command3->setFocus();
}

void frmPrintResult::ClearReview()
{
    for (int k = 0; k < 3; ++k) {
        m_shape4[k]->hide();
        m_shape5[k]->hide();
        m_label3[k]->setText(m_state.AnswerText[k]);
        // The review hides the third answer by the same rule the test window follows, so
        // an answer shown in the test is never missing from its review.
        m_label3[k]->setVisible(k < 2 || m_state.HasThirdOption);
        m_wordHelp->mark(m_label3[k], m_state.AnswerText[k]);
        m_lblCorrectAns[k]->hide();
        m_lblUsrAns[k]->hide();
    }
    m_lblNoAnswer->hide();
}

void frmPrintResult::ShowReview()
{
    ClearReview();
    m_lblQuest->setText(QStringLiteral("Question %1 (%2)").arg(m_state.TestIndex + 1).arg(m_state.QIndex + 1));
    const QuestionRecord& question = m_context.tables.Questions.at(m_state.QIndex);
    m_lblSubHeader->setText(question.PartTitle);
    m_label4->setText(question.Question);
    m_wordHelp->mark(m_label4, question.Question);
    if (m_state.RightOpt >= 0 && m_state.RightOpt <= 2) {
        m_shape4[m_state.RightOpt]->show();
        m_lblCorrectAns[m_state.RightOpt]->show();
    }
    // A question left unanswered when the time ran out has no option to mark: the
    // window says so instead.
    if (m_state.ChosenOpt >= 0 && m_state.ChosenOpt <= 2) {
        m_shape5[m_state.ChosenOpt]->show();
        m_lblUsrAns[m_state.ChosenOpt]->show();
    } else {
        m_lblNoAnswer->show();
    }
}

void frmPrintResult::step(int delta)
{
    const int testIndex = std::clamp(m_state.TestIndex + delta, 0, SessionState::TestLength - 1);
    const auto k = std::int16_t(m_context.state.TestQuestionIndexes[std::size_t(testIndex)]);
    SetDisplay(k, std::int16_t(testIndex), m_context.state.TestAnswers[testIndex].Correct);
    ShowReview();
}

void frmPrintResult::readPart(Part part)
{
    const QuestionRecord& question = m_context.tables.Questions.at(m_state.QIndex);
    const bool indexed = m_context.tables.hasAudioRow(m_state.QIndex);
    const AudioIndexRecord row = indexed ? m_context.tables.AudioIndex.at(m_state.QIndex) : AudioIndexRecord{};
    const QString answerWaves[] = {row.Answer1Wav, row.Answer2Wav, row.Answer3Wav};
    QString text;
    QString waveName;
    const int option = part == Part::RightAnswer ? m_state.RightOpt : m_state.ChosenOpt;
    if (part == Part::Question) {
        text = question.Question;
        waveName = row.QuestionWav;
    } else if (option >= 0 && option <= 2) {
        text = m_state.AnswerText[option];
        waveName = answerWaves[option];
    } else {
        // Left unanswered: the window's own sentence says so.
        text = m_lblNoAnswer->text();
    }
    const QString wave = indexed && !waveName.isEmpty() ? HomeFolder(m_context.settings.home_path).wave(waveName) : QString();
    readAloud(m_context.services, m_context.settings, indexed, wave, text);
}

void frmPrintResult::Command1_Click()
{
    m_context.windows.showExplanation(this, m_state.QIndex, m_state.ExplanationText, m_state.IsRight,
                                      m_context.tables.Questions.at(m_state.QIndex).PageNo);
}
