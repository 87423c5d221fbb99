#pragma once

#include <QStringList>

class QIODevice;

/// Runs one command of the content tool (`encrypt`, `decrypt`, `pack`, `unpack`, `dump`,
/// `check`) with the arguments that follow the program name. Reads stdin from `input`,
/// writes results to `output` and messages to `errors`; returns the exit code: 0 for
/// success, 1 when the content is at fault, 2 for a wrong command line.
int runEtfTool(const QStringList& arguments, QIODevice& input, QIODevice& output, QIODevice& errors);
