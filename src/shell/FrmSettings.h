#pragma once

#include "core/UserPreferences.h"
#include "session/AppContext.h"

#include <QDialog>

class ProgramPreferences;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;

/// The user's own settings, opened from the menu: text size, look, voice, speech rate
/// and whether the voice reads even where a recorded sound exists. Save applies them at
/// once and keeps them for this user; a reading-aloud key the home's ctinit.ini sets is
/// shown but cannot be changed here, since that key wins for the home.
class FrmSettings : public QDialog {
    Q_OBJECT
public:
    FrmSettings(const AppContext& context, ProgramPreferences& preferences, QWidget* parent = nullptr);

    /// The preferences the controls show now.
    UserPreferences chosen() const;

    QComboBox* cboTextSize() const { return m_cboTextSize; }
    QComboBox* cboLook() const { return m_cboLook; }
    QComboBox* cboVoice() const { return m_cboVoice; }
    QDoubleSpinBox* spnSpeechRate() const { return m_spnSpeechRate; }
    QCheckBox* chkPreferVoice() const { return m_chkPreferVoice; }
    QPushButton* cmdSave() const { return m_cmdSave; }
    QPushButton* cmdCancel() const { return m_cmdCancel; }

private:
    void cmdSave_Click();
    /// Lists the engine's voices, and the one chosen only when the engine offers it.
    void fillVoices();

    AppContext m_context;
    ProgramPreferences& m_preferences;
    QComboBox* m_cboTextSize = nullptr;
    QComboBox* m_cboLook = nullptr;
    QComboBox* m_cboVoice = nullptr;
    QDoubleSpinBox* m_spnSpeechRate = nullptr;
    QCheckBox* m_chkPreferVoice = nullptr;
    QLabel* m_lblHomeKeys = nullptr;
    QPushButton* m_cmdSave = nullptr;
    QPushButton* m_cmdCancel = nullptr;
};
