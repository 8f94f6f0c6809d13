#pragma once

#include "filelocks.h"

#include <sys/types.h>

#include <vector>

// FileLocks on the local file system: an exclusive flock() on a descriptor of its own for
// each file. Such a lock belongs to the open file, not to the process, so two holders in
// one process (the workers of a parallel run) keep each other out as two processes do.
class LocalFileLocks : public FileLocks
{
public:
    LocalFileLocks() = default;
    ~LocalFileLocks() override;
    LocalFileLocks(const LocalFileLocks &) = delete;
    LocalFileLocks &operator=(const LocalFileLocks &) = delete;

    FileLockResult tryLock(const QString &path) override;
    void releaseAll() override;

private:
    struct HeldFile
    {
        int descriptor;
        dev_t device;
        ino_t inode;
    };

    bool holds(dev_t device, ino_t inode) const;

    std::vector<HeldFile> m_held;
};
