#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <unistd.h>

// Reads exactly size bytes at offset, retrying short and interrupted reads; false when the
// file ends first or the read fails.
inline bool readAt(int fd, uint64_t offset, size_t size, char *out)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, off_t(offset + done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}
