#pragma once
// Run-time error numbers.
//
// Every error handler of the program speaks in these numbers (53 a file not
// found, 76 a folder not found, ...). System failures are captured where they
// happen (errno, QFileDevice::FileError) and mapped here; boxes show the
// description of the number in the interface language
// (shared::errorDescription), never the system's own message.

#include <QFileDevice>
#include <QString>

namespace platform {

namespace err {
inline constexpr int InvalidCall = 5;
inline constexpr int Overflow = 6;
inline constexpr int OutOfMemory = 7;
inline constexpr int SubscriptOutOfRange = 9;
inline constexpr int DivisionByZero = 11;
inline constexpr int TypeMismatch = 13;
inline constexpr int BadFileName = 52;
inline constexpr int FileNotFound = 53;
inline constexpr int BadFileMode = 54;
inline constexpr int DeviceIO = 57;
inline constexpr int FileExists = 58;
inline constexpr int DiskFull = 61;
inline constexpr int InputPastEnd = 62;
inline constexpr int TooManyFiles = 67;
inline constexpr int DeviceUnavailable = 68;
inline constexpr int PermissionDenied = 70;
inline constexpr int DiskNotReady = 71;
inline constexpr int RenameAcrossDrives = 74;
inline constexpr int PathFileAccess = 75;
inline constexpr int PathNotFound = 76;
inline constexpr int InvalidPropertyValue = 380;
} // namespace err

// The number as the run time wrote it in messages: " 53", " 0", "-5".
QString formatErrorNumber(qint64 number);

// Maps an errno value captured at the failing call. `path` is the file the
// call was about: ENOENT gives 53 when its parent folder exists, else 76.
int errorFromErrno(int errnoValue, const QString &path = QString());

// Maps the error of a failed QFile operation on `path`. Qt keeps no errno, so
// callers that need the exact cause should prefer the errno-capturing helpers
// of the file-system functions; this is the fallback for QFile-based code.
int errorFromFileError(QFileDevice::FileError error, const QString &path = QString());

// A result that carries an error number (0 = success).
struct Status {
    int error = 0;
    bool ok() const { return error == 0; }
    explicit operator bool() const { return ok(); }
    static Status success() { return {}; }
    static Status failure(int number) { return Status{number}; }
};

} // namespace platform
