#include "practice/FrmPracResult.h"

#include "core/ErrorTrap.h"
#include "core/ResultFileWriter.h"
#include "practice/FrmPracQuest.h"
#include "practice/PracticeAnswers.h"
#include "widgets/NamedButton.h"

#include <QDir>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

FrmPracResult::FrmPracResult(const AppContext& context, FrmPracQuest& practice)
    : QDialog(&practice), m_context(context), m_practice(practice)
{
    setObjectName(QStringLiteral("FrmPracResult"));
    setWindowTitle(QStringLiteral("TarVELO (TM) - Summary Result of Practice Question "));

    auto* shape1 = new QFrame(this);
    shape1->setObjectName(QStringLiteral("Shape1"));
    shape1->setFixedHeight(10);
    auto* shape2 = new QFrame(this);
    shape2->setObjectName(QStringLiteral("Shape2"));
    shape2->setFixedHeight(4);

    QLabel* label4 = addLabel(QStringLiteral("Label4"), QStringLiteral("Summary"));
    label4->setAlignment(Qt::AlignCenter);

    auto* shape3 = new QFrame(this);
    shape3->setObjectName(QStringLiteral("Shape3"));
    auto* totals = new QGridLayout(shape3);
    totals->setContentsMargins(18, 12, 18, 12);
    totals->setHorizontalSpacing(24);
    totals->setVerticalSpacing(6);
    const QStringList totalCaptions{QStringLiteral("Total Correct"), QStringLiteral("Total Incorrect"),
                                    QStringLiteral("Percentage")};
    for (int i = 0; i < 3; ++i) {
        totals->addWidget(addLabel(QStringLiteral("Label%1").arg(5 + i), totalCaptions.at(i)), i, 0);
        m_label1[std::size_t(i)] = addLabel(QStringLiteral("Label1_%1").arg(i), QString());
        m_label1[std::size_t(i)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        totals->addWidget(m_label1[std::size_t(i)], i, 1);
    }

    auto* line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameShape(QFrame::HLine);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(6);
    QLabel* label2 = addLabel(QStringLiteral("Label2"), QStringLiteral("Correct"));
    QLabel* label3 = addLabel(QStringLiteral("Label3"), QStringLiteral("Incorrect"));
    label2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label3->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    grid->addWidget(label2, 0, 1);
    grid->addWidget(label3, 0, 2);
    const QStringList rowCaptions{QStringLiteral("Section 1"), QStringLiteral("Section 2"),
                                  QStringLiteral("Section 3"), QStringLiteral("Non Testable Sections (Section 4)"),
                                  QStringLiteral("Australian values")};
    // The values have a row of their own only in a home with a values bank.
    const int rows = m_context.tables.hasPart5() ? 5 : 4;
    for (int part = 0; part < rows; ++part) {
        grid->addWidget(addLabel(QStringLiteral("Label%1").arg(8 + part), rowCaptions.at(part)), part + 1, 0);
        for (int item : {part, part + 5}) {
            QLabel* count = addLabel(QStringLiteral("LblResult_%1").arg(item), QString());
            count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_lblResult[std::size_t(item)] = count;
            grid->addWidget(count, part + 1, item == part ? 1 : 2);
        }
    }
    grid->setColumnStretch(0, 1);

    auto* line2 = new QFrame(this);
    line2->setObjectName(QStringLiteral("Line2"));
    line2->setFrameShape(QFrame::HLine);

    m_lblsave = addLabel(QStringLiteral("Lblsave"), QString());
    m_lblsave->setToolTip(QStringLiteral("Folder location where the logfile is saved"));
    m_lblsave->setWordWrap(true);
    m_lblsave->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* command1 = widgets::makeButton(
        this, QStringLiteral("Command1"), QStringLiteral("&Repeat"),
        QStringLiteral("Go back to practice questions and repeat the whole excerise from question 1"));
    auto* command2 = widgets::makeButton(this, QStringLiteral("Command2"), QStringLiteral("&Main Menu"),
                                         QStringLiteral("Go back to the main menu display"));
    auto* command3 =
        widgets::makeButton(this, QStringLiteral("Command3"), QStringLiteral("E&xit"), QStringLiteral("Exit program"));
    command1->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1);
    buttons->addWidget(command2);
    buttons->addStretch(1);
    buttons->addWidget(command3);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(26, 14, 26, 18);
    body->setSpacing(12);
    body->addWidget(label4);
    body->addWidget(shape3);
    body->addWidget(line1);
    body->addLayout(grid);
    body->addWidget(line2);
    body->addWidget(m_lblsave);
    body->addStretch(1);
    body->addLayout(buttons);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(shape1);
    page->addWidget(shape2);
    page->addLayout(body, 1);

    connect(command1, &QPushButton::clicked, this, &FrmPracResult::Command1_Click);
    connect(command2, &QPushButton::clicked, this, &FrmPracResult::Command2_Click);
    connect(command3, &QPushButton::clicked, this, &FrmPracResult::Command3_Click);
    resize(560, m_context.tables.hasPart5() ? 470 : 440);
    load();
}

QLabel* FrmPracResult::addLabel(const QString& name, const QString& caption)
{
    auto* label = new QLabel(caption, this);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    return label;
}

void FrmPracResult::load()
{
    const int upperBound = int(m_context.tables.Questions.size()) - 1;
    m_tally = TallyAnswers(m_context.state.PracticeAnswers, upperBound);

    m_label1[0]->setText(QString::number(m_tally.totalRight()));
    m_label1[1]->setText(QString::number(m_tally.totalWrong()));
    m_label1[2]->setText(QString::number(m_tally.roundedPercentage()) + QLatin1Char('%'));
    for (int i = 0; i < 10; ++i) {
        if (m_lblResult[std::size_t(i)])
            m_lblResult[std::size_t(i)]->setText(QString::number(m_tally.PartCounts[std::size_t(i)]));
    }

    // The counts above stand whatever happens to the file; the label says plainly
    // whether the file was written.
    const QDate today = m_context.services.clock->today();
    const QString shortDate = shortDateText(today);
    // Named as the sample test's file is: never the name of another day's file.
    m_path = ResultFileWriter::pathFor(m_context.settings.home_path, QStringLiteral("prac_result"), today);
    if (std::optional<QString> failure = writeResultFile(m_path, practiceResultFileBytes(shortDate, m_tally, m_context.tables.hasPart5())))
        m_saveFailure = failure->isEmpty() ? QStringLiteral("the file could not be written") : *failure;
    const QString shownPath = QDir::toNativeSeparators(m_path);
    if (m_saveFailure.isEmpty())
        m_lblsave->setText(QStringLiteral("Results are saved in \"") + shownPath + QLatin1Char('"'));
    else
        m_lblsave->setText(QStringLiteral("The result could not be saved in \"") + shownPath
                           + QStringLiteral("\": ") + m_saveFailure + QLatin1Char('.'));
    m_lblsave->setProperty("failed", !m_saveFailure.isEmpty());
    m_lblsave->setAccessibleName(m_lblsave->text());
}

void FrmPracResult::ClearPracticeAnswers()
{
    clearPracticeAnswers(m_context.state.PracticeAnswers, m_context.tables);
    m_tally = PracticeTally{};
}

void FrmPracResult::Command1_Click()
{
    hide();
    ClearPracticeAnswers();
    m_practice.set_index(1);
    QDialog::reject();
}

void FrmPracResult::Command2_Click()
{
    runTrapped(m_context.services, QStringLiteral("Prac to main!"), [this] {
        hide();
        ClearPracticeAnswers();
        m_practice.hide();
        m_context.windows.showMainMenu();
    });
    QDialog::reject();
}

void FrmPracResult::Command3_Click()
{
    const MsgAnswer answer =
        m_context.services.messageBoxes->ask({QStringLiteral("Do you really want to exit?"),
                                              QStringLiteral("Exit Program"), MsgButtons::YesNo, MsgIcon::Question,
                                              std::nullopt});
    if (answer == MsgAnswer::Yes)
        m_context.services.programEnd->endNow(0);
}

void FrmPracResult::reject()
{
    ClearPracticeAnswers();
    QDialog::reject();
}
