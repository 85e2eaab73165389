#pragma once
// Injected failures of file operations, so that error paths can be tested.
//
// Tests run as root in CI, where file modes stop nothing, and a device that
// disconnects or a file another task locks cannot be provoked on demand. So
// every file operation of the program's readers and writers asks
// FileFaults::check() first; when a test has armed a fault that matches the
// file and the operation, the operation fails with the fault's run-time
// error number (53, 70, 75 ...) instead of running.
//
// A fault matches one file (its path, compared as an absolute, cleaned path;
// an empty path matches every file) and one kind of operation. It lets
// `after` matching operations pass, then fails `times` of them in a row
// (FileFaults::Always: every later one), then is used up. Each armed fault
// counts every matching operation; when several would fail the same
// operation, the one armed first gives the error.
//
// A fault whose error is FileFaults::Kill does not fail the operation: the
// process dies there at once by SIGKILL, as a killed program would, so that
// a test (in a child process) can stop a conversion at a chosen point and
// look at what it left.
//
// With nothing armed, check() is one atomic load. Thread-safe.

#include <QString>

namespace platform {

// List: listing a folder's names (the path is the folder's).
enum class FileOperation { Open, Read, Write, Seek, Remove, Rename, List };

struct FileFault {
    QString path; // empty: any file
    FileOperation operation = FileOperation::Open;
    int error = 0; // run-time error number to fail with
    int after = 0; // matching operations that succeed first
    int times = 1; // failures in a row, or FileFaults::Always
};

class FileFaults {
public:
    static constexpr int Always = -1;
    // The error of a fault that kills the process instead of failing.
    static constexpr int Kill = -9;

    // Arms a fault.
    static void add(const FileFault &fault);
    // Shorthand: the `nth` (1-based) matching operation on `path` fails once.
    static void failOnce(const QString &path, FileOperation operation, int error, int nth = 1);
    // Disarms every fault.
    static void clear();
    // Faults armed and not used up.
    static int pending();

    // Called by file code just before it runs `operation` on `path`: 0 to go
    // on, or the error number the operation must fail with.
    static int check(const QString &path, FileOperation operation);
};

// Disarms every fault when it goes out of scope (tests).
class ScopedFileFaults {
public:
    ScopedFileFaults() { FileFaults::clear(); }
    ~ScopedFileFaults() { FileFaults::clear(); }
    ScopedFileFaults(const ScopedFileFaults &) = delete;
    ScopedFileFaults &operator=(const ScopedFileFaults &) = delete;
};

} // namespace platform
