#pragma once

#include <QString>
#include <QStringList>

/// What the program was asked to do on its command line. Read before any window system
/// is touched, so --help and --version work without a display and beside a running copy.
class CommandLine {
public:
    enum class Action { Run, ShowHelp, ShowVersion, Refuse };

    /// Reads the arguments after the program name: --help (-h), --version (-v), Qt's own
    /// options (-platform, -style, ...), which are left for Qt, and anything else, which is
    /// refused here, before a window system is needed (without a display Qt would end the
    /// program before it could say what was wrong). "--" ends the options; the program takes
    /// no other arguments, so anything after it is refused too.
    static CommandLine read(const QStringList& arguments);

    /// The arguments Qt left over: this program takes none besides --help and --version
    /// (and a lone "--").
    static QStringList unknownArguments(const QStringList& arguments);
    /// `arguments` without Qt's own options and their values.
    static QStringList withoutQtOptions(const QStringList& arguments);

    Action action() const { return m_action; }
    /// What the action prints before the program ends (the help or the version line on
    /// standard output, the refusal on standard error, with exit code 2); empty for Run.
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
