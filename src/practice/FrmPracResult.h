#pragma once

#include "practice/PracticeResult.h"
#include "session/AppContext.h"

#include <QDialog>

#include <array>

class FrmPracQuest;
class QLabel;
class QPushButton;

/// The summary of a practice run: right and wrong answers per booklet Part and in
/// total, the percentage, and the same written to the day's result file in the home
/// folder. Every way out except ending the program clears the practice answers, so the
/// next result starts from nothing.
class FrmPracResult : public QDialog {
    Q_OBJECT
public:
    FrmPracResult(const AppContext& context, FrmPracQuest& practice);

    const PracticeTally& tally() const { return m_tally; }
    /// The result file's full path.
    QString resultPath() const { return m_path; }
    /// Why the file could not be written; empty when it was.
    QString saveFailure() const { return m_saveFailure; }

    /// The close box and Escape: the answers are cleared and the practice goes on.
    void reject() override;

private:
    void load();
    void ClearPracticeAnswers();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();
    QLabel* addLabel(const QString& name, const QString& caption);

    AppContext m_context;
    FrmPracQuest& m_practice;
    PracticeTally m_tally;
    QString m_path;
    QString m_saveFailure;
    std::array<QLabel*, 3> m_label1{};
    std::array<QLabel*, 10> m_lblResult{};
    QLabel* m_lblsave = nullptr;
};
