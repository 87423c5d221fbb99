#pragma once

#include "core/UserPreferences.h"
#include "shell/ProgramStyle.h"

#include <QFont>
#include <QObject>
#include <QPalette>

#include <memory>

class QApplication;
class QWidget;
class ScreenInfo;
class SpeechOutput;
struct Settings;

/// The user's own preferences while the program runs: reads them once at start, applies
/// the text size and the look to every window (the application's font and stylesheet,
/// re-applied on each change), takes Ctrl++, Ctrl+- and Ctrl+0 in every window, and
/// saves each change to the user's preferences file. The booklet keeps Ctrl++ and
/// Ctrl+- for its own zoom: its shortcuts take the keys before they reach here.
class ProgramPreferences : public QObject {
    Q_OBJECT
public:
    /// `settings` is the program's one settings record, whose voice values a change
    /// updates where ctinit.ini left them out; `screen` bounds the windows' growth.
    ProgramPreferences(QApplication& app, Settings& settings, std::shared_ptr<ScreenInfo> screen,
                       std::shared_ptr<SpeechOutput> speech, QString path = UserPreferences::defaultPath());
    ~ProgramPreferences() override;

    /// Reads the file and applies the look; from now on the keys work.
    void start();

    const UserPreferences& preferences() const { return m_preferences; }
    const QString& path() const { return m_path; }

    /// Takes new preferences: applies them at once and saves them. False when they could
    /// not be saved (they stay in force for this run).
    bool change(const UserPreferences& preferences);
    /// One text size larger (`steps` > 0) or smaller; saved like any change.
    bool stepTextSize(int steps);

    /// The look's scale on fonts and stylesheet sizes, 1.0 at 100 %.
    double textScale() const { return m_preferences.textSize / 100.0; }

    /// Grows a window with a layout to the size its controls ask for at this text size,
    /// as far as the screen allows, and keeps it on the screen.
    void fitToScreen(QWidget& window) const;

Q_SIGNALS:
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void applyLook();
    void applySpeech();
    /// Fonts a window sets in code (headings, titles) follow the text size too.
    void scaleOwnFonts(QWidget& root) const;

    QApplication& m_app;
    Settings& m_settings;
    std::shared_ptr<ScreenInfo> m_screen;
    std::shared_ptr<SpeechOutput> m_speech;
    QString m_path;
    UserPreferences m_preferences;
    QFont m_baseFont;
    QPalette m_basePalette;
    bool m_started = false;
};
