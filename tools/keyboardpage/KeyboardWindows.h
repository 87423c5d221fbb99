#pragma once

#include "WindowKeys.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The keys of every window of the program, each window made offscreen on a small
/// fixture of its own (a few questions in every Part, the rule sets of `rulesHome`'s
/// testrules.ini, sound on), in the order a learner meets them. Message boxes a window
/// raised on the way are answered with their default and their texts put in
/// `messages`: a fixture that needs none leaves it empty.
QList<WindowKeys> collectProgramKeys(const QString& rulesHome, QStringList* messages = nullptr);
