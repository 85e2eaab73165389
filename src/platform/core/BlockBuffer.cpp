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

BlockBuffer::BlockBuffer(size_t bytes) : size_(bytes)
{
    if (bytes == 0)
        return;
#if defined(__linux__)
    if (bytes >= LargeFrom) {
        const size_t rounded = (bytes + HugePage - 1) / HugePage * HugePage;
        data_ = static_cast<uint8_t *>(std::aligned_alloc(HugePage, rounded));
        if (!data_)
            throw std::bad_alloc();
        aligned_ = true;
        // Advice only: without huge pages the buffer works the same.
        madvise(data_, rounded, MADV_HUGEPAGE);
        return;
    }
#endif
    data_ = new uint8_t[bytes];
}

BlockBuffer::~BlockBuffer()
{
    release();
}

BlockBuffer::BlockBuffer(BlockBuffer &&other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      aligned_(std::exchange(other.aligned_, false))
{
}

BlockBuffer &BlockBuffer::operator=(BlockBuffer &&other) noexcept
{
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        aligned_ = std::exchange(other.aligned_, false);
    }
    return *this;
}

void BlockBuffer::release()
{
    if (aligned_)
        std::free(data_);
    else
        delete[] data_;
    data_ = nullptr;
    size_ = 0;
    aligned_ = false;
}

} // namespace platform
