// Prints how long the offline voice takes from a press (the call to say) until its
// sound is heard: the flite program makes the wave, the program's sound output plays it
// into the null sink of a private PulseAudio server. A question-length text and a long
// explanation, each pressed 20 times; the median and the worst are shown.

#include "shell/FliteSpeechOutput.h"
#include "shell/QtSoundOutput.h"
#include "support/PrivateSoundServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace {

const QString Question = QStringLiteral("What is the capital city of Australia?");
// An explanation as the explanation window composes it.
const QString Explanation = QStringLiteral(
    "Your answer was INCORRECT! Australia is a parliamentary democracy based on the Westminster tradition. "
    "The people elect their representatives to the Parliament, which makes the laws. The courts apply them, "
    "independently of the government. The King is represented by the Governor-General, and each state has "
    "its own parliament, constitution and governor. Further information and explanation can be found in "
    "page 34 of the official booklet.");

/// Runs events until `done` holds or twenty seconds pass; false on the time-out.
bool runUntil(const std::function<bool()>& done)
{
    QElapsedTimer limit;
    limit.start();
    while (!done()) {
        if (limit.hasExpired(20000))
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    return true;
}

/// Milliseconds from say() to the sound output playing the voice, or nothing when it never did.
std::optional<double> pressToSound(FliteSpeechOutput& speech, QtSoundOutput& sound, const QString& text)
{
    QElapsedTimer clock;
    clock.start();
    speech.say(text);
    if (!runUntil([&] { return sound.isPlaying(); }))
        return std::nullopt;
    return double(clock.nsecsElapsed()) / 1e6;
}

bool measure(FliteSpeechOutput& speech, QtSoundOutput& sound, const char* what, const QString& text)
{
    std::vector<double> times;
    for (int i = 0; i < 20; ++i) {
        const std::optional<double> ms = pressToSound(speech, sound, text);
        if (!ms) {
            std::printf("speech: press %d on the %s was never heard\n", i + 1, what);
            return false;
        }
        times.push_back(*ms);
        // As a wave or another speaker button would: the reading is cut off.
        speech.stop();
    }
    std::sort(times.begin(), times.end());
    const double median = (times[9] + times[10]) / 2;
    std::printf("speech (flite program, null sink): %s (%lld characters), 20 presses: median %.1f ms, worst %.1f ms "
                "(aim: under 150 ms)\n",
                what, static_cast<long long>(text.size()), median, times.back());
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    testsupport::PrivateSoundServer server;
    if (!server.start()) {
        std::printf("speech: NOT measured, no PulseAudio server could be started: %s\n", qPrintable(server.whyNot));
        return 1;
    }
    if (FliteSpeechOutput::findProgram().isEmpty()) {
        std::printf("speech: NOT measured, the flite program is not installed (Debian package flite)\n");
        return 1;
    }
    auto sound = std::make_shared<QtSoundOutput>();
    FliteSpeechOutput speech(sound);
    speech.configure(QString(), -0.2);
    // The first sound of a run also opens the connection to the sound server.
    if (const std::optional<double> first = pressToSound(speech, *sound, Question))
        std::printf("speech (flite program, null sink): first press of the run: %.1f ms\n", *first);
    speech.stop();
    const bool ok = measure(speech, *sound, "question", Question) && measure(speech, *sound, "long explanation", Explanation);
    server.stop();
    return ok ? 0 : 1;
}
