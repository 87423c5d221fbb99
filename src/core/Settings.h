#pragma once

#include <QString>

/// The values of the settings file, read once at start-up and only read afterwards.
/// A key missing from the file reads as an empty string.
struct Settings {
    QString home_path; ///< the home folder, without a trailing separator
    QString audio;     ///< exactly "true": load the audio index; exactly "false": hide read-aloud buttons
    QString pdfURL;    ///< where the booklet PDF is downloaded from
    QString content_password; ///< empty: the built-in content password
    QString history_path;     ///< empty: the study history in the user's data folder
};
