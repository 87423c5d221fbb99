#include "FakeServices.h"

#include <QCoreApplication>

#include <QTest>

namespace testsupport {

namespace {

// The answer that changes least when a box arrives that no test asked for.
MsgAnswer safestAnswer(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok: return MsgAnswer::Ok;
    case MsgButtons::OkCancel: return MsgAnswer::Cancel;
    case MsgButtons::YesNo: return MsgAnswer::No;
    case MsgButtons::YesNoCancel: return MsgAnswer::Cancel;
    case MsgButtons::AbortRetryIgnore: return MsgAnswer::Ignore;
    }
    return MsgAnswer::Cancel;
}

} // namespace

void FakeMessageBoxes::expect(const QString& title, MsgAnswer answer)
{
    m_expected.append({title, answer});
}

MsgAnswer FakeMessageBoxes::ask(const MessageBoxRequest& request)
{
    if (whileShown)
        whileShown(request);
    MsgAnswer answer = safestAnswer(request.buttons);
    if (m_expected.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("Unexpected message box \"%1\": %2").arg(request.title, request.text)),
                     __FILE__, __LINE__);
    } else {
        const Expected next = m_expected.takeFirst();
        if (next.title != request.title)
            QTest::qFail(qPrintable(QStringLiteral("Message box \"%1\" came where \"%2\" was expected: %3")
                                        .arg(request.title, next.title, request.text)),
                         __FILE__, __LINE__);
        else
            answer = next.answer;
    }
    m_answered.append({request, answer});
    return answer;
}

void FakeProgramEnd::endNow(int code)
{
    ++calls;
    if (!exitCode)
        exitCode = code;
}

FakeTicker::FakeTicker(std::function<void()> onTick, std::shared_ptr<FakeTicker*> registration)
    : m_onTick(std::move(onTick)), m_registration(std::move(registration))
{
    *m_registration = this;
}

FakeTicker::~FakeTicker()
{
    *m_registration = nullptr;
}

void FakeTicker::start(int intervalMs)
{
    m_intervalMs = intervalMs;
    m_active = true;
}

void FakeTicker::tick(int count)
{
    // As with a QTimer, a tick that comes while the ticker's own handler still runs (a
    // box it opened is waiting) is lost.
    if (m_inHandler)
        return;
    const std::shared_ptr<FakeTicker*> registration = m_registration;
    for (int i = 0; i < count && m_active; ++i) {
        m_inHandler = true;
        m_onTick();
        if (*registration != this)
            return; // the handler's window took the ticker with it
        m_inHandler = false;
    }
}

std::unique_ptr<Ticker> FakeTimers::createTicker(std::function<void()> onTick)
{
    auto registration = std::make_shared<FakeTicker*>(nullptr);
    m_tickers.append(registration);
    return std::make_unique<FakeTicker>(std::move(onTick), registration);
}

QList<FakeTicker*> FakeTimers::tickers() const
{
    QList<FakeTicker*> result;
    for (const auto& registration : m_tickers)
        result.append(*registration);
    return result;
}

bool FakeDesktop::openUrl(const QUrl& url)
{
    opened.append(url);
    return openSucceeds;
}

bool FakeDesktop::startProgram(const QString& program, const QStringList& arguments)
{
    started.append(QStringList{program} + arguments);
    return startSucceeds;
}

QString FakeDesktop::findProgram(const QString& name) const
{
    return programsOnPath.value(name);
}

QString FakeFileDialogs::saveFileName(const QString& title, const QString& suggestedPath, const QString&)
{
    titles.append(title);
    suggestions.append(suggestedPath);
    return paths.isEmpty() ? QString() : paths.takeFirst();
}

QString FakeFileDialogs::openFileName(const QString& title, const QString& suggestedPath, const QString& filter)
{
    return saveFileName(title, suggestedPath, filter);
}

QString FakeFileDialogs::existingFolder(const QString& title, const QString& startFolder)
{
    return saveFileName(title, startFolder, QString());
}

void FakeEventPump::processPendingEvents()
{
    ++pumps;
    if (whilePumping)
        whilePumping();
    if (runRealEvents)
        QCoreApplication::processEvents();
}

FakeServices::FakeServices()
    : messageBoxes(std::make_shared<FakeMessageBoxes>()),
      programEnd(std::make_shared<FakeProgramEnd>()),
      clock(std::make_shared<FakeClock>()),
      timers(std::make_shared<FakeTimers>()),
      random(std::make_shared<RandomSource>(20261213u)),
      screen(std::make_shared<FakeScreen>()),
      sound(std::make_shared<FakeSound>()),
      reader(std::make_shared<FakeReaderProbe>()),
      desktop(std::make_shared<FakeDesktop>()),
      network(std::make_shared<FakeNetwork>()),
      events(std::make_shared<FakeEventPump>()),
      fileDialogs(std::make_shared<FakeFileDialogs>()),
      speech(std::make_shared<FakeSpeech>())
{
}

Services FakeServices::services() const
{
    return Services{messageBoxes, programEnd, clock, timers, random, screen, sound, reader, desktop, network, events,
                    files, fileDialogs, speech};
}

} // namespace testsupport
