#pragma once
// Working memory for block-by-block file processing: one uninitialised byte
// buffer, owned, move-only.
//
// A buffer of a mebibyte or more starts on a 2 MiB boundary, its size is
// rounded up to whole 2 MiB, and where the system offers transparent huge
// pages it is asked to use them: the first touch of the buffer then costs
// one page fault per 2 MiB instead of one per 4 KiB page (on virtual
// machines each fault is expensive). Smaller buffers come from the ordinary
// heap. The contents start undefined: the caller fills what it reads.
// Throws std::bad_alloc when the memory is not there, as a vector would.

#include <cstddef>
#include <cstdint>

namespace platform {

class BlockBuffer {
public:
    BlockBuffer() = default;
    explicit BlockBuffer(size_t bytes);
    ~BlockBuffer();
    BlockBuffer(BlockBuffer &&other) noexcept;
    BlockBuffer &operator=(BlockBuffer &&other) noexcept;
    BlockBuffer(const BlockBuffer &) = delete;
    BlockBuffer &operator=(const BlockBuffer &) = delete;

    uint8_t *data() { return m_data; }
    const uint8_t *data() const { return m_data; }
    size_t size() const { return m_size; } // as asked for, not rounded

private:
    void release();

    uint8_t *m_data = nullptr;
    size_t m_size = 0;
    bool m_aligned = false;
};

} // namespace platform
