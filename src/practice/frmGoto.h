#pragma once

#include "session/AppContext.h"

#include <QDialog>

class FrmPracQuest;
class QLineEdit;
class QPushButton;

/// Jump to a question by its number, as the practice window shows it ("Question n").
/// A number beyond the current range goes to its last question; a bad entry is refused
/// with a warning and the current number is put back.
class frmGoto : public QDialog {
    Q_OBJECT
public:
    frmGoto(const AppContext& context, FrmPracQuest& practice);

private:
    void Command1_Click();
    void refuse();

    AppContext m_context;
    FrmPracQuest& m_practice;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_command1 = nullptr;
};
