#include "core/FileAccess.h"

#include "core/RunTimeError.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

int openFailureNumber(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return ErrorNumber::PathFileAccessError;
    }
    return (errno == EACCES || errno == EPERM) ? ErrorNumber::PermissionDenied : ErrorNumber::PathFileAccessError;
}
