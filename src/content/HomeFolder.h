#pragma once

#include <QString>

#include <utility>

/// Where each file of the home folder lives. Every window and loader builds its paths
/// here, so a name is spelled once and every path is built the same way.
class HomeFolder {
public:
    inline static const QString BookletName = QStringLiteral("Australian_Citizenship_2009.pdf");
    inline static const QString InstallerName = QStringLiteral("AdbeRdr812_en_US.exe");
    inline static const QString HelpName = QStringLiteral("tarvelo2.chm");
    inline static const QString RightSound = QStringLiteral("chimes.wav");
    inline static const QString WrongSound = QStringLiteral("chord.wav");
    inline static const QString RightPicture = QStringLiteral("greentick1.gif");
    inline static const QString WrongPicture = QStringLiteral("redcross1.gif");
    /// The word list behind the word help; a home without it has no word help.
    inline static const QString GlossaryName = QStringLiteral("glossary.tsv");

    explicit HomeFolder(QString homePath) : m_home(std::move(homePath)) {}

    /// home + "/" + a file's name (a content file, a picture, a result file).
    QString file(const QString& name) const { return m_home + QLatin1Char('/') + name; }
    /// home + "/Audio/" + a wave file's name.
    QString wave(const QString& name) const { return m_home + QStringLiteral("/Audio/") + name; }

    QString booklet() const { return file(BookletName); }
    QString installer() const { return file(InstallerName); }
    QString helpFile() const { return file(HelpName); }
    QString glossary() const { return file(GlossaryName); }
    /// The sound of a right or a wrong answer.
    QString answerSound(bool right) const { return wave(right ? RightSound : WrongSound); }
    /// The tick or the cross shown for a right or a wrong answer.
    QString answerPicture(bool right) const { return file(right ? RightPicture : WrongPicture); }

private:
    QString m_home;
};
