#pragma once

#include "core/Services.h"

/// The services a person gets: Qt message boxes, the real clock and screen, sound
/// through Qt Multimedia, the voice through Qt TextToSpeech, and an immediate end of the process.
Services makeRealServices();
