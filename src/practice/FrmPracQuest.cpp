#include "practice/FrmPracQuest.h"

#include "content/HomeFolder.h"
#include "core/ErrorTrap.h"
#include "core/PlayWave.h"
#include "core/ReadAloud.h"
#include "history/HistoryRecorder.h"
#include "layout/Form_ControlPos.h"
#include "practice/AnswerOption.h"
#include "practice/ClickableLabel.h"
#include "practice/FrmPracResult.h"
#include "practice/PracticeAnswers.h"
#include "practice/PracticeHistory.h"
#include "practice/PracticeWindowSize.h"
#include "practice/ScrollingText.h"
#include "practice/frmAns.h"
#include "practice/frmGoto.h"
#include "session/WindowAccessibility.h"
#include "widgets/CentreOnScreen.h"
#include "widgets/NamedButton.h"
#include "widgets/OptionGroupKeys.h"
#include "widgets/SpeakerButton.h"
#include "widgets/SpeakerIcon.h"
#include "words/WordHelp.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>


// The controls follow the window through the program's proportional layout, which
// listens to the window's resize events itself.
class FrmPracQuest::Layout {
public:
    void Init(QWidget* frm) { m_positions.Init(frm); }
    void Add(QWidget* ctl, int left, int top, int width, int height, bool fontSize)
    {
        m_positions.Add(ctl, left, top, width, height, fontSize);
    }

private:
    Form_ControlPos m_positions;
};

namespace {

// The size the controls are placed for; the window is then brought to the size its
// screen calls for, and the controls follow.
constexpr int BaseWidth = 800;
constexpr int BaseHeight = 540;

// Texts from the question banks are shown as written: an "&" is a character, not an
// access key.
QString asButtonText(QString text)
{
    return text.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

const QString PracticeTitle = QStringLiteral("Practice Question");

QString studyNote(StudyMode mode)
{
    switch (mode) {
    case StudyMode::Mistakes:
        return QStringLiteral("The questions you last answered wrongly. A question leaves this list once you have "
                              "answered it right on two different days.");
    case StudyMode::TodaysReview:
        return QStringLiteral("The questions due for review today, and up to 10 new ones a day. Each answer decides "
                              "when the question comes back.");
    case StudyMode::Suggested:
        return QStringLiteral("The questions \"Am I ready?\" suggests: knowing them would raise your chance of "
                              "passing most.");
    }
    return QString();
}

} // namespace

FrmPracQuest::FrmPracQuest(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_layout(std::make_unique<Layout>())
{
    setObjectName(QStringLiteral("FrmPracQuest"));
    setWindowTitle(QStringLiteral("TarVELO(TM) - Practice Question"));
    setAttribute(Qt::WA_DeleteOnClose); // the close box unloads it; the next opening loads afresh
    setMouseTracking(true);
    windowaccessibility::exposeWindowsAsWindows();
    buildControls();
    resize(BaseWidth, BaseHeight);
}

FrmPracQuest::~FrmPracQuest() = default;

void FrmPracQuest::buildControls()
{
    auto band = [this](const QString& name, QRect geometry) {
        auto* frame = new QFrame(this);
        frame->setObjectName(name);
        frame->setGeometry(geometry);
        frame->lower();
        return frame;
    };
    m_shape1 = band(QStringLiteral("Shape1"), {0, 0, BaseWidth, 12});
    m_shape2 = band(QStringLiteral("Shape2"), {0, 12, BaseWidth, 4});
    m_shape3 = band(QStringLiteral("Shape3"), {0, 462, BaseWidth, 78});

    m_lblHeader = new QLabel(PracticeTitle, this);
    m_lblHeader->setTextFormat(Qt::PlainText);
    m_lblHeader->setObjectName(QStringLiteral("LblHeader"));
    m_lblHeader->setAlignment(Qt::AlignCenter);
    m_lblHeader->setGeometry(200, 22, 400, 34);

    m_lblSubHeader = new QLabel(this);
    m_lblSubHeader->setTextFormat(Qt::PlainText);
    m_lblSubHeader->setObjectName(QStringLiteral("LblSubHeader"));
    m_lblSubHeader->setAlignment(Qt::AlignCenter);
    m_lblSubHeader->setGeometry(100, 58, 600, 24);

    m_cmdTopic1 = widgets::makeButton(this, QStringLiteral("CmdTopic1"), QStringLiteral("A&ustralia and its people"),
                                      QStringLiteral("Testable section 1"));
    m_cmdTopic2 =
        widgets::makeButton(this, QStringLiteral("CmdTopic2"), QStringLiteral("Australia's &democratic beliefs"),
                            QStringLiteral("Testable section 2"));
    m_cmdTopic3 =
        widgets::makeButton(this, QStringLiteral("CmdTopic3"), QStringLiteral("&Government and the laws in Australia"),
                            QStringLiteral("Testable section 3"));
    m_cmdNonTest = widgets::makeButton(this, QStringLiteral("CmdNonTest"), QStringLiteral("N&on-testable Sections"),
                                       QStringLiteral("Non-testable section - about Australia geography and history"));
    m_cmdValues = widgets::makeButton(this, QStringLiteral("CmdValues"), QStringLiteral("Australian &values"),
                                      QStringLiteral("Practise the questions on Australian values"));
    m_cmdTopic1->setGeometry(14, 98, 258, 40);
    m_cmdTopic2->setGeometry(14, 146, 258, 40);
    m_cmdTopic3->setGeometry(14, 194, 258, 40);
    m_cmdNonTest->setGeometry(14, 252, 258, 40);
    m_cmdValues->setGeometry(14, 300, 258, 40);
    // Only a home with a values bank has values questions to practise.
    m_cmdValues->setVisible(m_context.tables.hasPart5());

    m_lblQuest = new ClickableLabel(this);
    m_lblQuest->setObjectName(QStringLiteral("LblQuest"));
    m_lblQuest->setToolTip(QStringLiteral("Click HERE to jump to other question!"));
    m_lblQuest->setAccessibleDescription(m_lblQuest->toolTip());
    m_lblQuest->setGeometry(324, 92, 300, 30);

    // A study mode's place in its list, where the question number stands otherwise, and
    // where the topic buttons stand, what the list is.
    m_lblListPlace = new QLabel(this);
    m_lblListPlace->setObjectName(QStringLiteral("LblListPlace"));
    m_lblListPlace->setTextFormat(Qt::PlainText);
    m_lblListPlace->setGeometry(324, 92, 300, 30);
    m_lblListPlace->hide();
    m_lblStudyNote = new QLabel(this);
    m_lblStudyNote->setObjectName(QStringLiteral("LblStudyNote"));
    m_lblStudyNote->setTextFormat(Qt::PlainText);
    m_lblStudyNote->setWordWrap(true);
    m_lblStudyNote->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lblStudyNote->setGeometry(14, 98, 258, 104);
    m_lblStudyNote->hide();

    // A question longer than its box scrolls instead of being cut off.
    m_questionArea = new ScrollingText(QStringLiteral("QuestionArea"), QStringLiteral("Label4"),
                                       ScrollingText::Focus::WhenScrolling, this);
    m_questionArea->setGeometry(324, 128, 460, 102);
    m_label4 = m_questionArea->label();
    m_label4->setToolTip(QStringLiteral("Practice Questions from Citizenship test booklet"));

    m_optionGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* option = new AnswerOption(this);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        option->setToolTip(QStringLiteral("Select answer %1").arg(i + 1));
        option->setAccessibleDescription(option->toolTip());
        option->setGeometry(324, 238 + 56 * i, 460, 48);
        m_optionGroup->addButton(option, i);
        m_option1[std::size_t(i)] = option;
    }
    m_optionKeys = new widgets::OptionGroupKeys(m_optionGroup);
    // An option counts however it becomes selected: a click, a key, or an assistive
    // tool's toggle (which sends no click). Each change is recorded once.
    connect(m_optionGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            optionChosen(id);
    });

    const QStringList soundTips{QStringLiteral("Play Audio Question"), QStringLiteral("Play first audio answer"),
                                QStringLiteral("Play second audio answer"), QStringLiteral("Play third audio answer")};
    const QIcon speaker = speakerIcon();
    for (int i = 0; i < 4; ++i) {
        auto* button = widgets::makeSpeakerButton(this, QStringLiteral("CmdSnd%1").arg(i + 1), QString(),
                                                  soundTips.at(i), speaker);
        button->setGeometry(281, i == 0 ? 128 : 244 + 56 * (i - 1), 36, 36);
        connect(button, &QToolButton::clicked, this, [this, i] { CmdSnd_Click(i); });
        m_cmdSnd[std::size_t(i)] = button;
    }

    m_cmdPrev = widgets::makeButton(this, QStringLiteral("CmdPrev"), QStringLiteral("< &Prev"),
                                    QStringLiteral("Previous question and multiple choice answers"));
    m_cmdReturn = widgets::makeButton(this, QStringLiteral("CmdReturn"), QStringLiteral("&Return Menu"),
                                      QStringLiteral("Return to main menu display"));
    m_cmdHints = widgets::makeButton(
        this, QStringLiteral("CmdHints"), QStringLiteral("H&ints"),
        QStringLiteral("Open and jump to the relevant highlighted sections in the official booklet"));
    m_cmdCheckAns = widgets::makeButton(this, QStringLiteral("CmdCheckAns"), QStringLiteral("&Answer"),
                                        QStringLiteral("Check wether selected answer is correct"));
    m_cmdResult = widgets::makeButton(this, QStringLiteral("CmdResult"), QStringLiteral("Re&sult"),
                                      QStringLiteral("Jump to the last question and display result when confirmed"));
    m_cmdExit =
        widgets::makeButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"), QStringLiteral("Exit Program"));
    m_cmdNext = widgets::makeButton(this, QStringLiteral("CmdNext"), QStringLiteral("&Next >"),
                                    QStringLiteral("Next question and multiple choice answers"));
    m_cmdPrev->setGeometry(16, 482, 100, 38);
    m_cmdReturn->setGeometry(124, 482, 124, 38);
    m_cmdHints->setGeometry(272, 482, 80, 38);
    m_cmdCheckAns->setGeometry(360, 482, 80, 38);
    m_cmdResult->setGeometry(448, 482, 80, 38);
    m_cmdExit->setGeometry(552, 482, 96, 38);
    m_cmdNext->setGeometry(656, 482, 128, 38);
    m_wordHelp = new WordHelp(m_context, this);
    m_cmdWords = m_wordHelp->makeWordsButton(this, QStringLiteral("The meanings of the marked words on this page"));
    m_cmdWords->setGeometry(688, 90, 96, 32);

    connect(m_cmdNext, &QPushButton::clicked, this, &FrmPracQuest::ClickCmdNext);
    connect(m_cmdPrev, &QPushButton::clicked, this, &FrmPracQuest::CmdPrev_Click);
    connect(m_cmdTopic1, &QPushButton::clicked, this, [this] { CmdTopic_Click(0); });
    connect(m_cmdTopic2, &QPushButton::clicked, this, [this] { CmdTopic_Click(m_context.tables.PartStart2); });
    connect(m_cmdTopic3, &QPushButton::clicked, this, [this] { CmdTopic_Click(m_context.tables.PartStart3); });
    connect(m_cmdNonTest, &QPushButton::clicked, this, &FrmPracQuest::CmdNonTest_Click);
    connect(m_cmdValues, &QPushButton::clicked, this, &FrmPracQuest::CmdValues_Click);
    connect(m_cmdResult, &QPushButton::clicked, this, &FrmPracQuest::CmdResult_Click);
    connect(m_cmdCheckAns, &QPushButton::clicked, this, &FrmPracQuest::CmdCheckAns_Click);
    connect(m_cmdHints, &QPushButton::clicked, this, &FrmPracQuest::ClickHints);
    connect(m_lblQuest, &ClickableLabel::clicked, this, &FrmPracQuest::LblQuest_Click);
    connect(m_cmdReturn, &QPushButton::clicked, this, &FrmPracQuest::CmdReturn_Click);
    connect(m_cmdExit, &QPushButton::clicked, this, &FrmPracQuest::CmdExit_Click);

    // Keyboard order: the options and the answer check first, then moving about.
    QList<QWidget*> order{m_label4, m_option1[0], m_option1[1], m_option1[2], m_cmdCheckAns, m_cmdNext, m_cmdPrev,
                          m_cmdHints, m_cmdResult, m_cmdWords, m_cmdSnd[0], m_cmdSnd[1], m_cmdSnd[2], m_cmdSnd[3],
                          m_lblQuest, m_cmdTopic1, m_cmdTopic2, m_cmdTopic3, m_cmdNonTest, m_cmdValues, m_cmdReturn, m_cmdExit};
    for (qsizetype i = 1; i < order.size(); ++i)
        setTabOrder(order.at(i - 1), order.at(i));
}

// The controls that follow the window when it is resized, and how: left, top, width,
// height (0 fixed, 1 by the full change, 2 in proportion, 3 by half the change).
void FrmPracQuest::registerLayout()
{
    Layout& layout = *m_layout;
    layout.Init(this);
    layout.Add(m_lblHeader, 3, 0, 0, 0, false);
    layout.Add(m_lblSubHeader, 3, 0, 0, 0, false);
    layout.Add(m_lblQuest, 2, 2, 2, 2, false);
    layout.Add(m_lblListPlace, 2, 2, 2, 2, false);
    layout.Add(m_questionArea, 2, 2, 2, 2, false);
    for (AnswerOption* option : m_option1)
        layout.Add(option, 2, 2, 2, 2, false);
    for (QToolButton* button : m_cmdSnd)
        layout.Add(button, 2, 2, 0, 0, false);
    layout.Add(m_cmdPrev, 0, 1, 0, 0, false);
    layout.Add(m_cmdNext, 1, 1, 0, 0, false);
    layout.Add(m_shape3, 0, 1, 0, 0, false);
    layout.Add(m_cmdReturn, 0, 1, 0, 0, false);
    layout.Add(m_cmdExit, 1, 1, 0, 0, false);
    layout.Add(m_cmdHints, 3, 1, 0, 0, false);
    layout.Add(m_cmdCheckAns, 3, 1, 0, 0, false);
    layout.Add(m_cmdResult, 3, 1, 0, 0, false);
    layout.Add(m_cmdWords, 2, 2, 0, 0, false);
}

void FrmPracQuest::set_index(std::int16_t number)
{
    m_curIndex = number - 1;
    m_shownIndex = -1;
}

void FrmPracQuest::setStudyList(StudyMode mode, const QList<int>& questionIndexes)
{
    m_studyMode = mode;
    m_studyList = questionIndexes;
    m_studyPos = 0;
    m_curIndex = m_studyList.isEmpty() ? 0 : m_studyList.first();
    m_shownIndex = -1;
    // Each opening of a mode starts afresh, as a first showing of the practice does.
    clearPracticeAnswers(m_studyAnswers, m_context.tables);
    showStudyMode();
}

void FrmPracQuest::clearStudyList()
{
    m_studyMode.reset();
    m_studyList.clear();
    m_studyPos = 0;
    showStudyMode();
}

void FrmPracQuest::showStudyMode()
{
    const bool inMode = m_studyMode.has_value();
    const QString title = inMode ? studyModeTitle(*m_studyMode) : PracticeTitle;
    setWindowTitle(QStringLiteral("TarVELO(TM) - ") + title);
    m_lblHeader->setText(title);
    // The topics, the jump and the result work on the ranges; a list has none of them.
    for (QWidget* control : std::initializer_list<QWidget*>{m_cmdTopic1, m_cmdTopic2, m_cmdTopic3, m_cmdNonTest,
                                                            m_cmdResult, m_lblQuest})
        control->setVisible(!inMode);
    m_cmdValues->setVisible(!inMode && m_context.tables.hasPart5());
    m_lblListPlace->setVisible(inMode);
    m_lblStudyNote->setVisible(inMode);
    if (inMode)
        m_lblStudyNote->setText(studyNote(*m_studyMode));
}

QVector<PracticeAnswer>& FrmPracQuest::answers()
{
    return m_studyMode ? m_studyAnswers : m_context.state.PracticeAnswers;
}

void FrmPracQuest::set_flag(std::int16_t flag)
{
    m_mode = flag;
}

std::int16_t FrmPracQuest::Get_index() const
{
    return std::int16_t(m_curIndex);
}

std::int16_t FrmPracQuest::get_mode() const
{
    return std::int16_t(m_mode);
}

int FrmPracQuest::lastIndex() const
{
    return practiceLastIndex(m_context.tables, m_mode);
}

bool FrmPracQuest::audioButtonsHidden() const
{
    return m_context.settings.audio == QLatin1String("false");
}

void FrmPracQuest::load()
{
    if (m_loaded)
        return;
    m_loaded = true;
    if (audioButtonsHidden()) {
        for (QToolButton* button : m_cmdSnd)
            button->hide();
    }
    registerLayout();
    growPracticeAnswers(m_context.state.PracticeAnswers, m_context.tables);
    if (!m_studyMode && m_curIndex >= 0 && m_curIndex < m_context.state.PracticeAnswers.size())
        m_context.state.PracticeAnswers[m_curIndex].Part = GetPartNo(m_context.tables, m_curIndex);
}

void FrmPracQuest::applySizeRule()
{
    const QSize screen = m_context.services.screen->screenSize();
    const QSize wanted = twipsToPixels(practiceWindowSizeTwips(screen * 15));
    m_applyingSize = true;
    resize(wanted);
    m_applyingSize = false;
    for (QFrame* shape : {m_shape1, m_shape2, m_shape3})
        shape->resize(screen.width(), shape->height());
    if (!isVisible())
        move(widgets::centredPosition(wanted, screen));
}

void FrmPracQuest::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window keeps the size its screen calls for; minimised and maximised windows
    // are left as the user made them.
    if (m_loaded && !m_applyingSize && windowState() == Qt::WindowNoState && isVisible()) {
        const QSize screen = m_context.services.screen->screenSize();
        if (size() != twipsToPixels(practiceWindowSizeTwips(screen * 15))) {
            applySizeRule();
            return;
        }
    }
    for (QFrame* shape : {m_shape1, m_shape2, m_shape3})
        shape->resize(std::max(width(), m_context.services.screen->screenSize().width()), shape->height());
}

template <typename Show>
void FrmPracQuest::runModal(Show&& show)
{
    ++m_modalDepth;
    struct Leave {
        int& depth;
        ~Leave() { --depth; }
    } leave{m_modalDepth};
    show();
    // The keys belong here again once the modal window has gone; a window manager gives
    // the focus back by itself, a bare X display does not.
    if (m_modalDepth == 1 && isVisible())
        activateWindow();
}

MsgAnswer FrmPracQuest::askModal(const MessageBoxRequest& request)
{
    MsgAnswer answer = MsgAnswer::Cancel;
    runModal([&] { answer = m_context.services.messageBoxes->ask(request); });
    return answer;
}

bool FrmPracQuest::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate && m_loaded && m_modalDepth == 0)
        refresh();
    return QWidget::event(event);
}

void FrmPracQuest::mouseMoveEvent(QMouseEvent* event)
{
    // Over the window's background the question label loses its highlight.
    m_lblQuest->setHot(false);
    QWidget::mouseMoveEvent(event);
}

void FrmPracQuest::refresh()
{
    if (m_studyMode && !m_studyList.isEmpty()) {
        m_studyPos = std::clamp(m_studyPos, 0, int(m_studyList.size()) - 1);
        m_curIndex = m_studyList.at(m_studyPos);
    }
    // The index only leaves the table through a caller's mistake; never read past it.
    const int last = std::max(0, m_context.tables.lastQuestionIndex());
    m_curIndex = std::clamp(m_curIndex, 0, last);
    ShowQuestion();
    RestoreAnswer();
    LoadHintPos();
}

void FrmPracQuest::ShowQuestion()
{
    const QuestionRecord& question = m_context.tables.Questions.at(m_curIndex);
    // The time to answer runs from a question's showing; coming back to the window
    // from another one is no new showing.
    if (m_shownIndex != m_curIndex) {
        m_shownIndex = m_curIndex;
        m_shownAt = m_context.services.clock->now();
        m_showingKept = false;
    }
    if (m_studyMode) {
        const QString place = QStringLiteral("Question %1 of %2").arg(m_studyPos + 1).arg(m_studyList.size());
        m_lblListPlace->setText(place);
        m_lblListPlace->setAccessibleName(studyModeTitle(*m_studyMode) + QStringLiteral(": ") + place.toLower());
    }
    const QString caption = QStringLiteral("Question ") + QString::number(m_curIndex + 1);
    m_lblQuest->setText(caption);
    m_lblQuest->setAccessibleName(caption + QStringLiteral(", jump to another question"));
    m_questionArea->setText(question.Question);
    m_lblSubHeader->setText(question.PartTitle);
    m_option1[0]->setText(asButtonText(question.Answer1));
    m_option1[0]->setAccessibleName(question.Answer1);
    m_option1[1]->setText(asButtonText(question.Answer2));
    m_option1[1]->setAccessibleName(question.Answer2);
    if (question.hasThirdOption()) {
        m_option1[2]->setVisible(true);
        if (!audioButtonsHidden())
            m_cmdSnd[3]->setVisible(true);
        m_option1[2]->setText(asButtonText(question.Answer3));
        m_option1[2]->setAccessibleName(question.Answer3);
    } else {
        m_option1[2]->setVisible(false);
        m_cmdSnd[3]->setVisible(false);
    }
    m_wordHelp->mark(m_label4, question.Question);
    for (AnswerOption* option : m_option1)
        m_wordHelp->markOption(option);
}

void FrmPracQuest::RestoreAnswer()
{
    auto& answers = this->answers();
    if (m_curIndex >= answers.size())
        growPracticeAnswers(answers, m_context.tables);
    const int chosen = answers.at(m_curIndex).Chosen;
    if (chosen >= 0 && chosen <= 2) {
        AnswerOption* option = m_option1[std::size_t(chosen)];
        // A changed selection counts like the user's pick, through the group's signal.
        if (!option->isChecked())
            option->setChecked(true);
    }
    refreshPracticeEntry(answers, m_context.tables, m_curIndex);
}

void FrmPracQuest::LoadHintPos()
{
    const auto& index = m_context.tables.BookletIndex;
    if (m_curIndex < 0 || m_curIndex >= index.size()) {
        m_hint = HintPosition{};
        return;
    }
    const BookletIndexRecord& entry = index.at(m_curIndex);
    m_hint = HintPosition{entry.Page, entry.HintPos1, entry.HintPos2, entry.HintPos3, entry.HintPos4};
}

void FrmPracQuest::optionChosen(int option)
{
    recordPracticeChoice(answers(), m_context.tables, m_curIndex, option);
    // Arrow keys walk through the options; sending the focus on would stop the walk at
    // the second option.
    if (!m_optionKeys->isSteppingWithArrows())
        m_cmdNext->setFocus();
}

void FrmPracQuest::ClickCmdNext()
{
    runTrapped(m_context.services, QStringLiteral("CmdNext"), [this] { nextHandling(); });
}

void FrmPracQuest::nextHandling()
{
    if (m_studyMode) {
        if (m_studyPos < m_studyList.size() - 1) {
            ++m_studyPos;
            refresh();
        } else {
            finishStudyList();
        }
        return;
    }
    const int last = lastIndex();
    if (m_curIndex < last) {
        ++m_curIndex;
    } else {
        const MsgAnswer answer = askModal(
            {joinLines({QStringLiteral("You have finish practice question. "),
                        QStringLiteral("Do you want to see the results and start again?"),
                        QStringLiteral("Click YES to see result and NO to continue with the practice question.")}),
             QStringLiteral("Finish - Goto Result!"), MsgButtons::YesNo, MsgIcon::Exclamation, MsgAnswer::No});
        if (answer == MsgAnswer::Yes) {
            showResult();
            m_curIndex = practiceFirstIndex(m_context.tables, m_mode);
        } else {
            m_curIndex = last;
        }
    }
    refresh();
}

void FrmPracQuest::finishStudyList()
{
    const QString title = studyModeTitle(*m_studyMode);
    askModal({QStringLiteral("That was the last question of %1.").arg(title), QStringLiteral("Information - ") + title,
              MsgButtons::Ok, MsgIcon::Information, std::nullopt});
    CmdReturn_Click();
}

void FrmPracQuest::showResult()
{
    runModal([this] {
        FrmPracResult result(m_context, *this);
        result.exec();
    });
}

void FrmPracQuest::CmdPrev_Click()
{
    if (m_studyMode) {
        m_studyPos = std::max(0, m_studyPos - 1);
        refresh();
        return;
    }
    m_curIndex -= 1;
    if (m_curIndex < 1)
        m_curIndex = 0;
    // The values questions are a range of their own: going back stops at the first.
    if (m_mode == ValuesPracticeMode)
        m_curIndex = std::max(m_curIndex, practiceFirstIndex(m_context.tables, m_mode));
    refresh();
}

void FrmPracQuest::CmdTopic_Click(int firstIndex)
{
    m_mode = 0;
    m_curIndex = firstIndex - 1;
    ClickCmdNext();
}

void FrmPracQuest::CmdValues_Click()
{
    m_mode = ValuesPracticeMode;
    m_curIndex = practiceFirstIndex(m_context.tables, m_mode) - 1;
    ClickCmdNext();
}

void FrmPracQuest::CmdNonTest_Click()
{
    if (m_mode == ValuesPracticeMode) {
        m_mode = NonTestablePracticeMode;
        m_curIndex = m_context.tables.lastTestableIndex();
        ClickCmdNext();
        return;
    }
    if (m_mode != 0) {
        m_curIndex = m_context.tables.lastTestableIndex();
        ClickCmdNext();
        return;
    }
    const MsgAnswer answer = askModal(
        {joinLines({QStringLiteral("You have finished the practice questions for testable section. "),
                    QStringLiteral("1) Click YES to see the results and start again."),
                    QStringLiteral("2) Click NO to continue with Non-testable section."),
                    QStringLiteral("3) Click CANCEL to remain at this question.")}),
         QStringLiteral("Finished - Goto Result!"), MsgButtons::YesNoCancel, MsgIcon::Exclamation, MsgAnswer::No});
    if (answer == MsgAnswer::Yes) {
        showResult();
        m_curIndex = 0;
        refresh();
    } else if (answer == MsgAnswer::No) {
        m_curIndex = m_context.tables.lastTestableIndex();
        m_mode = 1;
        ClickCmdNext();
    } else {
        m_mode = 0;
    }
}

void FrmPracQuest::CmdResult_Click()
{
    m_curIndex = lastIndex();
    ClickCmdNext();
}

void FrmPracQuest::CmdCheckAns_Click()
{
    bool right = false;
    const bool checked = runTrapped(m_context.services, QStringLiteral("CmdCheckAns"), [this, &right] {
        const QuestionRecord& question = m_context.tables.Questions.at(m_curIndex);
        const PracticeAnswer& entry = answers().at(m_curIndex);
        right = entry.Correct == 1;
        // The answer is kept once the feedback has heard whether it was a guess.
        std::function<void(bool)> keep;
        const HistoryRecorder* recorder = m_context.historyRecorder();
        // Only the first check of a showing says what the learner knew: another try after
        // a wrong answer has fewer options left (none on a true/false question).
        if (recorder && recorder->isRecording() && !m_showingKept &&
            PracticeHistory::canKeep(m_context.tables, m_curIndex, entry.Chosen)) {
            m_showingKept = true;
            const QString mode = m_studyMode ? PracticeHistory::ReviewMode : PracticeHistory::PracticeMode;
            keep = [this, index = m_curIndex, chosen = int(entry.Chosen), right, mode, shownAt = m_shownAt,
                    answeredAt = m_context.services.clock->now()](bool guessed) {
                keepAnswer(PracticeHistory::answer(m_context.tables, index, chosen, right, guessed, shownAt, answeredAt,
                                                   mode));
            };
        }
        const QString sound = HomeFolder(m_context.settings.home_path).answerSound(right);
        runModal([&] { LoadAns(m_context, this, right, sound, question.Explanation, question.PageNo, m_curIndex, keep); });
    });
    // A right answer moves on by itself; a wrong one stays for another try.
    if (checked && right)
        ClickCmdNext();
    else
        refresh();
}

void FrmPracQuest::keepAnswer(const AnswerRecord& answer)
{
    if (HistoryRecorder* recorder = m_context.historyRecorder())
        recorder->record(answer);
}

void FrmPracQuest::CmdSnd_Click(int which)
{
    const QuestionRecord& question = m_context.tables.Questions.at(m_curIndex);
    const QString texts[] = {question.Question, question.Answer1, question.Answer2, question.Answer3};
    // Without the list of sound files (audio is not exactly "true") the voice reads the text.
    const bool indexed = m_context.tables.hasAudioRow(m_curIndex);
    QString wave;
    if (indexed) {
        const AudioIndexRecord& entry = m_context.tables.AudioIndex.at(m_curIndex);
        const QString names[] = {entry.QuestionWav, entry.Answer1Wav, entry.Answer2Wav, entry.Answer3Wav};
        wave = HomeFolder(m_context.settings.home_path).wave(names[which]);
    }
    readAloud(m_context.services, m_context.settings, indexed, wave, texts[which]);
}

void FrmPracQuest::ClickHints()
{
    m_context.windows.showBookletHint(this, m_hint);
}

void FrmPracQuest::LblQuest_Click()
{
    m_lblQuest->setHot(false);
    runModal([this] {
        frmGoto jump(m_context, *this);
        jump.exec();
    });
    refresh();
}

void FrmPracQuest::CmdReturn_Click()
{
    hide();
    m_context.windows.showMainMenu();
}

void FrmPracQuest::CmdExit_Click()
{
    const MsgAnswer answer = askModal({QStringLiteral("Are sure you want to Exit NOW?"),
                                                                   QStringLiteral("Exit"), MsgButtons::YesNo,
                                                                   MsgIcon::Question, std::nullopt});
    if (answer == MsgAnswer::Yes)
        m_context.services.programEnd->endNow(0);
}

void FrmPracQuest::closeEvent(QCloseEvent* event)
{
    hide();
    m_context.windows.showMainMenu();
    event->accept();
}
