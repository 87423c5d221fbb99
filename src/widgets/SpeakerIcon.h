#pragma once

#include <QIcon>

/// A loudspeaker with sound waves, drawn rather than loaded, for the read-aloud buttons.
QIcon speakerIcon();
