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

AtomicFileWriter::AtomicFileWriter(const std::string &target)
    : m_target(target)
{
    checkTargetWritable(target);
    struct stat existing
    {
    };
    m_mode = ::stat(target.c_str(), &existing) == 0 ? (existing.st_mode & 07777) : defaultMode();

    m_temporary = folderOf(target) + "/.~fq" + std::filesystem::path(target).filename().string()
            + ".XXXXXX";
    const int fd = ::mkstemp(m_temporary.data());
    if (fd < 0)
        throwSaveError(target, errno);
    ::close(fd);
}

AtomicFileWriter::~AtomicFileWriter()
{
    if (!m_committed)
        ::unlink(m_temporary.c_str());
}

void AtomicFileWriter::fail(int error) const
{
    throwSaveError(m_target, error);
}

void AtomicFileWriter::commit()
{
    const int fd = ::open(m_temporary.c_str(), O_RDWR);
    if (fd < 0)
        fail(errno);
    int error = 0;
    if (::fsync(fd) != 0 || ::fchmod(fd, mode_t(m_mode)) != 0)
        error = errno ? errno : EIO;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(m_temporary.c_str(), m_target.c_str()) != 0)
        error = errno;
    if (error != 0)
        fail(error);
    m_committed = true;
}
