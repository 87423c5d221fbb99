#include "booklet/FrmDownload.h"

#include "booklet/BookletFile.h"
#include "widgets/NamedButton.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>

namespace {

const QString Starting = QStringLiteral("Starting!........");
const QString Downloading = QStringLiteral("Downloading!........");
const QString Completed = QStringLiteral("Completed!........");
const QString Cancelled = QStringLiteral("Cancel!.........");
const QString PermissionError = QStringLiteral("Error.....Permission!");
const QString ConnectingError = QStringLiteral("Error......Connecting!");
const QString DiskFullError = QStringLiteral("Error.....Disk full!");
const QString NoAnswerError = QStringLiteral("Error......No answer!");
const QString WrongFileError = QStringLiteral("Error.....Not the booklet!");

} // namespace

FrmDownload::FrmDownload(const AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context)
{
    setObjectName(QStringLiteral("FrmDownload"));
    setWindowTitle(QStringLiteral("Download Official Booklet"));
    setModal(true);

    m_label1 = new QLabel(this);
    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setAlignment(Qt::AlignCenter);
    m_progressBar1 = new QProgressBar(this);
    m_progressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    m_progressBar1->setAccessibleName(QStringLiteral("Download progress"));
    m_progressBar1->setMinimumWidth(380);

    m_cmdAgain = widgets::makeButton(this, QStringLiteral("cmdAgain"), QStringLiteral("&Again"),
                                     QStringLiteral("Re-try downloading."));
    m_cmdCancel = widgets::makeButton(this, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"),
                                      QStringLiteral("Cancel internet download."));
    m_cmdExit = widgets::makeButton(this, QStringLiteral("CmdExit"), QStringLiteral("E&xit"),
                                    QStringLiteral("Exit internet download."));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_cmdAgain);
    buttons->addWidget(m_cmdCancel);
    buttons->addWidget(m_cmdExit);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    layout->addWidget(m_label1);
    layout->addWidget(m_progressBar1);
    layout->addLayout(buttons);
    setTabOrder(m_cmdAgain, m_cmdCancel);
    setTabOrder(m_cmdCancel, m_cmdExit);

    connect(m_cmdAgain, &QPushButton::clicked, this, &FrmDownload::cmdAgainClick);
    connect(m_cmdCancel, &QPushButton::clicked, this, &FrmDownload::cmdCancelClick);
    connect(m_cmdExit, &QPushButton::clicked, this, &FrmDownload::CmdExitClick);
    connect(&m_transfer, &BookletTransfer::sizeKnown, this, &FrmDownload::onSizeKnown);
    connect(&m_transfer, &BookletTransfer::chunkWritten, this, &FrmDownload::onChunk);
    connect(&m_transfer, &BookletTransfer::finished, this, &FrmDownload::onFinished);
    m_transfer.setSilenceWatch(m_context.services.timers.get());

    // The window as it loads: no flags set, Again hidden until it can be used.
    m_progressBar1->setRange(0, DefaultMaximum);
    m_progressBar1->setValue(0);
    m_cmdAgain->hide();
    m_label1->setText(Starting);
}

void FrmDownload::setSilenceLimit(int seconds)
{
    m_silenceSeconds = seconds;
    m_transfer.setSilenceWatch(m_context.services.timers.get(), seconds);
}

FrmDownload::~FrmDownload()
{
    m_transfer.disconnect(this);
    m_transfer.stop();
}

void FrmDownload::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // Start once the window is on screen and its modal loop runs, so the buttons answer
    // from the first chunk on.
    QMetaObject::invokeMethod(this, [this] {
        if (!isVisible() || m_exiting)
            return;
        m_closeWhenComplete = true;
        startTransfer();
    }, Qt::QueuedConnection);
}

void FrmDownload::resetForTransfer()
{
    m_cancelled = false;
    m_completed = false;
    m_exiting = false;
    m_cmdAgain->hide();
    m_progressBar1->setRange(0, DefaultMaximum);
    m_progressBar1->setValue(0);
    m_label1->setText(Starting);
}

void FrmDownload::startTransfer()
{
    DownloadFile(BookletFile::downloadAddress(m_context.settings),
                 BookletFile::bookletPath(m_context.settings.home_path));
}

bool FrmDownload::DownloadFile(const QString& szURL, const QString& szFile)
{
    QNetworkAccessManager* manager = m_context.services.network ? m_context.services.network->manager() : nullptr;
    if (!m_transfer.start(manager, QUrl(szURL, QUrl::StrictMode), szFile)) {
        reportCannotWrite();
        Q_EMIT transferEnded();
        return false;
    }
    // Cancel is offered while there is a transfer to cancel.
    m_cmdCancel->setEnabled(true);
    return true;
}

void FrmDownload::reportCannotWrite()
{
    m_label1->setText(PermissionError);
    m_context.services.messageBoxes->tell(QStringLiteral("Cannot Copy!"), QStringLiteral("Error - File Copying"),
                                          MsgIcon::Exclamation);
    m_cmdAgain->show();
}

void FrmDownload::onSizeKnown(qint64 bytes)
{
    // The server told the size: the bar measures the real file, not a guess.
    if (bytes > 0)
        m_progressBar1->setMaximum(int(std::min<qint64>(bytes, std::numeric_limits<int>::max())));
}

void FrmDownload::onChunk(qint64 bytes)
{
    if (!m_cancelled)
        m_label1->setText(Downloading);
    const qint64 value = m_progressBar1->value();
    const qint64 maximum = m_progressBar1->maximum();
    m_progressBar1->setValue(maximum > value + bytes ? int(value + bytes) : int(maximum));
}

void FrmDownload::onFinished(BookletTransfer::Outcome outcome)
{
    m_cmdCancel->setEnabled(false);
    const auto fail = [this](const QString& status, const QStringList& lines, const QString& title) {
        m_label1->setText(status);
        m_cmdAgain->show();
        m_context.services.messageBoxes->tell(joinLines(lines), title, MsgIcon::Exclamation);
    };
    switch (outcome) {
    case BookletTransfer::Outcome::Completed:
        m_completed = true;
        m_label1->setText(Completed);
        break;
    case BookletTransfer::Outcome::Stopped:
        break; // Cancel and Exit have said what there is to say
    case BookletTransfer::Outcome::CannotWrite:
        reportCannotWrite();
        break;
    case BookletTransfer::Outcome::ConnectionError: {
        // A server that cannot be reached is told as it always was; anything else that
        // stopped the download gets a second line saying what happened.
        QStringList lines{QStringLiteral("Error Connecting internet!")};
        const QString why = connectionProblemText();
        if (!why.isEmpty())
            lines.append(why);
        m_label1->setText(ConnectingError);
        m_cmdAgain->show();
        m_context.services.messageBoxes->tell(joinLines(lines), QStringLiteral("Error - Internet error"),
                                              MsgIcon::Exclamation);
        break;
    }
    case BookletTransfer::Outcome::DiskFull: {
        // The size the server announced; the smallest whole booklet while none was.
        const qint64 needed = m_transfer.expectedSize() > 0 ? m_transfer.expectedSize() : BookletFile::SmallestWholeBooklet;
        const qint64 megabytes = std::max<qint64>(1, (needed + 512 * 1024) / (1024 * 1024));
        fail(DiskFullError,
             {QStringLiteral("The disk is full: the booklet could not be saved."),
              QStringLiteral("The booklet on this computer was not changed."),
              QStringLiteral("Free some space on the disk (the booklet needs about %1 MB), then press Again.")
                  .arg(megabytes)},
             QStringLiteral("Error - Disk full"));
        break;
    }
    case BookletTransfer::Outcome::TimedOut:
        fail(NoAnswerError,
             {QStringLiteral("The server stopped answering: nothing came for %1 seconds.").arg(m_silenceSeconds),
              QStringLiteral("Check the internet connection, then press Again.")},
             QStringLiteral("Error - Internet error"));
        break;
    case BookletTransfer::Outcome::NotABooklet:
        fail(WrongFileError,
             {m_transfer.problem(), QStringLiteral("The booklet on this computer was not changed."),
              QStringLiteral("Reference: ") + BookletFile::downloadAddress(m_context.settings)},
             QStringLiteral("Error - Not the booklet"));
        break;
    }
    Q_EMIT transferEnded();
    if (m_completed && m_closeWhenComplete && isVisible())
        accept();
}

QString FrmDownload::connectionProblemText() const
{
    using Problem = BookletTransfer::ConnectionProblem;
    switch (m_transfer.connectionProblem()) {
    case Problem::None:
    case Problem::CannotConnect:
        break;
    case Problem::NotAWebAddress:
        return QStringLiteral("The booklet's address in the settings is not a web address (it must start with "
                              "http:// or https://): ")
               + BookletFile::downloadAddress(m_context.settings);
    case Problem::RedirectedOffTheWeb:
        return QStringLiteral("The server sent the download on to an address that is not a web address.");
    case Problem::ServerRefused:
        return QStringLiteral("The server has no booklet at this address (it answered with error %1).")
            .arg(m_transfer.httpStatus());
    case Problem::ServerFault:
        return QStringLiteral("The server had a fault (error %1) and sent no booklet; try again later.")
            .arg(m_transfer.httpStatus());
    case Problem::TooManyRedirects:
        return QStringLiteral("The server sent the download round in circles from one address to another.");
    case Problem::CutOff:
        return QStringLiteral("The download was cut off before the whole booklet had arrived.");
    case Problem::Undecodable:
        return QStringLiteral("The server's answer arrived packed in a way that could not be unpacked.");
    }
    return QString();
}

void FrmDownload::cmdAgainClick()
{
    resetForTransfer();
    // After a retry the window stays open to show how it went.
    m_closeWhenComplete = false;
    startTransfer();
}

void FrmDownload::cmdCancelClick()
{
    m_cancelled = true;
    m_cmdCancel->setEnabled(false);
    m_cmdAgain->show();
    m_label1->setText(Cancelled);
    m_transfer.stop();
}

void FrmDownload::CmdExitClick()
{
    m_exiting = true;
    m_transfer.stop();
    close();
}

void FrmDownload::done(int result)
{
    m_transfer.stop();
    if (!m_completed) {
        m_context.services.messageBoxes->tell(
            joinLines({QStringLiteral("You have NOT downloaded the official study guide for the citizenship test."),
                       QStringLiteral("The Hints functions will not work until, the file is downloaded."),
                       QStringLiteral("Reference: ") + BookletFile::downloadAddress(m_context.settings)}),
            QStringLiteral("Warning - Didn't completed download!"), MsgIcon::Exclamation);
    }
    QDialog::done(result);
}
