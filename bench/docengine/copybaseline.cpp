/*
 * Copies one file to another through POSIX descriptors, reading 64 KiB at a time and writing each
 * chunk in full, then calls fsync on the target before returning. FileDescriptor closes both
 * descriptors on every exit path, including the throws. Each failure becomes a std::system_error
 * that carries errno and the path involved.
 */
#include "copybaseline.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string &what, const std::filesystem::path &path)
{
    throw std::system_error(errno, std::generic_category(), what + " " + path.string());
}

class FileDescriptor
{
public:
    // O_CLOEXEC keeps the descriptor out of child processes; the 0644 mode only applies when
    // O_CREAT actually creates the target.
    FileDescriptor(const std::filesystem::path &path, int flags)
        : m_fd(::open(path.c_str(), flags | O_CLOEXEC, 0644))
    {
        if (m_fd < 0)
            fail("cannot open", path);
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    int get() const { return m_fd; }

private:
    int m_fd;
};

// write may accept fewer bytes than asked, so the loop advances by what was taken: 65536 bytes
// with 40000 written leaves 25536 for the next call. EINTR retries without advancing.
void writeAll(int fd, const char *data, ssize_t size, const std::filesystem::path &path)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            fail("cannot write", path);
        data += written;
        size -= written;
    }
}

} // namespace

void copyFileFlushed(const std::filesystem::path &source, const std::filesystem::path &target)
{
    FileDescriptor in(source, O_RDONLY);
    FileDescriptor out(target, O_WRONLY | O_CREAT | O_TRUNC);
    std::array<char, 1 << 16> buffer;
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            fail("cannot read", source);
        // A read of 0 means end of file; an empty source gives an empty target, which is still
        // flushed.
        if (got == 0)
            break;
        writeAll(out.get(), buffer.data(), got, target);
    }
    // The flush happens while out is still open, before its destructor closes it, so the data is
    // on disk when the function returns.
    if (::fsync(out.get()) != 0)
        fail("cannot flush", target);
}
