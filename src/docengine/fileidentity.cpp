#include "fileidentity.h"

#include <cerrno>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

void copyOwnerAndGroup(const struct stat &original, int fd)
{
    // Without the right to give a file away, keep at least the group when we are in it;
    // where neither is allowed the new file stays ours.
    if (::fchown(fd, original.st_uid, original.st_gid) != 0)
        (void)::fchown(fd, uid_t(-1), original.st_gid);
}

bool mayBeLeftOut(const std::string &name, int error)
{
    const bool privileged = name.rfind("security.", 0) == 0 || name.rfind("trusted.", 0) == 0;
    return privileged && (error == EPERM || error == EACCES || error == ENOTSUP);
}

// Reads an attribute, growing the buffer if it grew between size query and read.
int readAttribute(const std::string &path, const char *name, std::vector<char> &value)
{
    for (;;) {
        const ssize_t size = ::getxattr(path.c_str(), name, nullptr, 0);
        if (size < 0)
            return errno;
        value.resize(size_t(size));
        const ssize_t read = ::getxattr(path.c_str(), name, value.data(), value.size());
        if (read >= 0) {
            value.resize(size_t(read));
            return 0;
        }
        if (errno != ERANGE)
            return errno;
    }
}

int copyAttributes(const std::string &original, int fd)
{
    // Most files have no attributes or a few short names: one call tells.
    std::vector<char> names(1024);
    const ssize_t first = ::listxattr(original.c_str(), names.data(), names.size());
    if (first >= 0)
        names.resize(size_t(first));
    else if (errno != ERANGE)
        return errno == ENOTSUP ? 0 : errno;
    while (first < 0) {
        const ssize_t size = ::listxattr(original.c_str(), nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        names.resize(size_t(size));
        const ssize_t read = ::listxattr(original.c_str(), names.data(), names.size());
        if (read >= 0) {
            names.resize(size_t(read));
            break;
        }
        if (errno != ERANGE)
            return errno;
    }
    std::vector<char> value;
    for (size_t at = 0; at < names.size(); at += std::char_traits<char>::length(&names[at]) + 1) {
        const std::string name(&names[at]);
        int error = readAttribute(original, name.c_str(), value);
        if (error == ENODATA || error == EACCES || error == EPERM)
            continue; // removed meanwhile, or not ours to read: cannot be kept
        if (error == 0 && ::fsetxattr(fd, name.c_str(), value.data(), value.size(), 0) != 0)
            error = errno;
        if (error != 0 && !mayBeLeftOut(name, error))
            return error;
    }
    return 0;
}

} // namespace

int copyFileIdentity(const std::string &original, const struct stat &info, int fd)
{
    struct stat now
    {
    };
    if (::fstat(fd, &now) != 0)
        return errno;
    if (now.st_uid != info.st_uid || now.st_gid != info.st_gid) {
        copyOwnerAndGroup(info, fd);
        if (::fstat(fd, &now) != 0)
            return errno;
    }
    // After the owner: a change of owner clears the set-id bits. They are not handed on to
    // an owner or group the file did not have.
    mode_t mode = info.st_mode & 07777;
    if (now.st_uid != info.st_uid)
        mode &= ~mode_t(S_ISUID);
    if (now.st_gid != info.st_gid)
        mode &= ~mode_t(S_ISGID);
    if ((now.st_mode & 07777) != mode && ::fchmod(fd, mode) != 0)
        return errno;
    return copyAttributes(original, fd);
}
