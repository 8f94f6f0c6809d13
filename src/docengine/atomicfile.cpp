#include "atomicfile.h"

#include "automationerror.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string folderOf(const std::string &path)
{
    const auto parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

[[noreturn]] void throwSaveError(const std::string &target, int error)
{
    if (error == ENOSPC || error == EDQUOT)
        throw AutomationError(AutomationErrors::SaveFailed,
                              "The disk is full. " + target
                                      + " was not saved; the existing file is unchanged.");
    throw AutomationError(AutomationErrors::SaveFailed,
                          "Could not save " + target + ": " + std::strerror(error) + ".");
}

mode_t defaultMode()
{
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

bool writeAll(int fd, const std::string &bytes)
{
    const char *data = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        left -= size_t(n);
    }
    return true;
}

} // namespace

void checkTargetWritable(const std::string &target)
{
    struct stat info
    {
    };
    if (::stat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode))
            throw AutomationError(AutomationErrors::SaveFailed,
                                  "Could not save " + target + ": a folder of that name exists.");
        if (!(info.st_mode & S_IWUSR) || ::access(target.c_str(), W_OK) != 0)
            throw AutomationError(AutomationErrors::ReadOnlyTarget,
                                  target + " is read-only and cannot be replaced.");
    }
    const std::string folder = folderOf(target);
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

void writeFileAtomically(const std::string &target, const std::string &bytes)
{
    checkTargetWritable(target);

    struct stat existing
    {
    };
    const bool replacing = ::stat(target.c_str(), &existing) == 0;
    const mode_t mode = replacing ? (existing.st_mode & 07777) : defaultMode();

    const std::string folder = folderOf(target);
    std::string temp
            = folder + "/.~fq" + std::filesystem::path(target).filename().string() + ".XXXXXX";
    const int fd = ::mkstemp(temp.data());
    if (fd < 0)
        throwSaveError(target, errno);

    int error = 0;
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0 || ::fchmod(fd, mode) != 0)
        error = errno ? errno : EIO;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.c_str(), target.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temp.c_str());
        throwSaveError(target, error);
    }

    // Make the rename itself durable.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
}
