#pragma once
// One wave file opened once for the steps that read its header one after
// the other (the folder scan's header check, then the row's texts): the
// first read fills a block that holds the records and, in most files, the
// "data" chunk header too, so the later steps take them from memory.
//
// Each open and read runs the error convention of the step in progress (its
// row, set by open() and follow()); a retry question answered No is kept in
// declined() until the next step. UI thread (the questions are modal).

#include "platform/core/ReadOnlyFile.h"
#include "platform/core/RiffWalk.h"
#include "shared/core/ErrorConvention.h"

#include <QString>

#include <optional>

namespace shared {

class HeaderFile {
public:
    explicit HeaderFile(Asker &asker = defaultAsker());
    HeaderFile(const HeaderFile &) = delete;
    HeaderFile &operator=(const HeaderFile &) = delete;

    // Opens `path` (the exact name) under `row`'s convention, which the reads
    // then follow.
    RetryResult open(const QString &path, const ErrorRow &row);
    // The reads from now on follow `row`; declined() starts again False.
    void follow(const ErrorRow &row);

    bool isOpen() const { return m_file.isOpen(); }
    void close() { m_file.close(); }
    // The size of the open file in bytes.
    int64_t size() const { return m_file.size(); }
    // Reads the open file through the convention (call only when open).
    platform::ChunkReader &reader() { return *m_reader; }
    // Reads up to `bytes` bytes at `position` into `out` (empty after a
    // failure): from the reader's block when the file is open; else one read
    // of the file that did not open, which fails (52) under the convention.
    platform::Status read(int64_t position, int64_t bytes, QByteArray &out);
    // A read's retry question was answered No since open() or follow().
    bool declined() const { return m_declined; }

private:
    platform::Status readFile(int64_t position, int64_t bytes, QByteArray &out);

    Asker &m_asker;
    const ErrorRow *m_row = nullptr;
    platform::ReadOnlyFile m_file;
    std::optional<platform::ChunkReader> m_reader;
    bool m_declined = false;
};

} // namespace shared
