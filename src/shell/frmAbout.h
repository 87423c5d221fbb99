#pragma once

#include "session/AppContext.h"

#include <QDialog>

#include <cstdint>

class QLabel;
class QPlainTextEdit;
class QPushButton;

/// The about box: the program's name, version, notices and contact details, and a button
/// that starts the desktop's system-information tool. Shown modally over the menu.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(const AppContext& context, QWidget* parent = nullptr);

    /// Starts the system-information tool, or explains that it cannot.
    void StartSysInfo();
    /// Reads the value `SubKeyRef` of the key `KeyName` under `KeyRoot` into `KeyVal`.
    /// True when the value was read; otherwise `KeyVal` is empty.
    bool GetKeyValue(std::uint32_t KeyRoot, const QString& KeyName, const QString& SubKeyRef, QString& KeyVal);

    QLabel* lblTitle() const { return m_lblTitle; }
    QLabel* lblVersion() const { return m_lblVersion; }
    QPlainTextEdit* Text1() const { return m_text1; }
    QPushButton* cmdOK() const { return m_cmdOK; }
    QPushButton* cmdSysInfo() const { return m_cmdSysInfo; }

private:
    void Form_Load();

    AppContext m_context;
    QLabel* m_picIcon = nullptr;
    QLabel* m_lblTitle = nullptr;
    QLabel* m_lblVersion = nullptr;
    QPlainTextEdit* m_text1 = nullptr;
    QPushButton* m_cmdOK = nullptr;
    QPushButton* m_cmdSysInfo = nullptr;
};
