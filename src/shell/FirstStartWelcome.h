#pragma once

#include "core/Services.h"

#include <QDialog>

class QLabel;
class QPushButton;

/// The short welcome over the menu on the first start after installing: what the
/// menu's parts are for, in plain words. OK starts with the sample questions; a user
/// with a question folder of their own may choose it instead.
class FirstStartWelcome : public QDialog {
    Q_OBJECT
public:
    static const QString Title;
    /// The title of the folder dialog.
    static const QString ChooseFolderTitle;

    FirstStartWelcome(const Services& services, QWidget* parent = nullptr);

    /// The folder the user chose and the program now uses; empty while the sample stays.
    QString chosenFolder() const { return m_chosenFolder; }

    QLabel* welcomeText() const { return m_text; }
    QPushButton* okButton() const { return m_ok; }
    QPushButton* chooseFolderButton() const { return m_chooseFolder; }

private:
    /// Asks for a folder and takes it when it holds questions; otherwise says so and the
    /// welcome stays open on the sample questions.
    void chooseFolder();

    Services m_services;
    QString m_chosenFolder;
    QLabel* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_chooseFolder = nullptr;
};
