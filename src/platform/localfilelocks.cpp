#include "localfilelocks.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A save that replaces the file between our open and our lock sends us round again; a name
// that keeps changing is being written by someone else.
constexpr int MaxAttempts = 8;

} // namespace

LocalFileLocks::~LocalFileLocks()
{
    releaseAll();
}

bool LocalFileLocks::holds(dev_t device, ino_t inode) const
{
    for (const HeldFile &file : m_held)
        if (file.device == device && file.inode == inode)
            return true;
    return false;
}

FileLockResult LocalFileLocks::tryLock(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    for (int attempt = 0; attempt < MaxAttempts; ++attempt) {
        // Only plain files are opened: opening a device can have effects of its own.
        struct stat named
        {
        };
        if (::stat(name.constData(), &named) != 0 || !S_ISREG(named.st_mode))
            return FileLockResult::Unlockable;
        if (holds(named.st_dev, named.st_ino))
            return FileLockResult::Locked;
        const int descriptor
                = ::open(name.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (descriptor < 0)
            return FileLockResult::Unlockable;
        struct stat opened
        {
        };
        if (::fstat(descriptor, &opened) != 0 || !sameFile(opened, named)) {
            ::close(descriptor);
            continue;
        }
        if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
            const int error = errno;
            ::close(descriptor);
            if (error == EINTR)
                continue;
            return error == EWOULDBLOCK ? FileLockResult::Held : FileLockResult::Unlockable;
        }
        // The holder before us may have replaced the file while we waited for its lock: then
        // the name leads to a new file, and that one is to be locked.
        struct stat current
        {
        };
        if (::stat(name.constData(), &current) == 0 && sameFile(current, opened)) {
            m_held.push_back({descriptor, opened.st_dev, opened.st_ino});
            return FileLockResult::Locked;
        }
        ::close(descriptor);
    }
    return FileLockResult::Held;
}

void LocalFileLocks::releaseAll()
{
    for (const HeldFile &file : m_held)
        ::close(file.descriptor);
    m_held.clear();
}
