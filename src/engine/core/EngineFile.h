#pragma once
// The files of a conversion step: open, seek, read and write whole blocks,
// with failures mapped to run-time error numbers.
//
// EngineFile owns its handle (closed by the destructor). Reads are exact: a
// block that is not all there fails with error 62 ("Input past end of
// file"), since the steps only ever ask for bytes the walk found present.
//
// FileFaults is the engine's test seam: it makes one chosen open, read or
// write fail once with a chosen error number, so the retry and abort paths
// can be exercised without permissions tricks. The n-th operation is counted
// over all files of that kind. Faults armed in the program-wide seam
// (platform/core/FileFaults.h, counted per file) are honoured as well. It is
// process-wide, UI thread only, and empty unless a test arms it.

#include "platform/core/ErrorCode.h"

#include <QFile>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

class FileFaults {
public:
    enum class Op { Open, Read, Write };
    // The `nth` (1-based) operation `op` on a file whose path ends with
    // `pathSuffix` ("" = any file) fails once with `error`.
    static void inject(Op op, int nth, int error, const QString &pathSuffix = QString());
    // Disarms every fault and resets the counters.
    static void clear();
    // How many operations `op` have been counted since clear().
    static int count(Op op);
    // Used by EngineFile: counts the operation and returns the armed error or 0.
    static int check(Op op, const QString &path);
};

class EngineFile {
public:
    enum class Mode {
        Read,          // existing file, read only
        WriteTruncate, // created or emptied, write only
        ReadWrite,     // existing file, rewritten in place, never truncated
    };

    explicit EngineFile(QString path) : path_(std::move(path)), file_(path_) {}
    EngineFile(const EngineFile &) = delete;
    EngineFile &operator=(const EngineFile &) = delete;
    ~EngineFile() { close(); }

    platform::Status open(Mode mode);
    void close();
    bool isOpen() const { return file_.isOpen(); }

    platform::Status seek(int64_t position);
    // Reads exactly `bytes` bytes at the current position.
    platform::Status read(uint8_t *buffer, int64_t bytes);
    // Writes all `bytes` bytes at the current position.
    platform::Status write(const uint8_t *buffer, int64_t bytes);
    int64_t size() const { return file_.size(); }
    QFile &device() { return file_; }
    const QString &path() const { return path_; }

private:
    QString path_;
    QFile file_;
};

} // namespace engine
