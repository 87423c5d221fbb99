#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

/// One answer as read back from the history file.
struct StoredAnswer {
    qint64 id = 0;
    QString question;
    QString bank;
    int questNo = 0;
    int part = 0;
    QDateTime time; ///< UTC
    QString mode;
    std::optional<int> chosen;
    bool right = false;
    int rating = 1;
    double seconds = 0.0;
    qint64 testId = 0; ///< 0 outside a sample test
};
