/*
 * Builds a modal settings dialog whose controls start from the user's stored preferences. For the
 * three reading-aloud keys, the controls start from the home's settings record instead whenever
 * that record sets them. The constructor fills and lays out the controls, disables each control
 * whose key the home's file fixes, and names those keys in a label; fillVoices runs only after
 * m_cboVoice exists. On Save, chosen() merges the controls into a copy of the stored preferences
 * and ProgramPreferences::change applies and writes them. A failed write only shows a warning
 * before the dialog accepts, and Cancel rejects without touching the preferences.
 */
#include "shell/FrmSettings.h"

#include "core/HandleError.h"
#include "shell/ProgramPreferences.h"
#include "widgets/NamedButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ties a form label to its control, so the label's access key moves focus to the control. The
// control's accessible name is the caption after withoutAccessKey, minus its last character; every
// caption passed here ends in a colon, so "&Text size:" loses its colon.
QLabel* formLabel(const QString& caption, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setBuddy(buddy);
    buddy->setAccessibleName(widgets::withoutAccessKey(caption).chopped(1)); // without the colon
    return label;
}

// The first entry of the voice box; it carries an empty string as data, and chosen() stores that
// string as the user's voice.
const QString EngineVoice = QStringLiteral("The engine's own voice");

} // namespace

FrmSettings::FrmSettings(const AppContext& context, ProgramPreferences& preferences, QWidget* parent)
    : QDialog(parent), m_context(context), m_preferences(preferences)
{
    setObjectName(QStringLiteral("FrmSettings"));
    setWindowTitle(QStringLiteral("TarVELO(TM) - Settings"));
    const UserPreferences current = m_preferences.preferences();
    const Settings& settings = m_context.settings;

    m_cboTextSize = new QComboBox(this);
    m_cboTextSize->setObjectName(QStringLiteral("cboTextSize"));
    for (int size : UserPreferences::TextSizes)
        m_cboTextSize->addItem(QStringLiteral("%1%").arg(size), size);
    // Each item's data is its per-cent value, so a size of 150 shows as "150%" and chosen() reads
    // back 150; the stored size is found by that data, not by the text.
    m_cboTextSize->setCurrentIndex(m_cboTextSize->findData(current.textSize));
    m_cboTextSize->setToolTip(QStringLiteral("How large the text and the buttons are in every window "
                                             "(also Ctrl++ and Ctrl+-)"));

    m_cboLook = new QComboBox(this);
    m_cboLook->setObjectName(QStringLiteral("cboLook"));
    // The data is the high-contrast flag itself, so index 1 means true and chosen() reads it with
    // toBool().
    m_cboLook->addItem(QStringLiteral("Standard"), false);
    m_cboLook->addItem(QStringLiteral("High contrast"), true);
    m_cboLook->setCurrentIndex(current.highContrast ? 1 : 0);
    m_cboLook->setToolTip(QStringLiteral("High contrast: black text on white, with thick focus rings"));

    m_cboVoice = new QComboBox(this);
    m_cboVoice->setObjectName(QStringLiteral("cboVoice"));
    m_cboVoice->setToolTip(QStringLiteral("The voice that reads texts without a recorded sound"));
    fillVoices();

    m_spnSpeechRate = new QDoubleSpinBox(this);
    m_spnSpeechRate->setObjectName(QStringLiteral("spnSpeechRate"));
    // The C locale keeps the decimal separator a period whatever the system language, so 0.5 never
    // shows as 0,5.
    m_spnSpeechRate->setLocale(QLocale::c());
    m_spnSpeechRate->setRange(-1.0, 1.0);
    m_spnSpeechRate->setSingleStep(0.1);
    m_spnSpeechRate->setDecimals(1);
    // A rate the home's file sets is shown as it is set; otherwise the user's own rate shows, or
    // the default when they never chose one.
    m_spnSpeechRate->setValue(settings.speechRateInFile ? settings.speech_rate
                                                        : current.speechRate.value_or(Settings::DefaultSpeechRate));
    m_spnSpeechRate->setToolTip(QStringLiteral("From -1.0 (slowest) through 0.0 (normal) to 1.0 (fastest)"));

    m_chkPreferVoice = new QCheckBox(QStringLiteral("The voice reads every text, even where a &recorded sound exists"),
                                     this);
    m_chkPreferVoice->setObjectName(QStringLiteral("chkPreferVoice"));
    m_chkPreferVoice->setChecked(settings.preferVoiceInFile ? settings.prefer_voice : current.preferVoice.value_or(false));

    // A key the home's settings file sets wins for that home: shown, not changeable.
    QStringList homeKeys;
    if (settings.voiceInFile)
        homeKeys << QStringLiteral("voice");
    if (settings.speechRateInFile)
        homeKeys << QStringLiteral("speech_rate");
    if (settings.preferVoiceInFile)
        homeKeys << QStringLiteral("prefer_voice");
    // The voice box also stays disabled when the engine offered no voices, leaving only the
    // engine's own entry (a count of 1).
    m_cboVoice->setEnabled(!settings.voiceInFile && m_cboVoice->count() > 1);
    m_spnSpeechRate->setEnabled(!settings.speechRateInFile);
    m_chkPreferVoice->setEnabled(!settings.preferVoiceInFile);
    m_lblHomeKeys = new QLabel(this);
    m_lblHomeKeys->setObjectName(QStringLiteral("lblHomeKeys"));
    m_lblHomeKeys->setWordWrap(true);
    // With voice and speech_rate set, the label reads "... sets voice, speech_rate, so that is
    // used here."; with no key set it stays hidden.
    m_lblHomeKeys->setText(QStringLiteral("This home's settings file ctinit.ini sets %1, so that is used here.")
                               .arg(homeKeys.join(QStringLiteral(", "))));
    m_lblHomeKeys->setVisible(!homeKeys.isEmpty());

    m_cmdSave = widgets::makeButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Save"),
                                    QStringLiteral("Use these settings now and keep them for next time"));
    m_cmdCancel = widgets::makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                                      QStringLiteral("Close without changing anything"));
    // Save is the dialog's default button, the one Enter presses.
    m_cmdSave->setDefault(true);

    auto* form = new QFormLayout;
    form->setSpacing(10);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    form->addRow(formLabel(QStringLiteral("&Text size:"), m_cboTextSize, this), m_cboTextSize);
    form->addRow(formLabel(QStringLiteral("&Look:"), m_cboLook, this), m_cboLook);
    form->addRow(formLabel(QStringLiteral("&Voice:"), m_cboVoice, this), m_cboVoice);
    form->addRow(formLabel(QStringLiteral("S&peech rate:"), m_spnSpeechRate, this), m_spnSpeechRate);
    form->addRow(m_chkPreferVoice);
    form->addRow(m_lblHomeKeys);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdSave);
    buttons->addWidget(m_cmdCancel);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(22, 18, 22, 18);
    page->setSpacing(16);
    page->addLayout(form);
    page->addStretch(1);
    page->addLayout(buttons);

    // Cancel goes straight to reject(), so nothing the controls show reaches the preferences.
    connect(m_cmdSave, &QPushButton::clicked, this, &FrmSettings::cmdSave_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Tab moves through the form's rows top to bottom, then to Save and Cancel.
    setTabOrder(m_cboTextSize, m_cboLook);
    setTabOrder(m_cboLook, m_cboVoice);
    setTabOrder(m_cboVoice, m_spnSpeechRate);
    setTabOrder(m_spnSpeechRate, m_chkPreferVoice);
    setTabOrder(m_chkPreferVoice, m_cmdSave);
    setTabOrder(m_cmdSave, m_cmdCancel);
    // At least 480 pixels wide; the height is whatever the layout asks for.
    resize(sizeHint().expandedTo(QSize(480, 0)));
}

void FrmSettings::fillVoices()
{
    const Settings& settings = m_context.settings;
    m_cboVoice->addItem(EngineVoice, QString());
    // Only voices that exist are offered: the engine's list, asked once here.
    const QStringList offered = m_context.services.speech ? m_context.services.speech->voiceNames() : QStringList();
    for (const QString& name : offered)
        m_cboVoice->addItem(name, name);
    const QString current = settings.voiceInFile ? settings.voice : m_preferences.preferences().voice;
    // A home-set voice the engine does not list is still added, so the box shows the home's value
    // instead of falling back. A user's own voice that is no longer listed is not added, and the
    // box falls back to the first entry.
    if (settings.voiceInFile && !offered.contains(current) && !current.isEmpty())
        m_cboVoice->addItem(current, current); // the home's choice, shown as it is set
    // An empty current voice matches the first entry's empty data, so it selects "The engine's own
    // voice".
    const int at = m_cboVoice->findData(current);
    m_cboVoice->setCurrentIndex(at >= 0 ? at : 0);
}

UserPreferences FrmSettings::chosen() const
{
    const Settings& settings = m_context.settings;
    // Starts from the stored preferences, so every field the dialog does not show carries over
    // unchanged.
    UserPreferences chosen = m_preferences.preferences();
    chosen.textSize = m_cboTextSize->currentData().toInt();
    chosen.highContrast = m_cboLook->currentData().toBool();
    // The home's keys are not the user's choice: their own choice is kept as it was.
    if (!settings.voiceInFile)
        chosen.voice = m_cboVoice->currentData().toString();
    // Assigning the spin box value records a rate even when the user had none before.
    if (!settings.speechRateInFile)
        chosen.speechRate = m_spnSpeechRate->value();
    if (!settings.preferVoiceInFile)
        chosen.preferVoice = m_chkPreferVoice->isChecked();
    return chosen;
}

void FrmSettings::cmdSave_Click()
{
    // change() applies the preferences before writing them, so they are in force even when the
    // write fails; the dialog closes either way.
    if (!m_preferences.change(chosen()))
        m_context.services.messageBoxes->tell(
            joinLines({QStringLiteral("Your settings are used now, but they could not be kept for next time."),
                       fileLine(m_preferences.path())}),
            QStringLiteral("Warning - Settings NOT saved"), MsgIcon::Exclamation);
    accept();
}
