#include "packagefile.h"

#include "readat.h"

#include <cstring>

PackageFile::PackageFile(int fd, uint64_t size)
    : m_fd(fd)
    , m_size(size)
{
    if (size == 0 || size > memoryLimit)
        return;
    m_bytes.reset(new char[size]); // not zero-filled: the read fills every byte
    if (!::readAt(fd, 0, size_t(size), m_bytes.get()))
        m_bytes.reset(); // shorter than it was a moment ago: let each read find out
}

const char *PackageFile::view(uint64_t offset, size_t size) const
{
    if (!m_bytes || offset > m_size || size > m_size - offset)
        return nullptr;
    return m_bytes.get() + offset;
}

bool PackageFile::readAt(uint64_t offset, size_t size, char *out) const
{
    if (offset > m_size || size > m_size - offset)
        return false;
    if (m_bytes) {
        std::memcpy(out, m_bytes.get() + offset, size);
        return true;
    }
    return ::readAt(m_fd, offset, size, out);
}
