/*
 * Builds and runs the program's selection menu: the constructor lays out the fixed buttons in a
 * scrolling panel, and addRulesTestButtons adds one sample-test button per rule set in the home's
 * rules file, chaining Tab order through them. The rules file is read only once, either in the
 * constructor or, if the home path is not yet known, in load. load then adds the word-list button
 * when a glossary exists, grows the window to fit the screen and shows it. Each click checks that
 * questions are loaded or asks for confirmation before handing off to m_context.windows, and the
 * study modes first read the history on a worker thread.
 */
#include "frmMain.h"

#include "core/AppInfo.h"
#include "core/ErrorTrap.h"
#include "history/HistoryRecorder.h"
#include "history/HistoryStore.h"
#include "history/StudyLists.h"
#include "sampletest/TestRulesFile.h"
#include "session/WindowAccessibility.h"
#include "widgets/CentreOnScreen.h"
#include "widgets/NamedButton.h"
#include "words/WordListWindow.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QLocale>
#include <QtConcurrent/QtConcurrentRun>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTimeZone>
#include <QVBoxLayout>

namespace {

// A title bar and a desktop panel take about this much of the screen's height.
constexpr int ScreenReserveForFrames = 70;

// The menu's caption for a rule set: an "&" of the name shown as itself, and the access
// key on the first letter no other button takes, preferring the start of a word.
QString captionWithFreeKey(const QString& name, QString& usedKeys)
{
    // The first pass looks only at letters that start a word and the second looks at any letter;
    // the inner loop stops at the first hit. For example, with "R" already used, "Rules & Tests"
    // skips R and takes the T at index 8, because the character before it is a space.
    int keyAt = -1;
    for (bool wordStartsOnly : {true, false}) {
        for (int i = 0; i < name.size() && keyAt < 0; ++i) {
            const QChar c = name.at(i);
            const bool wordStart = i == 0 || !name.at(i - 1).isLetterOrNumber();
            // Only ASCII letters and digits can be keys, and usedKeys holds capitals, so "t" and
            // "T" count as the same key.
            if (c.isLetterOrNumber() && c.unicode() < 128 && (wordStart || !wordStartsOnly) &&
                !usedKeys.contains(c.toUpper()))
                keyAt = i;
        }
        // If neither pass finds a free letter, keyAt stays -1: the caption gets no access key and
        // usedKeys is left unchanged.
        if (keyAt >= 0)
            break;
    }
    // Each literal "&" is doubled so Qt shows it rather than taking it as a key marker; the key's
    // "&" is placed before the chosen letter. The example above gives "Rules && &Tests".
    QString caption;
    for (int i = 0; i < name.size(); ++i) {
        if (i == keyAt)
            caption += QLatin1Char('&');
        caption += name.at(i) == QLatin1Char('&') ? QStringLiteral("&&") : QString(name.at(i));
    }
    // Records the new key so the next rule set's button cannot take it too.
    if (keyAt >= 0)
        usedKeys += name.at(keyAt).toUpper();
    return caption;
}

// The access keys the menu's buttons already take, in capitals.
QString accessKeysOf(const QList<QPushButton*>& buttons)
{
    // Scans each caption for "&x" pairs, so "E&xit" gives X and "My Pro&gress" gives G. A doubled
    // "&&" is a literal ampersand and is skipped, and a "&" at the very end has no letter after it
    // and is ignored.
    QString keys;
    for (const QPushButton* button : buttons) {
        const QString text = button->text();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text.at(i) != QLatin1Char('&'))
                continue;
            if (text.at(i + 1) != QLatin1Char('&'))
                keys += text.at(i + 1).toUpper();
            // Steps past the character after the "&" so the second half of "&&" is not read as a
            // new marker.
            ++i;
        }
    }
    return keys;
}

// Makes a named, empty frame that is used only as spacing, a panel or a rule line.
QFrame* decoration(const QString& name, QFrame::Shape shape, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(name);
    frame->setFrameShape(shape);
    return frame;
}

} // namespace

// Builds the whole widget tree. m_menuButtons must be set before addRulesTestButtons runs, because
// that method inserts into it and reads its spacing.
frmMain::frmMain(const AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("TarVELO (TM) - Selection Menu"));
    windowaccessibility::exposeWindowsAsWindows();
    auto* shape1 = decoration(QStringLiteral("Shape1"), QFrame::NoFrame, this);
    shape1->setFixedHeight(14);
    auto* shape2 = decoration(QStringLiteral("Shape2"), QFrame::NoFrame, this);
    shape2->setFixedHeight(5);

    auto* label3 = new QLabel(QStringLiteral("Main Selection Menu"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    QFont heading(QStringLiteral("Arial Black"));
    heading.setPointSize(20);
    heading.setWeight(QFont::Black);
    label3->setFont(heading);
    label3->setAlignment(Qt::AlignCenter);

    auto* label1 = new QLabel(QStringLiteral("Select an option below to start sample test or practice question based on "
                                             "the official citizenship test study booklet "),
                              this);
    label1->setObjectName(QStringLiteral("Label1"));
    QFont intro(QStringLiteral("Arial Black"));
    intro.setPointSize(11);
    intro.setWeight(QFont::Black);
    label1->setFont(intro);
    label1->setWordWrap(true);
    label1->setAlignment(Qt::AlignCenter);

    // shape3 is the button panel; it goes inside menuScroll further down, so its buttons can
    // scroll.
    auto* shape3 = decoration(QStringLiteral("Shape3"), QFrame::StyledPanel, this);
    auto* buttons = new QVBoxLayout(shape3);
    // Compact enough that every button fits a 1024x768 screen with a title bar and a panel.
    buttons->setContentsMargins(28, 16, 28, 16);
    buttons->setSpacing(8);

    m_cmdPractice =
        widgets::makeButton(this, QStringLiteral("CmdPractice"), QStringLiteral("&Practice Questions (Testable)"),
                            QStringLiteral("Testable Practice Questions - ALT+P"), widgets::AutoDefault::On);
    m_cmdNonPrac =
        widgets::makeButton(this, QStringLiteral("CmdNonPrac"), QStringLiteral("Practices Question (&Non-testable)"),
                            QStringLiteral("Non testable questions - Alt+N"), widgets::AutoDefault::On);
    // The tip says plainly, on a line of its own, that these are the rules of 2009.
    m_cmdSample = widgets::makeButton(this, QStringLiteral("CmdSample"), QStringLiteral("&Sample  Test"),
                                      QStringLiteral("Simulated SAMPLE test - 20 random questions - ALT+S") + u'\n' +
                                          rules2009Line(),
                                      widgets::AutoDefault::On);
    m_cmdMistakes = widgets::makeButton(this, QStringLiteral("CmdMistakes"), QStringLiteral("&My Mistakes"),
                                        QStringLiteral("Practise the questions you last answered wrongly - ALT+M"),
                                        widgets::AutoDefault::On);
    m_cmdReview = widgets::makeButton(this, QStringLiteral("CmdReview"), QStringLiteral("Today's &Review"),
                                      QStringLiteral("Practise the questions due for review today, with a few new "
                                                     "ones - ALT+R"),
                                      widgets::AutoDefault::On);
    m_cmdHelp = widgets::makeButton(this, QStringLiteral("cmdHelp"), QStringLiteral("&Help"),
                                    QStringLiteral("Help Display (ALT+H)"), widgets::AutoDefault::On);
    m_cmdAbout = widgets::makeButton(this, QStringLiteral("CmdAbout"), QStringLiteral("&About"),
                                     QStringLiteral("About this program - Please check ") + AppInfo::MakerWebAddress,
                                     widgets::AutoDefault::On);
    m_cmdExit = widgets::makeButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"),
                                    QStringLiteral("Exit program - ALT+X"), widgets::AutoDefault::On);
    // Has an empty tip and is hidden, but it stays in the layout, so chainTabOrder sees it as a
    // button too.
    m_command2 = widgets::makeButton(this, QStringLiteral("Command2"), QStringLiteral("Test PDF"), QString(),
                                     widgets::AutoDefault::On);
    m_command2->setToolTip(QString());
    m_command2->hide(); // a tester's shortcut to the booklet viewer, never shown to users
    m_cmdProgress = widgets::makeButton(this, QStringLiteral("cmdProgress"), QStringLiteral("My Pro&gress"),
                                        QStringLiteral("Your answers so far, and your chance of passing - ALT+G"),
                                        widgets::AutoDefault::On);
    m_cmdSettings = widgets::makeButton(this, QStringLiteral("cmdSettings"), QStringLiteral("S&ettings"),
                                        QStringLiteral("Text size, high contrast and the reading voice - ALT+E"),
                                        widgets::AutoDefault::On);

    // Study and test buttons come first, then a rule line, then Settings, Help, About and Exit.
    // Rule-set buttons are later inserted after the sample test, and the word-list button after
    // Help.
    for (QPushButton* button : {m_cmdPractice, m_cmdNonPrac, m_cmdSample, m_cmdMistakes, m_cmdReview, m_cmdProgress})
        buttons->addWidget(button);
    auto* line1 = decoration(QStringLiteral("Line1"), QFrame::HLine, shape3);
    buttons->addWidget(line1);
    for (QPushButton* button : {m_cmdSettings, m_cmdHelp, m_cmdAbout, m_cmdExit, m_command2})
        buttons->addWidget(button);
    m_menuButtons = buttons;
    // Made now but not placed in the layout; load inserts it only when the glossary has entries.
    m_cmdWordList = WordListWindow::makeMenuButton(m_context, this);
    // Does nothing here if the settings have no home path yet; load calls it again.
    addRulesTestButtons();

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 16);
    page->setSpacing(0);
    page->addWidget(shape1);
    page->addWidget(shape2);
    // Kept in members so load can shrink them when the word-list button makes the menu taller.
    m_topSpace = new QSpacerItem(0, 22, QSizePolicy::Minimum, QSizePolicy::Fixed);
    page->addSpacerItem(m_topSpace);
    page->addWidget(label3);
    page->addSpacing(8);
    auto* introRow = new QHBoxLayout;
    introRow->setContentsMargins(40, 0, 40, 0);
    introRow->addWidget(label1);
    page->addLayout(introRow);
    m_introSpace = new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Fixed);
    page->addSpacerItem(m_introSpace);
    // With large text the buttons may need more room than the screen has: they scroll.
    auto* menuScroll = new QScrollArea(this);
    menuScroll->setObjectName(QStringLiteral("menuScroll"));
    menuScroll->setFrameShape(QFrame::NoFrame);
    menuScroll->setWidgetResizable(true);
    menuScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    menuScroll->setWidget(shape3);
    menuScroll->setMinimumHeight(120);
    // The stretches on each side give the scroll area three fifths of the row's width, and the
    // stretch factor 1 on the row gives it all spare height.
    auto* buttonRow = new QHBoxLayout;
    buttonRow->addStretch(1);
    buttonRow->addWidget(menuScroll, 3);
    buttonRow->addStretch(1);
    page->addLayout(buttonRow, 1);

    connect(m_cmdPractice, &QPushButton::clicked, this, &frmMain::CmdPractice_Click);
    connect(m_cmdNonPrac, &QPushButton::clicked, this, &frmMain::CmdNonPrac_Click);
    connect(m_cmdSample, &QPushButton::clicked, this, &frmMain::CmdSample_Click);
    connect(m_cmdMistakes, &QPushButton::clicked, this, [this] { studyMode_Click(StudyMode::Mistakes); });
    connect(m_cmdReview, &QPushButton::clicked, this, [this] { studyMode_Click(StudyMode::TodaysReview); });
    connect(m_cmdHelp, &QPushButton::clicked, this, &frmMain::cmdHelp_Click);
    connect(m_cmdAbout, &QPushButton::clicked, this, &frmMain::CmdAbout_Click);
    // Exit goes through close(), so it gets the same confirmation in closeEvent as the window's
    // close box.
    connect(m_cmdExit, &QPushButton::clicked, this, &QWidget::close);
    connect(m_command2, &QPushButton::clicked, this, &frmMain::Command2_Click);
    connect(m_cmdProgress, &QPushButton::clicked, this, &frmMain::cmdProgress_Click);
    connect(m_cmdSettings, &QPushButton::clicked, this, [this] { m_context.windows.showSettings(this); });

    // Starting size; load may make it taller to fit the buttons.
    resize(640, 560);
    setMinimumSize(520, 500);
}

void frmMain::addRulesTestButtons()
{
    // Read once, when the menu is made or, since the program makes its menu before it
    // reads the settings, when it is first shown: a rules file changed later takes effect
    // at the next start, so the menu never offers a rule set it cannot run.
    if (m_rulesTestButtonsMade || m_context.settings.home_path.isEmpty())
        return;
    m_rulesTestButtonsMade = true;
    m_ruleSets = TestRulesFile::read(m_context.settings.home_path).ruleSets;
    // today is read once so every tip in this pass is judged against the same day.
    const QDate today = m_context.services.clock->today();
    // The day a later rule set of the home took over from `rules` in the real test, so a
    // tip never calls older rules today's.
    const auto replacedOn = [this](const TestRules& rules, const QDate& today) {
        QDate until;
        for (const TestRules& other : m_ruleSets) {
            if (rules.inForceFrom.isValid() && other.inForceFrom > rules.inForceFrom && other.inForceFrom <= today &&
                (!until.isValid() || other.inForceFrom < until))
                until = other.inForceFrom;
        }
        return until;
    };
    // Taken from every push button that is already a child, so rule-set keys never collide with
    // the menu's own keys.
    QString usedKeys = accessKeysOf(findChildren<QPushButton*>());
    // Beyond a few rule sets the buttons stand in a list of their own that scrolls, so
    // Help, About and Exit stay on a small screen whatever the home's rules file holds.
    QVBoxLayout* rulesList = nullptr;
    // MaxRulesButtonsInPanel is 1, so two or more rule sets always go into their own scroll area,
    // and a single one sits directly in the panel.
    if (m_ruleSets.size() > MaxRulesButtonsInPanel) {
        auto* area = new QScrollArea(this);
        area->setObjectName(QStringLiteral("RulesTestList"));
        area->setAccessibleName(QStringLiteral("Sample tests under other rules"));
        area->setFrameShape(QFrame::NoFrame);
        area->setWidgetResizable(true);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        auto* list = new QWidget(area);
        list->setObjectName(QStringLiteral("RulesTestListItems"));
        rulesList = new QVBoxLayout(list);
        rulesList->setContentsMargins(0, 0, 0, 0);
        rulesList->setSpacing(m_menuButtons->spacing());
        area->setWidget(list);
        // The list goes right after the sample-test button, so the rule-set tests sit next to it.
        m_menuButtons->insertWidget(m_menuButtons->indexOf(m_cmdSample) + 1, area);
        m_rulesList = area;
    }
    for (int i = 0; i < m_ruleSets.size(); ++i) {
        const TestRules& rules = m_ruleSets.at(i);
        // A long name is cut on the button; the tip and the accessible name hold it whole.
        const QString caption = captionWithFreeKey(rules.shortName(MaxRulesCaptionChars), usedKeys);
        // The pattern skips a doubled "&" and finds the key marker. For "&Sample  Test" it matches
        // at 0, and the tip then names the character after it, in capitals.
        const qsizetype keyAt = caption.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        QString tooltip = QStringLiteral("Simulated SAMPLE test - %1 - %2 random questions")
                              .arg(rules.name)
                              .arg(rules.totalQuestions());
        if (keyAt >= 0)
            tooltip += QStringLiteral(" - ALT+") + caption.at(keyAt + 1).toUpper();
        // The tip gets a second line only when realTestLine returns text for this rule set's
        // dates.
        if (const QString real = realTestLine(rules, today, replacedOn(rules, today)); !real.isEmpty())
            tooltip += u'\n' + real;
        QPushButton* button = widgets::makeButton(this, QStringLiteral("CmdRulesTest_%1").arg(rules.key), caption, tooltip,
                                                   widgets::AutoDefault::On);
        button->setAccessibleName(rules.name);
        // The handler captures the index, not a reference; m_ruleSets is filled only once, so the
        // index still points to the same set when the button is clicked.
        connect(button, &QPushButton::clicked, this, [this, i] { rulesTest_Click(m_ruleSets.at(i)); });
        // Below the sample test, and next after it for Tab.
        if (rulesList) {
            rulesList->addWidget(button);
        } else {
            // Each button goes after the previous rule-set button (the first after the sample
            // test), which keeps the file's order in the layout.
            QWidget* before = m_rulesTestButtons.isEmpty() ? static_cast<QWidget*>(m_cmdSample) : m_rulesTestButtons.last();
            m_menuButtons->insertWidget(m_menuButtons->indexOf(before) + 1, button);
        }
        m_rulesTestButtons.append(button);
    }
    if (m_rulesList && !m_rulesTestButtons.isEmpty()) {
        // Room for one button; the others scroll into view, with Tab as well as the mouse.
        const int row = m_rulesTestButtons.first()->sizeHint().height() + m_menuButtons->spacing();
        m_rulesList->setFixedHeight(MaxRulesButtonsInPanel * row - m_menuButtons->spacing());
    }
    // Runs after every insertion, because Qt's default Tab order follows creation order, not
    // layout order.
    chainTabOrder();
}

void frmMain::chainTabOrder()
{
    // before holds the last button chained so far; each new button is set to follow it.
    QWidget* before = nullptr;
    const auto chain = [&before](QWidget* button) {
        if (before)
            QWidget::setTabOrder(before, button);
        before = button;
    };
    // Walks the panel in layout order; spacers, the rule line and other non-button items are
    // skipped.
    for (int i = 0; i < m_menuButtons->count(); ++i) {
        QWidget* item = m_menuButtons->itemAt(i)->widget();
        // The scroll area is replaced in the chain by the buttons it holds, so Tab passes through
        // them in place.
        if (item && item == m_rulesList) {
            for (QPushButton* button : m_rulesTestButtons)
                chain(button);
        } else if (auto* button = qobject_cast<QPushButton*>(item)) {
            chain(button);
        }
    }
}

void frmMain::load()
{
    // Everything is run through runTrapped under the name "Main_load".
    runTrapped(m_context.services, QStringLiteral("Main_load"), [this] {
        // Covers the case where the home path was unknown when the constructor ran.
        addRulesTestButtons();
        // The indexOf check stops the word-list button being inserted twice if load is called
        // again.
        if (!m_context.tables.glossary.isEmpty() && m_menuButtons->indexOf(m_cmdWordList) < 0) {
            m_menuButtons->insertWidget(m_menuButtons->indexOf(m_cmdHelp) + 1, m_cmdWordList);
            // One button more must still fit a 1024x768 screen: the buttons stand closer.
            m_menuButtons->setSpacing(4);
            m_menuButtons->setContentsMargins(28, 8, 28, 8);
            m_topSpace->changeSize(0, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
            m_introSpace->changeSize(0, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
            // The spacers' new sizes take effect only after the layout is invalidated.
            layout()->invalidate();
            m_cmdWordList->show();
            // The word-list button was not in the layout when the Tab chain was last built.
            chainTabOrder();
        }
        // The home's rule sets and the study modes may need more room than the menu was made
        // with. The buttons' scrolling panel offers only part of their height as its own
        // wish, so the menu asks for all of it, as far as a small screen with a title bar
        // and a panel allows; beyond that the panel scrolls.
        int wanted = sizeHint().height();
        if (auto* menuScroll = findChild<QScrollArea*>(QStringLiteral("menuScroll")); menuScroll && menuScroll->widget()) {
            const int whole = menuScroll->widget()->sizeHint().height() + 2 * menuScroll->frameWidth();
            wanted += std::max(0, whole - menuScroll->sizeHint().height());
        }
        // With a screen 768 pixels high, 698 are left; the example's 960 becomes min(960, max(698,
        // 500)) = 698, and the panel scrolls for the rest.
        const int screenRoom = m_context.services.screen->screenSize().height() - ScreenReserveForFrames;
        // The minimum size hint wins over a very small screen, so the window never asks for less
        // than its layout needs.
        wanted = std::min(wanted, std::max(screenRoom, minimumSizeHint().height()));
        // The window only ever grows here; a user's larger height is kept.
        if (height() < wanted)
            resize(width(), wanted);
        widgets::centreOnScreen(*this, m_context.services.screen.get());
        show();
        raise();
        activateWindow();
        // Focus goes to the first button, so Enter or Space starts practice at once.
        m_cmdPractice->setFocus();
    });
}

void frmMain::closeEvent(QCloseEvent* event)
{
    // Every close goes through this question, including the one from the Exit button.
    const MsgAnswer answer = m_context.services.messageBoxes->ask(
        {QStringLiteral("Are sure you want to Exit NOW?"), QStringLiteral("Exit"), MsgButtons::YesNo,
         MsgIcon::Question, std::nullopt});
    // Ignoring the event keeps the menu open.
    if (answer != MsgAnswer::Yes) {
        event->ignore();
        return;
    }
    event->accept();
    // Ends the whole program with code 0 once the close is accepted.
    m_context.services.programEnd->endNow(0);
}

bool frmMain::questionsLoaded(int first, int last)
{
    // A range is empty when first is past last, for example 0 to −1 when no testable question is
    // loaded.
    if (first <= last)
        return true;
    // Missing banks, or a content password that decrypts nothing, leave the range empty.
    m_context.services.messageBoxes->tell(
        joinLines({QStringLiteral("No practice questions are loaded for this section."),
                   QStringLiteral("The question files testQ1.etf to testQ4.etf were looked for in this folder:"),
                   QDir::toNativeSeparators(m_context.settings.home_path),
                   QStringLiteral("Check that the files are there and that the settings file ctinit.ini names the "
                                  "right folder and content password.")}),
        QStringLiteral("Warning - No questions loaded"), MsgIcon::Exclamation);
    return false;
}

void frmMain::CmdPractice_Click()
{
    // Checks the testable range from index 0 to the last testable question.
    if (!questionsLoaded(0, m_context.tables.lastTestableIndex()))
        return;
    m_context.windows.openPractice(0, 1);
}

void frmMain::CmdNonPrac_Click()
{
    // The range runs from the start of part 4 to partEnd(4) − 1, so partEnd is taken as one past
    // the section's last question.
    if (!questionsLoaded(m_context.tables.PartStart4, m_context.tables.partEnd(4) - 1))
        return;
    m_context.services.messageBoxes->tell(
        joinLines({QStringLiteral("Information - You will not be tested in this section!"),
                   QStringLiteral("This section is purely for education, general knowledge and research purpose about "
                                  "Australia."),
                   QStringLiteral("The information from this section is found in the non-testable parts in the "
                                  "official booklet.")}),
        QStringLiteral("Information - Non testable section"), MsgIcon::Information);
    // Opens only after the information box is closed; this box has no Cancel.
    m_context.windows.openPractice(1, m_context.tables.PartStart4 + 1);
}

void frmMain::CmdSample_Click()
{
    // The answers are cleared before the question is asked, so Cancel also leaves them empty.
    for (int i = 0; i < SessionState::TestLength; ++i)
        m_context.state.TestAnswers[i] = TestAnswer{};
    const QString text = joinLines(
        {QStringLiteral("Information - You cannot exit from this sample demonstration test until all 20 questions have "
                        "completed. "),
         QStringLiteral("The basic rule is for a maximum time of 45 minutes, you need to complete 20 randomly selected "
                        "questions from the mode of practice questions in the testable section. "),
         QStringLiteral("10 mins till the end of the test, a popup message box will prompt you to continue. "),
         QStringLiteral("You are to answer at least 15 out of 20 questions correctly to pass the test."), QString(),
         QStringLiteral("This section had been designed as accordingly with the actual rules to the citizenship test. "),
         QString(),
         QStringLiteral("Disclaimer: These are not the official citizenship test questions, please prepare your "
                        "citizenship test knowledge by reading the official booklet."),
         QString(), rules2009Line()});
    const MsgAnswer answer = m_context.services.messageBoxes->ask(
        {text, QStringLiteral("Information - Please read Sample demonstration test instruction!"),
         MsgButtons::OkCancel, MsgIcon::Information, std::nullopt});
    // Any answer but OK, including closing the box, goes back to the menu.
    if (answer != MsgAnswer::Ok)
        return;
    m_context.windows.openSampleTest();
}

void frmMain::rulesTest_Click(const TestRules& rules)
{
    // Cleared over the fixed TestLength, whatever this rule set's own question count is.
    for (int i = 0; i < SessionState::TestLength; ++i)
        m_context.state.TestAnswers[i] = TestAnswer{};
    QStringList lines = rulesBoxLines(rules);
    // The rule set's own question count goes in the first line, ahead of the lines that
    // rulesBoxLines gives.
    lines.prepend(QStringLiteral("Information - You cannot exit from this sample demonstration test until all %1 "
                                 "questions have completed. ")
                      .arg(rules.totalQuestions()));
    lines << QString()
          << QStringLiteral("Disclaimer: These are not the official citizenship test questions, please prepare your "
                            "citizenship test knowledge by reading the official booklet.");
    const MsgAnswer answer = m_context.services.messageBoxes->ask(
        {joinLines(lines), QStringLiteral("Information - Please read the %1 instruction!").arg(rules.name),
         MsgButtons::OkCancel, MsgIcon::Information, std::nullopt});
    if (answer != MsgAnswer::Ok)
        return;
    m_context.windows.openRulesTest(rules);
}

void frmMain::studyMode_Click(StudyMode mode)
{
    // Both study modes draw from every loaded question, not only the testable ones.
    if (!questionsLoaded(0, m_context.tables.lastQuestionIndex()))
        return;
    // The keys are built on the first study click and reused after that.
    if (m_questionKeys.isEmpty())
        m_questionKeys = QuestionKey::allOf(m_context.tables);
    // The review needs no mistake fields, and reads a third less without them.
    const HistorySnapshot history = readStudyHistory(mode == StudyMode::Mistakes ? HistoryStore::Content::CardsOnly
                                                                                 : HistoryStore::Content::ReviewOnly);
    const QList<int> questions =
        mode == StudyMode::Mistakes ? StudyLists::mistakes(history, m_questionKeys)
                                    : StudyLists::todaysReview(history, m_questionKeys, m_context.services.clock->now());
    // A non-empty list opens straight away; only an empty one leads to a message.
    if (!questions.isEmpty()) {
        m_context.windows.openStudyList(mode, questions);
        return;
    }
    if (mode == StudyMode::Mistakes) {
        m_context.services.messageBoxes->tell(QStringLiteral("You have no mistakes to practise. Well done!"),
                                              QStringLiteral("Information - ") + studyModeTitle(mode),
                                              MsgIcon::Information);
        return;
    }
    // An empty review offers other practice rather than just saying no.
    offerInsteadOfReview();
}

namespace {

// 1 gives "1 question"; 3 gives "3 questions".
QString questionCount(qsizetype count)
{
    return count == 1 ? QStringLiteral("1 question") : QStringLiteral("%1 questions").arg(count);
}

} // namespace

void frmMain::offerInsteadOfReview()
{
    // Reads the cards, because mistakes must be worked out here whichever mode was clicked.
    const HistorySnapshot history = readStudyHistory(HistoryStore::Content::CardsOnly);
    const QList<int> mistakes = StudyLists::mistakes(history, m_questionKeys);
    const QList<int> fresh = StudyLists::newQuestions(history, m_questionKeys);
    QStringList lines{QStringLiteral("Nothing is due for review today.")};
    const QDateTime next = StudyLists::nextDue(history, m_questionKeys);
    if (next.isValid()) {
        // Moved into the clock's time zone so the day named is the user's local day, not the
        // stored zone's day.
        const QDate day = next.toTimeZone(m_context.services.clock->now().timeZone()).date();
        lines << QStringLiteral("The next question is due on %1.")
                     .arg(QLocale().toString(day, QStringLiteral("dddd d MMMM yyyy")));
    }
    const QString title = QStringLiteral("Information - ") + studyModeTitle(StudyMode::TodaysReview);
    // With nothing to offer, this is only a message and has no choice.
    if (mistakes.isEmpty() && fresh.isEmpty()) {
        m_context.services.messageBoxes->tell(lines.join(u'\n'), title, MsgIcon::Information);
        return;
    }
    lines << QString();
    const QString mistakesLine =
        QStringLiteral("Click YES to practise My Mistakes (%1).").arg(questionCount(mistakes.size()));
    // "YES" goes to new questions only when there are no mistakes to take it.
    const QString freshLine = QStringLiteral("Click %1 to practise %2 you have not answered yet.")
                                  .arg(mistakes.isEmpty() ? QStringLiteral("YES") : QStringLiteral("NO"),
                                       fresh.size() == 1 ? QStringLiteral("1 new question")
                                                         : QStringLiteral("%1 new questions").arg(fresh.size()));
    if (!mistakes.isEmpty())
        lines << mistakesLine;
    if (!fresh.isEmpty())
        lines << freshLine;
    // With both lists there are three buttons: Yes for mistakes, No for new questions, Cancel to
    // go back. With one list, Yes opens it and No goes back.
    const bool both = !mistakes.isEmpty() && !fresh.isEmpty();
    lines << QStringLiteral("Click %1 to go back to the menu.").arg(both ? QStringLiteral("CANCEL") : QStringLiteral("NO"));
    const MsgAnswer answer = m_context.services.messageBoxes->ask(
        {lines.join(u'\n'), title, both ? MsgButtons::YesNoCancel : MsgButtons::YesNo, MsgIcon::Question, std::nullopt});
    if (answer == MsgAnswer::Yes && !mistakes.isEmpty())
        m_context.windows.openStudyList(StudyMode::Mistakes, mistakes);
    else if ((answer == MsgAnswer::Yes && mistakes.isEmpty()) || (answer == MsgAnswer::No && both))
        m_context.windows.openStudyList(StudyMode::TodaysReview, fresh);
}

HistorySnapshot frmMain::readStudyHistory(HistoryStore::Content content)
{
    HistoryRecorder* recorder = m_context.historyRecorder();
    // Without a recorder the lists are built from an empty history.
    if (!recorder)
        return {};
    // The last answers may still be on their way to the file; the lists must see them.
    QFutureWatcher<HistorySnapshot> reading;
    QEventLoop waiting;
    // Connected before the future is set, so a reading that ends at once still stops the loop.
    connect(&reading, &QFutureWatcherBase::finished, &waiting, &QEventLoop::quit);
    // Captures the recorder pointer and the content by value; the worker never touches this
    // widget.
    reading.setFuture(QtConcurrent::run([recorder, content] {
        recorder->waitUntilWritten();
        HistoryStore store;
        store.open(recorder->path(), HistoryStore::Access::ReadOnly); // no history yet reads as an empty one
        return store.snapshot(content);
    }));
    // Skips the loop when the reading has already ended. ExcludeUserInputEvents keeps clicks and
    // keys from running while the menu waits.
    if (!reading.isFinished())
        waiting.exec(QEventLoop::ExcludeUserInputEvents);
    // The result is read only after the worker has finished, so it never blocks here.
    return reading.result();
}

void frmMain::cmdHelp_Click()
{
    m_context.windows.showHelp();
}

void frmMain::CmdAbout_Click()
{
    m_context.windows.showAbout(this);
}

void frmMain::Command2_Click()
{
    // Opened only from the hidden Test PDF button.
    m_context.windows.showBookletViewer();
}

void frmMain::cmdProgress_Click()
{
    m_context.windows.showProgress();
}
