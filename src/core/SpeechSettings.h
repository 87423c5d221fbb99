#pragma once

#include "core/Settings.h"

#include <QString>
#include <QStringList>

/// Takes the reading-aloud values of the settings file into `settings`, each as read
/// (an empty value is a missing key and keeps the default silently). Returns one plain
/// line for each value that was not understood; its default is used instead.
QStringList applySpeechSettings(Settings& settings, const QString& voice, const QString& speechRate,
                                const QString& preferVoice);

/// The message for the values applySpeechSettings did not understand.
QString speechSettingsWarningText(const QStringList& problems);
inline const QString SpeechSettingsWarningTitle = QStringLiteral("Information - Setting not understood");
