#pragma once

#include <QString>

/// Writes a home of `questions` generated questions, spread over the four banks, with a
/// booklet index and an audio index row for each. The rows are about the length real
/// questions have (about 400 characters per question across the three kinds of file);
/// every fifth question has only two options. Returns false when a file cannot be written.
bool writeGeneratedHome(const QString& home, int questions);
