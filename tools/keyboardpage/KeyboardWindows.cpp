/*
 * Builds each of the program's windows in turn against a small invented set of content and
 * collects each window's keys under a heading for the keyboard page. All the windows share one
 * AppContext. It uses the real services except that message boxes are answered automatically and
 * recorded, and its home folder is a fresh temporary directory into which only testrules.ini is
 * copied. The windows are made and read in a fixed sequence, and the result keeps that order.
 */
#include "KeyboardWindows.h"

#include "booklet/FrmDownload.h"
#include "booklet/frmPDF.h"
#include "content/HomeFolder.h"
#include "help/frmHelp.h"
#include "practice/FrmExplain.h"
#include "practice/FrmPracQuest.h"
#include "practice/FrmPracResult.h"
#include "practice/frmAns.h"
#include "practice/frmGoto.h"
#include "progress/FrmProgress.h"
#include "sampletest/FrmResult.h"
#include "sampletest/FrmSampletest.h"
#include "sampletest/frmPrintResult.h"
#include "session/AppContext.h"
#include "session/NoWindows.h"
#include "shell/RealServices.h"
#include "shell/frmAbout.h"
#include "shell/frmMain.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

/// Answers every box with its default and keeps what it said.
class NotedMessageBoxes : public MessageBoxService {
public:
    explicit NotedMessageBoxes(QStringList* noted) : m_noted(noted) {}
    // Records "title: text" when a list was given. It then answers with the request's own default
    // button if one is named, else the first positive answer of the button set: Ok for Ok and
    // OkCancel, Yes for both Yes/No sets, and Abort for AbortRetryIgnore.
    MsgAnswer ask(const MessageBoxRequest& request) override
    {
        if (m_noted)
            m_noted->append(request.title + QStringLiteral(": ") + request.text);
        if (request.defaultButton)
            return *request.defaultButton;
        switch (request.buttons) {
        case MsgButtons::Ok:
        case MsgButtons::OkCancel: return MsgAnswer::Ok;
        case MsgButtons::YesNo:
        case MsgButtons::YesNoCancel: return MsgAnswer::Yes;
        case MsgButtons::AbortRetryIgnore: return MsgAnswer::Abort;
        }
        return MsgAnswer::Ok;
    }

private:
    QStringList* m_noted;
};

/// Two questions in each of the five Parts, answers that say which they are.
ContentTables fixtureTables()
{
    // The questions are numbered 1 to 10 in order, two per Part, and each Part's questions point
    // at page 2 + part, so pages 3 to 7. Each PartStart is the zero-based index of the Part's
    // first question: Part 3 starts at index 4, which is QuestNo 5.
    ContentTables tables;
    tables.Questions.clear();
    for (int part = 1; part <= 5; ++part) {
        for (int i = 0; i < 2; ++i) {
            QuestionRecord question;
            question.QuestNo = std::int16_t(tables.Questions.size() + 1);
            question.Question = QStringLiteral("Question %1?").arg(question.QuestNo);
            question.Answer1 = QStringLiteral("The first answer");
            question.Answer2 = QStringLiteral("The second answer");
            question.Answer3 = QStringLiteral("The third answer");
            question.PageNo = std::int16_t(2 + part);
            question.PartTitle = QStringLiteral("Part %1").arg(part);
            question.Explanation = QStringLiteral("Because.");
            tables.Questions.append(question);
        }
    }
    tables.Questions.append(QuestionRecord{}); // the spare entry every table keeps
    tables.PartStart1 = 0;
    tables.PartStart2 = 2;
    tables.PartStart3 = 4;
    tables.PartStart4 = 6;
    tables.PartStart5 = 8;
    // BookletIndex gets one default entry per question entry, the spare included, so 11 in all.
    tables.BookletIndex = QVector<BookletIndexRecord>(tables.Questions.size());
    return tables;
}

} // namespace

QList<WindowKeys> collectProgramKeys(const QString& rulesHome, QStringList* messages)
{
    // The directory lives until the function returns, which is after every window declared below
    // has been destroyed.
    QTemporaryDir home;
    const QString rules = QDir(rulesHome).filePath(QStringLiteral("testrules.ini"));
    // Without a testrules.ini the copy is skipped and the temporary home stays empty.
    if (QFile::exists(rules))
        QFile::copy(rules, QDir(home.path()).filePath(QStringLiteral("testrules.ini")));

    Services services = makeRealServices();
    services.messageBoxes = std::make_shared<NotedMessageBoxes>(messages);
    const ContentTables tables = fixtureTables();
    Settings settings;
    settings.home_path = home.path();
    settings.audio = QStringLiteral("true");
    SessionState state;
    // The windows ask the others for nothing while they are only being looked at.
    NoWindows windows;
    const AppContext context{services, tables, settings, state, windows};

    QList<WindowKeys> result;
    // Each look appends one entry in call order, so the page's sections follow the order of the
    // calls below.
    const auto look = [&result](const QString& heading, QWidget& window) {
        result.append({heading, collectWindowKeys(window)});
    };

    frmMain menu(context);
    menu.load(); // the home's rule sets get their buttons as the menu is first shown
    look(QStringLiteral("On the menu"), menu);
    menu.hide();
    FrmPracQuest practice(context);
    look(QStringLiteral("While practising"), practice);
    frmAns feedback(context, nullptr);
    look(QStringLiteral("In the answer window"), feedback);
    FrmExplain explanation(context);
    look(QStringLiteral("In the explanation"), explanation);
    // The jump window and the practice result are given the practice window built earlier.
    // Practice is declared first, so it is destroyed after them.
    frmGoto jump(context, practice);
    look(QStringLiteral("Jumping to a question"), jump);
    FrmPracResult practiceResult(context, practice);
    look(QStringLiteral("In the practice result"), practiceResult);
    FrmSampletest test(context);
    look(QStringLiteral("In the sample test"), test);
    FrmResult testResult(context);
    look(QStringLiteral("In the test result"), testResult);
    frmPrintResult review(context);
    look(QStringLiteral("Reviewing a test question"), review);
    frmPDF booklet(context);
    look(QStringLiteral("In the booklet"), booklet);
    FrmDownload download(context);
    look(QStringLiteral("While the booklet downloads"), download);
    FrmProgress progress(context);
    look(QStringLiteral("In My Progress"), progress);
    frmHelp help(context);
    look(QStringLiteral("In this help window"), help);
    frmAbout about(context);
    look(QStringLiteral("In the About box"), about);
    return result;
}
