#pragma once

#include <QString>

/// The run-time error number for a file that could not be opened for reading: 70 when
/// access is denied, else 75. QFile does not tell permission problems apart, so this asks
/// the system directly.
int openFailureNumber(const QString& path);
