#include "platform/core/MappedWindow.h"

#include <utility>

#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

MappedWindow::~MappedWindow()
{
    release();
}

MappedWindow::MappedWindow(MappedWindow &&other) noexcept
    : m_base(std::exchange(other.m_base, nullptr))
    , m_length(std::exchange(other.m_length, 0))
    , m_data(std::exchange(other.m_data, nullptr))
{}

MappedWindow &MappedWindow::operator=(MappedWindow &&other) noexcept
{
    if (this != &other) {
        release();
        m_base = std::exchange(other.m_base, nullptr);
        m_length = std::exchange(other.m_length, 0);
        m_data = std::exchange(other.m_data, nullptr);
    }
    return *this;
}

bool MappedWindow::map(int handle, int64_t position, int64_t bytes)
{
    release();
    if (handle < 0 || position < 0 || bytes <= 0)
        return false;
    const long page = ::sysconf(_SC_PAGESIZE);
    if (page <= 0)
        return false;
    // The mapping starts on a page boundary at or before the range.
    const int64_t start = position / page * page;
    const size_t length = size_t(position - start + bytes);
    // The pages are filled in at once (one call instead of a fault per few
    // pages) and read in order.
    void *base = ::mmap(nullptr, length, PROT_READ, MAP_SHARED | MAP_POPULATE, handle, off_t(start));
    if (base == MAP_FAILED)
        return false;
    m_base = base;
    m_length = length;
    m_data = static_cast<const uint8_t *>(base) + (position - start);
    return true;
}

void MappedWindow::release()
{
    if (m_base)
        ::munmap(m_base, m_length);
    m_base = nullptr;
    m_length = 0;
    m_data = nullptr;
}

int64_t fileSizeOf(int handle)
{
    struct stat st {};
    if (handle < 0 || ::fstat(handle, &st) != 0)
        return -1;
    return int64_t(st.st_size);
}

} // namespace platform
