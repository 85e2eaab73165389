#pragma once
// A read-only view of a range of bytes of an open file, mapped from the
// system's file cache instead of copied into the program's memory: a reader
// that only looks at the bytes once (a conversion reading its input) saves
// the copy. One range at a time; mapping another or destroying the window
// releases the previous one, so the memory the view takes stays that of one
// range.
//
// The bytes must lie inside the file: the caller checks the file's size
// first (fileSizeOf). Owned, move-only; any thread, one at a time.

#include <cstddef>
#include <cstdint>

namespace platform {

class MappedWindow {
public:
    MappedWindow() = default;
    ~MappedWindow();
    MappedWindow(MappedWindow &&other) noexcept;
    MappedWindow &operator=(MappedWindow &&other) noexcept;
    MappedWindow(const MappedWindow &) = delete;
    MappedWindow &operator=(const MappedWindow &) = delete;

    // Maps [position, position + bytes) of the open file `handle` for
    // reading. False, with nothing mapped, when the system refuses (a pipe,
    // a file system without mapping, no address space left): the caller
    // reads the bytes instead.
    bool map(int handle, int64_t position, int64_t bytes);
    void release();
    // The first byte of the range, or null when nothing is mapped.
    const uint8_t *data() const { return m_data; }

private:
    void *m_base = nullptr;
    size_t m_length = 0;
    const uint8_t *m_data = nullptr;
};

// The size in bytes of the open file `handle`, or -1 when it cannot be told.
int64_t fileSizeOf(int handle);

} // namespace platform
