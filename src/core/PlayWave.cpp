/*
 * Plays wave files and warns about what keeps them from playing. PlayWave checks the file before
 * it acts on the device check, so a missing file is raised as RunTimeError FileNotFound even on a
 * machine without sound. playReadAloud turns that one error into a warning naming the file and
 * lets any other error through. playFeedbackSound skips the device check altogether. Every path
 * that plays goes through startSound, which stops the speech output first.
 */
#include "core/PlayWave.h"

#include "core/FileAccess.h"
#include "core/MessageBoxService.h"
#include "core/RunTimeError.h"
#include "core/Services.h"

#include <QDir>

namespace {

const QString MissingSoundTitle = QStringLiteral("Warning - Sound file not found");

// A new sound cuts off the voice as well as a wave still playing.
void startSound(const Services& services, const QString& path)
{
    // The speech service may be absent; then only the wave still playing is cut off.
    if (services.speech)
        services.speech->stop();
    services.sound->play(path);
}

void warnNoSound(const Services& services)
{
    services.messageBoxes->tell(
        joinLines({QStringLiteral("No Sound device found!"), QStringLiteral("The audio in this program may not work!")}),
        QStringLiteral("Warning - No Sound!"), MsgIcon::Exclamation);
}

void warnMissing(const Services& services, const QString& path)
{
    services.messageBoxes->tell(missingSoundText(path), MissingSoundTitle, MsgIcon::Exclamation);
}

} // namespace

bool isPlayableFile(const QString& path)
{
    return isReadableRegularFile(path);
}

QString missingSoundText(const QString& path)
{
    // The path is tidied before it is shown, so "/a//b/../c.wav" appears as "/a/c.wav".
    return joinLines({QStringLiteral("This sound file could not be found, so it cannot be played:"),
                      QDir::toNativeSeparators(QDir::cleanPath(path)),
                      QStringLiteral("The rest of the program works as usual.")});
}

bool soundDeviceOrWarn(const Services& services)
{
    if (services.sound->hasOutputDevice())
        return true;
    warnNoSound(services);
    return false;
}

void PlayWave(const Services& services, const QString& path)
{
    // The device is asked first, but a missing file wins: without a file and without a device the
    // caller gets the error, not the no-sound box.
    const bool hasDevice = services.sound->hasOutputDevice();
    if (!isPlayableFile(path))
        throw RunTimeError(ErrorNumber::FileNotFound);
    if (!hasDevice) {
        warnNoSound(services);
        return;
    }
    startSound(services, path);
}

void playReadAloud(const Services& services, const QString& path)
{
    try {
        PlayWave(services, path);
    } catch (const RunTimeError& error) {
        // Only a missing file becomes a warning; any other error goes on to the caller.
        if (error.number() != ErrorNumber::FileNotFound)
            throw;
        warnMissing(services, path);
    }
}

void playFeedbackSound(const Services& services, const QString& path)
{
    if (!isPlayableFile(path)) {
        warnMissing(services, path);
        return;
    }
    startSound(services, path);
}
