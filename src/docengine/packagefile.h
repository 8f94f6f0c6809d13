#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// The bytes of an open package file. A file of up to memoryLimit bytes is read whole, once,
// at open: every save copies all of it anyway, and one read replaces the several small
// reads per entry that reading the directory, parts and copied entries would make. A
// larger file is read where asked. Either way the size is the one the file had at open.
class PackageFile
{
public:
    static constexpr uint64_t memoryLimit = 16u << 20;

    PackageFile() = default;
    // Takes no ownership of fd. When the whole read fails, reads are left to the file.
    PackageFile(int fd, uint64_t size);

    uint64_t size() const { return m_size; }
    // Exactly size bytes at offset; false when they lie beyond the end or a read fails.
    bool readAt(uint64_t offset, size_t size, char *out) const;
    // The bytes at offset without copying when the file is held in memory; null when it is
    // not or when they lie beyond the end.
    const char *view(uint64_t offset, size_t size) const;

private:
    int m_fd = -1;
    uint64_t m_size = 0;
    std::unique_ptr<char[]> m_bytes;
};
