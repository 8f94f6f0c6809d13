/*
 * Keeps at most capacity saved PackageStates behind one mutex, oldest first. remember stores one
 * entry per device and inode, replacing an older save of the same file and evicting from the front
 * beyond capacity. take removes the entry for the device and inode and returns its state only when
 * the whole identity still matches. Each state is handed out at most once.
 */
#include "savedpackages.h"

#include <deque>
#include <mutex>
#include <sys/stat.h>

namespace {

// One entry per worker between its header and footer step is all the reuse needs; more
// only holds memory for documents nobody reopens.
constexpr size_t capacity = 8;

struct Entry
{
    FileIdentity file;
    PackageState state;
};

std::mutex storeMutex;
std::deque<Entry> store; // oldest first

bool sameTime(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

// Copies the stat fields, with nanosecond modification and change times from st_mtim and st_ctim.
FileIdentity FileIdentity::of(const struct stat &info, std::string directory)
{
    FileIdentity file;
    file.device = info.st_dev;
    file.inode = info.st_ino;
    file.size = info.st_size;
    file.modified = info.st_mtim;
    file.changed = info.st_ctim;
    file.directory = std::move(directory);
    return file;
}

bool FileIdentity::operator==(const FileIdentity &other) const
{
    return device == other.device && inode == other.inode && size == other.size
            && sameTime(modified, other.modified) && sameTime(changed, other.changed)
            && directory == other.directory;
}

namespace savedpackages {

void remember(const FileIdentity &file, PackageState state)
{
    Entry entry{file, std::move(state)};
    // Declared before the locked block, so replaced or evicted parse trees are destroyed after the
    // lock is released.
    std::deque<Entry> evicted; // freed outside the lock
    {
        const std::lock_guard lock(storeMutex);
        // A newer save of the same file replaces the older entry even when the two identities
        // differ.
        for (auto it = store.begin(); it != store.end(); ++it)
            if (it->file.device == file.device && it->file.inode == file.inode) {
                evicted.push_back(std::move(*it));
                store.erase(it);
                break;
            }
        store.push_back(std::move(entry));
        // The ninth entry pushes out the oldest one at the front.
        while (store.size() > capacity) {
            evicted.push_back(std::move(store.front()));
            store.pop_front();
        }
    }
}

std::optional<PackageState> take(const FileIdentity &file)
{
    // A found entry that fails the full identity check below is still removed here. It is then
    // freed outside the lock, so a stale state is never offered again.
    std::optional<Entry> found;
    {
        const std::lock_guard lock(storeMutex);
        for (auto it = store.begin(); it != store.end(); ++it)
            if (it->file.device == file.device && it->file.inode == file.inode) {
                found = std::move(*it);
                store.erase(it);
                break;
            }
    }
    if (!found || !(found->file == file))
        return std::nullopt; // changed since it was saved: read it afresh
    return std::move(found->state);
}

} // namespace savedpackages
