/*
 * Chooses one of two allocators by size and records the choice in m_aligned, so that release()
 * gives the memory back to the matching one. An empty buffer, made with size 0 or moved from,
 * holds a null pointer, which delete[] accepts.
 */
#include "platform/core/BlockBuffer.h"

#include <cstdlib>
#include <new>
#include <utility>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace platform {

namespace {
constexpr size_t HugePage = size_t(2) << 20;
constexpr size_t LargeFrom = size_t(1) << 20;
} // namespace

BlockBuffer::BlockBuffer(size_t bytes)
    : m_size(bytes)
{
    if (bytes == 0)
        return;
#if defined(__linux__)
    if (bytes >= LargeFrom) {
        // aligned_alloc takes whole multiples of the alignment: 3 MiB asked for becomes 4 MiB,
        // while m_size keeps the 3 MiB.
        const size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        m_data = static_cast<uint8_t *>(std::aligned_alloc(HugePage, rounded));
        if (!m_data)
            throw std::bad_alloc();
        m_aligned = true;
        // Advice only: without huge pages the buffer works the same.
        madvise(m_data, rounded, MADV_HUGEPAGE);
        return;
    }
#endif
    m_data = new uint8_t[bytes];
}

BlockBuffer::~BlockBuffer()
{
    release();
}

BlockBuffer::BlockBuffer(BlockBuffer &&other) noexcept
    : m_data(std::exchange(other.m_data, nullptr))
    , m_size(std::exchange(other.m_size, 0))
    , m_aligned(std::exchange(other.m_aligned, false))
{}

BlockBuffer &BlockBuffer::operator=(BlockBuffer &&other) noexcept
{
    if (this != &other) {
        // The old block must go before its pointer is overwritten; the self test keeps a move onto
        // itself from freeing it.
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_aligned = std::exchange(other.m_aligned, false);
    }
    return *this;
}

void BlockBuffer::release()
{
    if (m_aligned)
        std::free(m_data);
    else
        delete[] m_data;
    m_data = nullptr;
    m_size = 0;
    m_aligned = false;
}

} // namespace platform
