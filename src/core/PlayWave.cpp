#include "core/PlayWave.h"

#include "core/FileAccess.h"
#include "core/MessageBoxService.h"
#include "core/RunTimeError.h"
#include "core/Services.h"

#include <QDir>

namespace {

const QString MissingSoundTitle = QStringLiteral("Warning - Sound file not found");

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
    return joinLines({QStringLiteral("This sound file could not be found, so it cannot be played:"),
                      QDir::toNativeSeparators(QDir::cleanPath(path)),
                      QStringLiteral("The rest of the program works as usual.")});
}

void PlayWave(const Services& services, const QString& path)
{
    const bool hasDevice = services.sound->hasOutputDevice();
    if (!isPlayableFile(path))
        throw RunTimeError(ErrorNumber::FileNotFound);
    if (!hasDevice) {
        services.messageBoxes->tell(
            joinLines({QStringLiteral("No Sound device found!"), QStringLiteral("The audio in this program may not work!")}),
            QStringLiteral("Warning - No Sound!"), MsgIcon::Exclamation);
        return;
    }
    services.sound->play(path);
}

void playReadAloud(const Services& services, const QString& path)
{
    try {
        PlayWave(services, path);
    } catch (const RunTimeError& error) {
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
    services.sound->play(path);
}
