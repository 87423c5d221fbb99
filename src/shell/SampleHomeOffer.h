#pragma once

#include <QString>

class MessageBoxService;

/// A first start from the package: no settings file yet, so the program starts with the
/// sample questions installed with it. The installed folder is read-only and result files
/// are written into the home folder, so the user gets a copy of their own. A user with a
/// question folder of their own may choose it instead.
class SampleHomeOffer {
public:
    static const QString ProblemTitle;
    /// The title of the message about a chosen folder that cannot be used.
    static const QString FolderKeptTitle;

    /// `installedHome` is the sample home installed with the program (may not exist).
    explicit SampleHomeOffer(QString installedHome);

    /// True when the offer is due: no settings folder is set by $TARVELO_SYSTEM_DIR,
    /// there is no ctinit.ini in the usual one, and the installed sample home exists.
    bool applies() const;

    /// Copies the sample home to userCopyFolder() and writes a ctinit.ini that points at
    /// the copy. Returns why that failed, or an empty string.
    QString setUp() const;

    /// Explains a failed setUp().
    static void tellProblem(MessageBoxService& dialogs, const QString& problem);

    /// Why `folder` cannot be a home, in plain words: not a folder this user may open, or
    /// no question file (testQ1.etf to testQ5.etf) in it. An empty string when it can.
    static QString questionFolderProblem(const QString& folder);
    /// Points the ctinit.ini at `folder` instead of the sample copy, when the folder can be
    /// a home. Returns why not, in plain words, or an empty string; on a problem the
    /// settings file stays as it was.
    static QString useQuestionFolder(const QString& folder);
    /// Says that the chosen folder cannot be used and that the sample questions stay.
    static void tellFolderKept(MessageBoxService& dialogs, const QString& problem);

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
