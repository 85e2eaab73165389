/*
 * Translates system and Qt file errors into the program's run-time numbers. Where the cause alone
 * does not tell a missing file from a missing folder, the file system is asked again after the
 * failure, so the answer reflects its state at that later moment. Both mappings give 0 for no
 * error and fall back to PathFileAccess for causes not listed.
 */
#include "platform/core/ErrorCode.h"

#include "platform/core/PathCodec.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>

namespace platform {

QString formatErrorNumber(qint64 number)
{
    if (number < 0)
        return QString::number(number);
    return QLatin1Char(' ') + QString::number(number);
}

static bool parentFolderExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    // QFileInfo would ask the system under a re-encoded name; only the
    // folder's text is taken from it.
    struct stat st {};
    // A bare name such as "a.txt" is resolved against the current folder, so that folder is the
    // one tested. stat() follows links: a link to a folder counts as a folder.
    return ::stat(pathBytes(QFileInfo(path).absolutePath()).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

int errorFromErrno(int e, const QString &path)
{
    switch (e) {
    case 0: return 0;
    // The system reports ENOENT both for a missing file and for a missing folder on the way to it;
    // the parent decides between 53 and 76.
    case ENOENT: return parentFolderExists(path) ? err::FileNotFound : err::PathNotFound;
    case ENOTDIR: return err::PathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return err::PathFileAccess;
    case EBUSY:
    case ETXTBSY:
    case EWOULDBLOCK: return err::PermissionDenied;
    case EIO: return err::DeviceIO;
    case ENXIO:
    case ENODEV:
    case ESTALE:
    case ENETDOWN:
    case ENETUNREACH:
    case ENETRESET:
    case ECONNABORTED:
    case ECONNRESET:
    case ECONNREFUSED:
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ETIMEDOUT:
    case ENOLINK:
    case EREMOTEIO: return err::DeviceUnavailable;
#ifdef ENOMEDIUM
    case ENOMEDIUM: return err::DiskNotReady;
#endif
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return err::DiskFull;
    case ENAMETOOLONG:
    case ELOOP:
    case EBADF:
    case EINVAL: return err::BadFileName;
    case EMFILE:
    case ENFILE: return err::TooManyFiles;
    case EEXIST: return err::FileExists;
    case EXDEV: return err::RenameAcrossDrives;
    case ENOMEM: return err::OutOfMemory;
    default: return err::PathFileAccess;
    }
}

int errorFromFileError(QFileDevice::FileError error, const QString &path)
{
    switch (error) {
    case QFileDevice::NoError: return 0;
    // Qt gives OpenError without a cause, so the name is looked up now: gone means 53 or 76, still
    // there means 75. lstat() does not follow links, so a link whose target is missing counts as
    // there. An empty path skips the lookup.
    case QFileDevice::OpenError: {
        struct stat st {};
        if (!path.isEmpty() && ::lstat(pathBytes(path).constData(), &st) != 0)
            return parentFolderExists(path) ? err::FileNotFound : err::PathNotFound;
        return err::PathFileAccess;
    }
    case QFileDevice::ReadError: return err::DeviceIO;
    case QFileDevice::WriteError: return err::DeviceIO;
    case QFileDevice::ResourceError: return err::DiskFull;
    case QFileDevice::PermissionsError: return err::PathFileAccess;
    case QFileDevice::RenameError:
    case QFileDevice::RemoveError:
    case QFileDevice::CopyError:
    case QFileDevice::PositionError:
    case QFileDevice::ResizeError:
    case QFileDevice::FatalError:
    case QFileDevice::UnspecifiedError:
    case QFileDevice::AbortError:
    case QFileDevice::TimeOutError:
    default: return err::PathFileAccess;
    }
}

} // namespace platform
