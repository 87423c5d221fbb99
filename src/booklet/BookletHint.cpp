#include "booklet/BookletHint.h"

#include "booklet/BookletFile.h"
#include "booklet/FrmDownload.h"
#include "booklet/frmPDF.h"

#include <QApplication>
#include <QFileInfo>
#include <QUrl>

namespace {

// Quoted in the message for a failed installer start.
const QString ReaderVendorAddress = QStringLiteral("https://get.adobe.com/reader/");
const QString SupportEmail = QStringLiteral("support@tarvelo2.com.au");

/// Offers the reader's installer. Always ends the hint: the booklet is not shown in this run.
void offerReaderInstaller(const AppContext& context)
{
    MessageBoxService& boxes = *context.services.messageBoxes;
    const MsgAnswer answer =
        boxes.ask({joinLines({QStringLiteral("Acrobat Reader not found! "),
                              QStringLiteral("Press OK to install Adobe Acrobat Reader from this program!")}),
                   QStringLiteral("Warning - Adobe Acrobat Reader not found"), MsgButtons::OkCancel,
                   MsgIcon::Exclamation, std::nullopt});
    if (answer != MsgAnswer::Ok)
        return;
    // The desktop would happily take a path that leads nowhere; a missing installer is a
    // failed start, as it was for the shell.
    const QString installer = BookletFile::installerPath(context.settings.home_path);
    const bool started = QFileInfo(installer).isFile() && context.services.desktop->openUrl(QUrl::fromLocalFile(installer));
    if (started)
        return;
    boxes.tell(joinLines({QStringLiteral("Require file NOT found!"),
                          QStringLiteral("1) Get Free Adobe Acrobat Reader from ") + ReaderVendorAddress,
                          QStringLiteral("2) Install Reader from installation CD "),
                          QStringLiteral("3) Email ") + SupportEmail}),
               QStringLiteral("Warning - Require Adobe Acrobat Reader not found"), MsgIcon::Exclamation);
}

void reportDamaged(const AppContext& context, const QString& path)
{
    context.services.messageBoxes->tell(joinLines({QStringLiteral("Official PDF file is corrupted!"),
                                                   QStringLiteral("The user will need to re-download from the Internet!"),
                                                   QStringLiteral("Warning - Official Study guide is corrupted!")}),
                                        QString());
    BookletFile::removeDamaged(path);
}

/// A file of the right size that is no readable PDF: said plainly, and deleted only
/// when the user agrees, so the next hint can offer the download.
void reportUnreadable(const AppContext& context, const QString& path)
{
    const MsgAnswer answer = context.services.messageBoxes->ask(
        {joinLines({QStringLiteral("The official study guide cannot be opened: the file is damaged."), path,
                    QStringLiteral("Click YES to delete it; the next hint then offers to download it again.")}),
         QStringLiteral("Warning - Official Study guide cannot be opened!"), MsgButtons::YesNo, MsgIcon::Exclamation,
         std::nullopt});
    if (answer == MsgAnswer::Yes)
        BookletFile::removeDamaged(path);
}

/// A booklet locked with a password cannot be shown, and downloading the official one is
/// the way out; it is deleted only when the user agrees.
void reportPasswordProtected(const AppContext& context, const QString& path)
{
    const MsgAnswer answer = context.services.messageBoxes->ask(
        {joinLines({QStringLiteral("The official study guide cannot be opened: it is protected by a password."), path,
                    QStringLiteral("The official booklet has no password. Click YES to delete this file; the next hint "
                                   "then offers to download the official booklet.")}),
         QStringLiteral("Warning - Official Study guide is protected by a password!"), MsgButtons::YesNo,
         MsgIcon::Exclamation, std::nullopt});
    if (answer == MsgAnswer::Yes)
        BookletFile::removeDamaged(path);
}

void reportNotAFile(const AppContext& context, const QString& path)
{
    context.services.messageBoxes->tell(
        joinLines({QStringLiteral("Something that is not a file stands where the official study guide belongs:"), path,
                   QStringLiteral("Move or rename it, then press Hints again to download the guide.")}),
        QStringLiteral("Warning - Official Study guide not found!"), MsgIcon::Exclamation);
}

void offerDownload(const AppContext& context, QWidget* caller)
{
    const MsgAnswer answer = context.services.messageBoxes->ask(
        {joinLines({QStringLiteral("Official PDF file doesn't exist!"),
                    QStringLiteral("The user will need to download from the Internet!"),
                    QStringLiteral("Click YES to download and NO to cancel and return to Tarvelo.")}),
         QStringLiteral("Warning - Official Study guide not found!"), MsgButtons::OkCancel, MsgIcon::Exclamation,
         std::nullopt});
    if (answer != MsgAnswer::Ok)
        return;
    FrmDownload download(context, caller);
    download.exec();
}

} // namespace

void ShowBookletHint(const AppContext& context, QWidget* caller, frmPDF& viewer, const HintPosition& hint)
{
    if (context.services.reader && !context.services.reader->readerInstalled()) {
        offerReaderInstaller(context);
        return;
    }

    const QString path = BookletFile::bookletPath(context.settings.home_path);
    switch (BookletFile::inspect(path)) {
    case BookletFile::State::Whole: {
        viewer.setHintPara(path, hint.page, hint.left, hint.top, hint.width, hint.height);
        const QSize screen = context.services.screen->screenSize();
        viewer.resize(viewer.width(), int(screen.height() * 0.9));
        switch (viewer.load()) {
        case frmPDF::LoadResult::Unreadable:
            viewer.hide();
            reportUnreadable(context, path);
            return;
        case frmPDF::LoadResult::PasswordProtected:
            viewer.hide();
            reportPasswordProtected(context, path);
            return;
        case frmPDF::LoadResult::Shown:
        case frmPDF::LoadResult::NoDocument:
            break;
        }
        // Over a modal window (the explanation window is one) a modeless viewer would take
        // no clicks until that window closed; it becomes modal itself there instead.
        QWidget* modal = QApplication::activeModalWidget();
        const Qt::WindowModality modality = modal && modal != &viewer ? Qt::ApplicationModal : Qt::NonModal;
        if (viewer.windowModality() != modality) {
            viewer.hide(); // modality changes only take effect on hidden windows
            viewer.setWindowModality(modality);
        }
        viewer.show();
        viewer.raise();
        viewer.activateWindow();
        return;
    }
    case BookletFile::State::Damaged:
        reportDamaged(context, path);
        return;
    case BookletFile::State::Missing:
        offerDownload(context, caller);
        return;
    case BookletFile::State::NotAFile:
        reportNotAFile(context, path);
        return;
    }
}
