#pragma once

#include "core/ResultFileWriter.h"
#include "history/HistorySnapshot.h"
#include "history/ProgressReport.h"
#include "history/QuestionKey.h"
#include "progress/HistoryReading.h"
#include "progress/ReadinessReport.h"
#include "sampletest/ReadinessEstimate.h"
#include "session/AppContext.h"

#include <QFutureWatcher>
#include <QWidget>

#include <cstdint>
#include <optional>

class QChartView;
class QDateEdit;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextBrowser;

/// "My Progress": what the learner has answered, Part by Part and week by week, the
/// sample tests they sat, their weekly goal, and "Am I ready?", the chance of passing each
/// test on a day they choose. Reads the study history afresh each time it is made, from a
/// read-only connection of its own, and never writes to it.
class FrmProgress : public QWidget {
    Q_OBJECT
public:
    explicit FrmProgress(const AppContext& context, QWidget* parent = nullptr);
    ~FrmProgress() override;

    /// Brings the window to the front with the focus on its tabs.
    void load();

    /// True from the opening until the history has been read and shown.
    bool isReading() const;
    /// True while "Am I ready?" is being worked out, until its figures are shown.
    bool isEstimating() const;

    QTabWidget* tabs() const { return m_tabs; }
    QLabel* lblNoHistory() const { return m_noHistory; }
    QTableWidget* tblParts() const { return m_parts; }
    QTableWidget* tblTests() const { return m_tests; }
    QChartView* chtAccuracy() const { return m_chart; }
    QLabel* lblGoal() const { return m_goal; }
    QDateEdit* dtTestDate() const { return m_testDate; }
    QTextBrowser* txtReadiness() const { return m_readiness; }
    QLabel* lblStatus() const { return m_status; }
    QPushButton* cmdExport() const { return m_export; }
    QPushButton* cmdImport() const { return m_import; }
    QPushButton* cmdPractise() const { return m_practise; }
    /// The questions "Practise these" opens: every question suggested, in the order shown.
    const QList<int>& suggestedQuestions() const { return m_suggested; }
    QPushButton* cmdReturn() const { return m_return; }

    /// The readiness figures last shown, one per rule set.
    const QVector<ReadinessReport::RuleSetChance>& readiness() const { return m_shownReadiness; }

    static const QString NoHistoryText;
    static const QString ReadingText;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* makeProgressPage();
    QWidget* makeReadinessPage();
    void readHistory();
    void historyRead();
    void showProgress();
    void estimateReadiness();
    void showReadiness();
    void practiseSuggested();
    void exportAnswers();
    void exportDone();
    void importAnswers();
    void importDone();
    void enableFileButtons();

    /// What the export's worker did: read the answers, and saved them or not.
    struct ExportOutcome {
        bool read = false;
        FileSaveOutcome saved;
    };
    /// What the import's worker did: why nothing was changed, or how many answers were added.
    struct ImportOutcome {
        QString problem;
        int added = 0;
        int total = 0;
    };

    AppContext m_context;
    QString m_historyPath;
    QFutureWatcher<HistoryReading> m_reading;
    bool m_readingPending = false; ///< until the history read has been shown
    bool m_estimatePending = false; ///< until the last estimate asked for has been shown
    bool m_hasHistory = false;
    HistorySnapshot m_history;
    QList<QuestionKey> m_bank;
    ProgressReport m_report;
    QVector<TestRules> m_ruleSets;
    ReadinessEstimate::Bank m_readinessBank;
    std::uint32_t m_seed = ReadinessEstimate::DefaultSeed;
    QFutureWatcher<QVector<ReadinessReport::RuleSetChance>> m_estimate;
    QDate m_estimatedFor;
    QVector<ReadinessReport::RuleSetChance> m_shownReadiness;
    QFutureWatcher<ExportOutcome> m_exporting;
    QString m_exportPath;
    QFutureWatcher<ImportOutcome> m_importing;
    QString m_importPath;

    QTabWidget* m_tabs = nullptr;
    QLabel* m_noHistory = nullptr;
    QWidget* m_progressContent = nullptr;
    QTableWidget* m_parts = nullptr;
    QChartView* m_chart = nullptr;
    QLabel* m_chartHeading = nullptr;
    QLabel* m_testsHeading = nullptr;
    QTableWidget* m_tests = nullptr;
    QLabel* m_goal = nullptr;
    QLabel* m_readyNoHistory = nullptr;
    QWidget* m_readinessContent = nullptr;
    QDateEdit* m_testDate = nullptr;
    QLabel* m_readyWorking = nullptr;
    QTextBrowser* m_readiness = nullptr;
    QLabel* m_status = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_import = nullptr;
    QPushButton* m_practise = nullptr;
    QList<int> m_suggested;
    QPushButton* m_return = nullptr;
};
