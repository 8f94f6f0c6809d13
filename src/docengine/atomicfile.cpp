#include "atomicfile.h"

#include "automationerror.h"
#include "fileidentity.h"
#include "filepaths.h"
#include "temporaryfiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void throwSaveError(const std::string &target, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        throw AutomationError(AutomationErrors::SaveFailed,
                              "The disk is full. " + target
                                      + " was not saved; the existing file is unchanged.");
    throw AutomationError(AutomationErrors::SaveFailed,
                          "Could not save " + target + ": " + std::strerror(error) + ".");
}

// The process's file creation mask, read without setting it: setting it, even for an
// instant, would hand a file another thread creates meanwhile the wrong permissions.
mode_t creationMask()
{
    std::FILE *status = std::fopen("/proc/self/status", "re");
    unsigned mask = 0;
    bool found = false;
    if (status) {
        char line[256];
        while (!found && std::fgets(line, sizeof line, status))
            found = std::sscanf(line, "Umask: %o", &mask) == 1;
        std::fclose(status);
    }
    if (found)
        return mode_t(mask);
    static std::mutex fallbackMutex; // kernels before 4.7 do not tell
    const std::lock_guard lock(fallbackMutex);
    const mode_t old = umask(0);
    umask(old);
    return old;
}

mode_t defaultMode()
{
    return 0666 & ~creationMask();
}

// The file a path names once symbolic links in its last component are followed; a
// dangling link names the file it would create.
std::string followLinks(const std::string &target)
{
    std::string path = target;
    for (int hops = 0; hops < 40; ++hops) {
        struct stat info
        {
        };
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
            return path;
        std::string link(size_t(info.st_size > 0 ? info.st_size : 4095) + 1, '\0');
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
        if (length < 0)
            throwSaveError(target, errno);
        link.resize(size_t(length));
        path = link.front() == '/' ? link : filepaths::folder(path) + "/" + link;
    }
    throwSaveError(target, ELOOP);
}

void checkDestination(const std::string &target, const std::string &destination)
{
    struct stat info
    {
    };
    if (::stat(destination.c_str(), &info) != 0)
        return;
    if (S_ISDIR(info.st_mode))
        throw AutomationError(AutomationErrors::SaveFailed,
                              "Could not save " + target + ": a folder of that name exists.");
    if (!(info.st_mode & S_IWUSR) || ::access(destination.c_str(), W_OK) != 0)
        throw AutomationError(AutomationErrors::ReadOnlyTarget,
                              target + " is read-only and cannot be replaced.");
}

void checkFolder(const std::string &target, const std::string &destination)
{
    const std::string folder = filepaths::folder(destination);
    struct stat folderInfo
    {
    };
    if (::stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode))
        throw AutomationError(AutomationErrors::SaveFailed,
                              "Could not save " + target + ": the folder " + folder
                                      + " does not exist.");
    if (::access(folder.c_str(), W_OK | X_OK) != 0)
        throw AutomationError(AutomationErrors::SaveFailed,
                              "Could not save " + target + ": the folder " + folder
                                      + " is not writable.");
}

} // namespace

void checkTargetWritable(const std::string &target)
{
    const std::string destination = followLinks(target);
    checkDestination(target, destination);
    checkFolder(target, destination);
}

AtomicFileWriter::AtomicFileWriter(const std::string &target, Temporary kind)
    : m_target(target)
    , m_destination(followLinks(target))
{
    checkDestination(m_target, m_destination);
    const std::string folder = filepaths::folder(m_destination);
    removeOrphanedTemporaries(folder);
    if (kind == Temporary::Unnamed && createUnnamed(folder))
        return;

    int suffixLength = 0;
    m_temporary = temporaryTemplate(folder, filepaths::fileName(m_destination), suffixLength);
    m_fd = ::mkostemps(m_temporary.data(), suffixLength, O_CLOEXEC);
    if (m_fd < 0) {
        const int error = errno;
        // A missing or closed folder is told as such, not as the bare system error.
        checkFolder(target, m_destination);
        throwSaveError(target, error);
    }
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (m_fd >= 0)
        ::close(m_fd);
    if (!m_committed && !m_temporary.empty())
        ::unlink(m_temporary.c_str());
}

namespace {

// An unnamed file gets its name through its /proc/self/fd entry: linking by descriptor
// alone (AT_EMPTY_PATH) needs a privilege ordinary users lack.
bool canNameUnnamedFiles()
{
    static const bool can = ::access("/proc/self/fd", X_OK) == 0;
    return can;
}

} // namespace

// False where the file system or the system cannot: the caller falls back to a named
// file, which also tells a missing or closed folder as such.
bool AtomicFileWriter::createUnnamed(const std::string &folder)
{
    if (!canNameUnnamedFiles())
        return false;
    m_fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    m_unnamed = m_fd >= 0;
    return m_unnamed;
}

// Returns 0 or the error. A link never replaces a file, so a target that exists (or
// appeared since it was looked at) is replaced the way a named temporary file replaces
// it: linked under a temporary name of its own, then renamed over the target.
int AtomicFileWriter::placeUnnamed(bool replacing)
{
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    const auto linkAs = [&](const std::string &name) {
        return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0
                ? 0
                : errno;
    };
    if (!replacing) {
        const int error = linkAs(m_destination);
        if (error != EEXIST)
            return error;
    }
    const std::string folder = filepaths::folder(m_destination);
    const std::string name = filepaths::fileName(m_destination);
    int error = EEXIST;
    for (int attempt = 0; error == EEXIST && attempt < 100; ++attempt) {
        std::string temporary = temporaryName(folder, name);
        error = linkAs(temporary);
        if (error == 0)
            m_temporary = std::move(temporary);
    }
    if (error != 0)
        return error;
    return ::rename(m_temporary.c_str(), m_destination.c_str()) == 0 ? 0 : errno;
}

void AtomicFileWriter::fail(int error) const
{
    throwSaveError(m_target, error);
}

namespace {

// Whether fd still is the file at path: a writer of its own may have renamed a new file
// over the temporary one.
bool isFileAt(int fd, const std::string &path)
{
    struct stat open
    {
    };
    struct stat named
    {
    };
    return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0
            && open.st_dev == named.st_dev && open.st_ino == named.st_ino;
}

} // namespace

void AtomicFileWriter::commit(struct stat *written)
{
    if (!m_unnamed && !isFileAt(m_fd, m_temporary)) {
        ::close(m_fd);
        m_fd = ::open(m_temporary.c_str(), O_RDWR | O_CLOEXEC);
        if (m_fd < 0)
            fail(errno);
    }
    struct stat existing
    {
    };
    const bool replacing = ::stat(m_destination.c_str(), &existing) == 0;
    int error = replacing ? copyFileIdentity(m_destination, existing, m_fd)
                          : (::fchmod(m_fd, defaultMode()) == 0 ? 0 : errno);
    if (error == 0 && ::fsync(m_fd) != 0)
        error = errno ? errno : EIO;
    if (error == 0)
        error = m_unnamed ? placeUnnamed(replacing)
                          : (::rename(m_temporary.c_str(), m_destination.c_str()) == 0 ? 0 : errno);
    if (error != 0)
        fail(error);
    m_committed = true;
    // After the rename, which moves the file's change time.
    if (written && ::fstat(m_fd, written) != 0)
        *written = {};
    // Flushed already: nothing the close could report would be lost.
    ::close(m_fd);
    m_fd = -1;
}
