#pragma once

#include <QString>

class MessageBoxService;

/// A first start from the package: no settings file yet, so the program offers the
/// sample questions installed with it. The installed folder is read-only and result files
/// are written into the home folder, so the user gets a copy of their own.
class SampleHomeOffer {
public:
    static const QString QuestionTitle;
    static const QString ProblemTitle;
    static const QString DeclinedTitle;

    /// `installedHome` is the sample home installed with the program (may not exist).
    explicit SampleHomeOffer(QString installedHome);

    /// True when the offer is due: no settings folder is set by $TARVELO_SYSTEM_DIR,
    /// there is no ctinit.ini in the usual one, and the installed sample home exists.
    bool applies() const;

    /// Asks the user whether to start with the sample questions. True on yes.
    bool ask(MessageBoxService& dialogs) const;

    /// Copies the sample home to userCopyFolder() and writes a ctinit.ini that points at
    /// the copy. Returns why that failed, or an empty string.
    QString setUp(MessageBoxService& dialogs) const;

    /// Explains a failed setUp().
    static void tellProblem(MessageBoxService& dialogs, const QString& problem);
    /// Says calmly that the program closes because the user chose not to use the sample
    /// questions, and how to come back to them.
    static void tellDeclined(MessageBoxService& dialogs);

    /// $XDG_DATA_HOME/tarvelo2/sample-home, by default ~/.local/share/tarvelo2/sample-home.
    static QString userCopyFolder();

    /// Copies every file of `from` (with its sub-folders) into `to`. Files already in
    /// `to` are kept as they are, so a copy made before keeps the user's results and
    /// any booklet they fetched, except the question files and the recordings: one of
    /// those that differs from the installed one (damaged, or cut off by an earlier copy)
    /// is copied again. Returns why it failed, or an empty string.
    static QString copyFolder(const QString& from, const QString& to);

private:
    QString m_installedHome;
};
