#pragma once

#include <QString>

struct Services;

/// Plays a wave file asynchronously, cutting off any sound still playing. A missing file
/// raises RunTimeError 53 before anything is shown; a machine without a sound output gets
/// the "Warning - No Sound!" box, on every request, and nothing is played.
void PlayWave(const Services& services, const QString& path);

/// True when the machine has a sound output; otherwise shows the "Warning - No Sound!"
/// box (on every call) and returns false.
bool soundDeviceOrWarn(const Services& services);

/// What the read-aloud buttons call: PlayWave, except that a missing file gives a plain
/// warning naming the file, and the program goes on.
void playReadAloud(const Services& services, const QString& path);

/// The right/wrong feedback sounds: played without the device check, like a system chime;
/// a missing file gives a plain warning naming it, and the program goes on.
void playFeedbackSound(const Services& services, const QString& path);

/// The one rule for "this sound can be played": a regular file the user may read. Every
/// caller asks this, so a folder or a pipe named like a wave file counts as missing everywhere.
bool isPlayableFile(const QString& path);

/// The text of the warning about a missing sound file.
QString missingSoundText(const QString& path);
