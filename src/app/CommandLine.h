#pragma once

#include <QString>
#include <QStringList>

/// What the program was asked to do on its command line. Read before any window system
/// is touched, so --help and --version work without a display and beside a running copy.
class CommandLine {
public:
    enum class Action { Run, ShowHelp, ShowVersion };

    /// Reads the arguments after the program name. Only --help (-h) and --version (-v)
    /// are looked at here; everything else is left for Qt's own options and checked by
    /// unknownArguments() once Qt has taken those.
    static CommandLine read(const QStringList& arguments);

    /// The arguments Qt left over: this program takes none besides --help and --version.
    static QStringList unknownArguments(const QStringList& arguments);

    Action action() const { return m_action; }
    /// What the action prints on standard output before the program ends (the help or
    /// the version line); empty for Run.
    QString text() const { return m_text; }

    /// "Tarvelo2 2.0.3".
    static QString versionLine();
    static QString helpText();
    /// The short error for arguments the program does not take (the program then ends
    /// with exit code 2, like other command-line programs).
    static QString refusalText(const QStringList& unknown);

private:
    Action m_action = Action::Run;
    QString m_text;
};
