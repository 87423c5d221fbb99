#pragma once

#include "booklet/BookletTransfer.h"
#include "session/AppContext.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

/// Fetches the official booklet into the home folder, shown modally by the hint flow.
/// The transfer starts when the window is first shown and closes the window when it
/// completes; Cancel stops it, Again starts it anew, Exit stops it and closes.
class FrmDownload : public QDialog {
    Q_OBJECT
public:
    /// The bar's maximum while the server has not told the size.
    static constexpr int DefaultMaximum = 5000000;

    explicit FrmDownload(const AppContext& context, QWidget* parent = nullptr);
    ~FrmDownload() override;

    /// Starts fetching `szURL` into `szFile`. False when the transfer could not start
    /// (the target cannot be written); the outcome of a started transfer arrives later
    /// and is read from completed().
    bool DownloadFile(const QString& szURL, const QString& szFile);

    bool cancelled() const { return m_cancelled; }
    bool completed() const { return m_completed; }
    bool exiting() const { return m_exiting; }
    bool transferRunning() const { return m_transfer.isRunning(); }

    /// Seconds without a byte before a transfer gives up.
    void setSilenceLimit(int seconds);

    void cmdAgainClick();
    void cmdCancelClick();
    void CmdExitClick();

    /// Every way of closing ends here: a running transfer is stopped, and the user is
    /// warned when the booklet did not arrive.
    void done(int result) override;

Q_SIGNALS:
    /// A transfer ended (completed, stopped or failed); for callers that wait on it.
    void transferEnded();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void resetForTransfer();
    void startTransfer();
    void onSizeKnown(qint64 bytes);
    void onChunk(qint64 bytes);
    void onFinished(BookletTransfer::Outcome outcome);
    void reportCannotWrite();
    /// The second line of the connection error: what went wrong, when it was more than
    /// a server that could not be reached.
    QString connectionProblemText() const;

    AppContext m_context;
    BookletTransfer m_transfer;
    bool m_cancelled = false;
    bool m_completed = false;
    bool m_exiting = false;
    bool m_started = false;
    int m_silenceSeconds = BookletTransfer::DefaultSilenceSeconds;
    bool m_closeWhenComplete = false; ///< the transfer started on showing closes the window

    QProgressBar* m_progressBar1 = nullptr;
    QLabel* m_label1 = nullptr;
    QPushButton* m_cmdAgain = nullptr;
    QPushButton* m_cmdCancel = nullptr;
    QPushButton* m_cmdExit = nullptr;
};
