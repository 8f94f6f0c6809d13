#pragma once

#include <QString>

// What one attempt to lock a file found.
enum class FileLockResult {
    Locked,    // the file the path names is locked by this holder (perhaps from before)
    Held,      // another holder has it locked
    Unlockable // missing, not a plain file, or not readable: there is nothing to lock
};

// Advisory locks on the files of one document, held together until released, so that two
// runs never read and replace the same file at once. Only holders that take the same locks
// are kept out. Saving replaces a file by a new one under the same name, so a lock belongs
// to the file the name leads to when it is taken: take it again before reading the name's
// file anew.
class FileLocks
{
public:
    virtual ~FileLocks() = default;

    // One attempt, which never waits: locks the file that path names now, following links.
    // A file this holder has locked already counts as Locked under any of its names.
    virtual FileLockResult tryLock(const QString &path) = 0;

    // Releases every lock this holder took.
    virtual void releaseAll() = 0;
};
