#include "core/HandleError.h"

#include "core/AppInfo.h"
#include "core/MessageBoxService.h"
#include "core/Services.h"

#include <cstdint>
#include <limits>

namespace {

QStringList explanationFor(int number)
{
    const bool fits16Bits = number >= std::numeric_limits<std::int16_t>::min()
                            && number <= std::numeric_limits<std::int16_t>::max();
    if (!fits16Bits)
        return {QStringLiteral("Other Unknown/not recognised error!"), QStringLiteral("1) Please contact support! ")};

    switch (number) {
    case 5:
    case 9:
        return {QStringLiteral("Run-time Error!"), QStringLiteral("1) Please contact support!")};
    case 52:
    case 53:
    case 54:
    case 75:
    case 76:
        return {QStringLiteral("File error - either file/path not exist/not found!"),
                QStringLiteral("1) User can re-install software"),
                QStringLiteral("2) Contact Adminstrator and set priviledge"),
                QStringLiteral("3) Contact Tarvelo support")};
    case 70:
        return {QStringLiteral("Require Admin Priviledge to run the program!"),
                QStringLiteral("1) Contact administrator!"), QStringLiteral("2) Please contact support!")};
    default:
        return {QStringLiteral("Other Unknown/not recognised error!"), QStringLiteral("1) Please contact support! ")};
    }
}

const QString SuggestRestart =
    QStringLiteral("1) We suggest you to exit this program and restart/reinstall the program");

} // namespace

QString makerWebAddress()
{
    return AppInfo::MakerWebAddress;
}

QString fileLine(const QString& file)
{
    return QStringLiteral("File: ") + file;
}

bool HandleError(MessageBoxService& dialogs, ProgramEnd& programEnd, int number, const QString& label,
                 const QString& file)
{
    const QString title = QStringLiteral("Error %1 in %2").arg(number).arg(label);
    QStringList lines = explanationFor(number);
    if (!file.isEmpty())
        lines << fileLine(file);
    const MsgAnswer choice =
        dialogs.ask({joinLines(lines), title, MsgButtons::AbortRetryIgnore, MsgIcon::Critical, std::nullopt});

    const QString followUpTitle = QStringLiteral("Warning!");
    const QString contact = QStringLiteral("2) Contact Manufacturer (") + makerWebAddress() + QStringLiteral(")");
    if (choice == MsgAnswer::Retry) {
        dialogs.tell(joinLines({QStringLiteral("Retry fail! Some of the functions in this program will not operate correctly!"),
                                SuggestRestart, contact}),
                     followUpTitle);
        return true;
    }
    if (choice == MsgAnswer::Ignore) {
        dialogs.tell(joinLines({QStringLiteral("Some of the functions in this program will not operate correctly!"),
                                SuggestRestart, contact}),
                     followUpTitle);
        return true;
    }
    dialogs.tell(joinLines({QStringLiteral("Program Abort! Please READ the below action!"), SuggestRestart,
                            QStringLiteral("2) Contact Manufacturer for assistance (") + makerWebAddress()
                                + QStringLiteral(")")}),
                 followUpTitle);
    programEnd.endNow(1);
    return false;
}
