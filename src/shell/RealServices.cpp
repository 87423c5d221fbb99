#include "RealServices.h"

#include "core/AppInfo.h"
#include "core/BeforeProgramEnd.h"
#include "shell/QtSoundOutput.h"
#include "shell/FliteSpeechOutput.h"
#include "shell/QtSpeechOutput.h"
#include "shell/SpeechEngines.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QStandardPaths>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <random>

namespace {

class QtMessageBoxes : public MessageBoxService {
public:
    MsgAnswer ask(const MessageBoxRequest& request) override
    {
        QWidget* parent = QApplication::activeModalWidget();
        if (!parent)
            parent = QApplication::activeWindow();
        // The box lives on the heap under a guard: when the window it stands over is
        // deleted while the box is open (a test that ends by its clock), the box goes
        // with it and is never freed a second time.
        QPointer<QMessageBox> box = new QMessageBox(iconFor(request.icon),
                                                    request.title.isEmpty() ? AppInfo::Title : request.title,
                                                    QString(request.text).replace(QStringLiteral("\r\n"),
                                                                                  QStringLiteral("\n")),
                                                    QMessageBox::NoButton, parent);
        box->setTextFormat(Qt::PlainText);
        box->setObjectName(QStringLiteral("messageBox"));

        const QList<MsgAnswer> answers = answersFor(request.buttons);
        QList<QAbstractButton*> buttons;
        for (MsgAnswer answer : answers) {
            QPushButton* button = box->addButton(standardButton(answer));
            // Every answer has its access key, whatever the platform's own captions.
            button->setText(captionFor(answer));
            buttons.append(button);
        }
        const MsgAnswer preferred = request.defaultButton.value_or(answers.first());
        const int preferredIndex = std::max<qsizetype>(0, answers.indexOf(preferred));
        box->setDefaultButton(qobject_cast<QPushButton*>(buttons[preferredIndex]));
        // Escape picks the gentlest answer the box offers, and never one that ends the
        // program: in the error dialog it is Ignore, not Abort.
        const MsgAnswer escape = escapeAnswerFor(answers);
        box->setEscapeButton(buttons[answers.indexOf(escape)]);

        box->exec();
        // A box closed by its window going, or closed without a button, gives the
        // gentlest answer.
        if (!box)
            return escape;
        const int clicked = int(buttons.indexOf(box->clickedButton()));
        delete box.data();
        return clicked >= 0 ? answers[clicked] : escape;
    }

private:
    static MsgAnswer escapeAnswerFor(const QList<MsgAnswer>& answers)
    {
        for (MsgAnswer gentle : {MsgAnswer::Cancel, MsgAnswer::No, MsgAnswer::Ignore, MsgAnswer::Ok}) {
            if (answers.contains(gentle))
                return gentle;
        }
        return answers.last();
    }

    static QString captionFor(MsgAnswer answer)
    {
        switch (answer) {
        case MsgAnswer::Ok: return QStringLiteral("&OK");
        case MsgAnswer::Cancel: return QStringLiteral("&Cancel");
        case MsgAnswer::Yes: return QStringLiteral("&Yes");
        case MsgAnswer::No: return QStringLiteral("&No");
        case MsgAnswer::Abort: return QStringLiteral("&Abort");
        case MsgAnswer::Retry: return QStringLiteral("&Retry");
        case MsgAnswer::Ignore: return QStringLiteral("&Ignore");
        }
        return QStringLiteral("&OK");
    }

    static QMessageBox::Icon iconFor(MsgIcon icon)
    {
        switch (icon) {
        case MsgIcon::Information: return QMessageBox::Information;
        case MsgIcon::Question: return QMessageBox::Question;
        case MsgIcon::Exclamation: return QMessageBox::Warning;
        case MsgIcon::Critical: return QMessageBox::Critical;
        case MsgIcon::None: break;
        }
        return QMessageBox::NoIcon;
    }

    static QList<MsgAnswer> answersFor(MsgButtons buttons)
    {
        switch (buttons) {
        case MsgButtons::Ok: return {MsgAnswer::Ok};
        case MsgButtons::OkCancel: return {MsgAnswer::Ok, MsgAnswer::Cancel};
        case MsgButtons::YesNo: return {MsgAnswer::Yes, MsgAnswer::No};
        case MsgButtons::YesNoCancel: return {MsgAnswer::Yes, MsgAnswer::No, MsgAnswer::Cancel};
        case MsgButtons::AbortRetryIgnore: return {MsgAnswer::Abort, MsgAnswer::Retry, MsgAnswer::Ignore};
        }
        return {MsgAnswer::Ok};
    }

    static QMessageBox::StandardButton standardButton(MsgAnswer answer)
    {
        switch (answer) {
        case MsgAnswer::Ok: return QMessageBox::Ok;
        case MsgAnswer::Cancel: return QMessageBox::Cancel;
        case MsgAnswer::Yes: return QMessageBox::Yes;
        case MsgAnswer::No: return QMessageBox::No;
        case MsgAnswer::Abort: return QMessageBox::Abort;
        case MsgAnswer::Retry: return QMessageBox::Retry;
        case MsgAnswer::Ignore: return QMessageBox::Ignore;
        }
        return QMessageBox::Ok;
    }
};

class ImmediateProgramEnd : public ProgramEnd {
public:
    void endNow(int exitCode) override
    {
        // Ending means ending: no close events, no exit questions, no unload logic. Only
        // what would outlive the process (a child program, a temporary folder, the lock)
        // is tidied first.
        BeforeProgramEnd::runAll();
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
};

class SystemClock : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class QtTicker : public Ticker {
public:
    explicit QtTicker(std::function<void()> onTick)
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, std::move(onTick));
    }
    void start(int intervalMs) override { m_timer.start(intervalMs); }
    void stop() override { m_timer.stop(); }
    bool isActive() const override { return m_timer.isActive(); }

private:
    QTimer m_timer;
};

class QtTimers : public TimerService {
public:
    std::unique_ptr<Ticker> createTicker(std::function<void()> onTick) override
    {
        return std::make_unique<QtTicker>(std::move(onTick));
    }
    void pause(int ms) override { QThread::msleep(static_cast<unsigned long>(ms)); }
};

class QtScreen : public ScreenInfo {
public:
    QSize screenSize() const override
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->size() : QSize(1024, 768);
    }
};

// The booklet viewer is built into the program, so a reader is always there.
class BuiltInReader : public ReaderProbe {
public:
    bool readerInstalled() const override { return true; }
};

class QtDesktop : public DesktopLauncher {
public:
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }
    QString findProgram(const QString& name) const override { return QStandardPaths::findExecutable(name); }
};

class QtNetwork : public NetworkAccess {
public:
    QNetworkAccessManager* manager() override
    {
        if (!m_manager)
            m_manager = std::make_unique<QNetworkAccessManager>();
        return m_manager.get();
    }

private:
    std::unique_ptr<QNetworkAccessManager> m_manager;
};

class QtFileDialogs : public FileDialogService {
public:
    QString saveFileName(const QString& title, const QString& suggestedPath, const QString& filter) override
    {
        return QFileDialog::getSaveFileName(dialogParent(), title, suggestedPath, filter);
    }
    QString openFileName(const QString& title, const QString& suggestedPath, const QString& filter) override
    {
        return QFileDialog::getOpenFileName(dialogParent(), title, suggestedPath, filter);
    }
    QString existingFolder(const QString& title, const QString& startFolder) override
    {
        return QFileDialog::getExistingDirectory(dialogParent(), title, startFolder);
    }

private:
    // Over the window the user is in: the open modal one, else the active one.
    static QWidget* dialogParent()
    {
        QWidget* parent = QApplication::activeModalWidget();
        return parent ? parent : QApplication::activeWindow();
    }
};

class QtEventPump : public EventPump {
public:
    void processPendingEvents() override { QCoreApplication::processEvents(); }
};

} // namespace

Services makeRealServices()
{
    std::random_device entropy;
    auto sound = std::make_shared<QtSoundOutput>();
    // The desktop's own voice where it runs one; otherwise flite, which needs nothing but
    // its program. Both go through the same sound device as the waves.
    auto speech = std::make_shared<SpeechEngines>(std::vector<SpeechEngines::Maker>{
        [] { return std::make_unique<QtSpeechOutput>(QStringLiteral("speechd")); },
        [sound] { return std::make_unique<FliteSpeechOutput>(sound); }});
    return Services{std::make_shared<QtMessageBoxes>(),
                    std::make_shared<ImmediateProgramEnd>(),
                    std::make_shared<SystemClock>(),
                    std::make_shared<QtTimers>(),
                    std::make_shared<RandomSource>(entropy()),
                    std::make_shared<QtScreen>(),
                    sound,
                    std::make_shared<BuiltInReader>(),
                    std::make_shared<QtDesktop>(),
                    std::make_shared<QtNetwork>(),
                    std::make_shared<QtEventPump>(),
                    realFileSaver(),
                    std::make_shared<QtFileDialogs>(), speech};
}
