/*
 * Names, recognizes and sweeps hidden temporary files that record the writing process id and host,
 * so a crashed writer's leftovers can be told from files still in use. temporaryTemplate builds
 * the name with six X's placed before a suffix taken from the target name, and temporaryName fills
 * those six itself. isOrphanedTemporary parses a name back, then compares its host with this one
 * and checks whether its process still runs. removeOrphanedTemporaries applies that test to a
 * folder's entries, at most once a minute per folder and process.
 */
#include "temporaryfiles.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <random>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

const std::string prefix = ".~fq~";

// The host part of a name: no separators of ours, bounded so the name stays short.
std::string hostName()
{
    char buffer[256] = {};
    // The buffer is zeroed and one byte short is passed, so the name stays NUL-terminated even
    // when gethostname truncates it; a failing call or an empty name falls back to "localhost".
    if (::gethostname(buffer, sizeof buffer - 1) != 0 || buffer[0] == '\0')
        return "localhost";
    std::string host(buffer);
    host.resize(std::min<size_t>(host.size(), 64));
    // '@' and '~' delimit the host when isOrphanedTemporary parses a name, and '/' would split the
    // path, so each becomes '-'.
    for (char &c : host)
        if (c == '~' || c == '@' || c == '/')
            c = '-';
    return host;
}

const std::string &thisHost()
{
    // Computed once per process; a function-local static is initialised only once, even under
    // concurrent first calls.
    static const std::string host = hostName();
    return host;
}

// Cuts at a UTF-8 character boundary so a shortened name stays valid text.
std::string shortened(const std::string &name, size_t bound)
{
    if (name.size() <= bound)
        return name;
    size_t end = bound;
    // Backs up over continuation bytes (10xxxxxx) so the cut falls before a lead byte: if a
    // two-byte character starts at byte 149 and bound is 150, end moves to 149 and 149 bytes are
    // kept.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
        --end;
    return name.substr(0, end);
}

bool isRunning(pid_t pid)
{
    // Signal 0 only tests for the process; any failure other than ESRCH, such as EPERM for another
    // user's process, still means it exists.
    return ::kill(pid, 0) == 0 || errno != ESRCH;
}

// Whether the folder was swept by this process within the last minute; marks it swept.
bool sweptRecently(const struct stat &folder)
{
    using Clock = std::chrono::steady_clock;
    static std::mutex mutex;
    // Keyed by device and inode, so two spellings of one folder's path share an entry.
    static std::map<std::pair<dev_t, ino_t>, Clock::time_point> swept;
    const std::lock_guard lock(mutex);
    const auto now = Clock::now();
    auto [it, inserted] = swept.try_emplace({folder.st_dev, folder.st_ino}, now);
    // A folder seen for the first time is inserted with now and reported not swept; otherwise the
    // stored time is refreshed whenever a sweep is allowed.
    if (!inserted && now - it->second < std::chrono::minutes(1))
        return true;
    it->second = now;
    return false;
}

} // namespace

std::string temporaryTemplate(const std::string &folder, const std::string &targetName,
                              int &suffixLength)
{
    // Room for prefix, id, host and random part within the 255 bytes a name may have.
    const std::string suffix = "~" + shortened(targetName, 150);
    // Lets the caller of mkstemps() count back from the end to find the six X's.
    suffixLength = int(suffix.size());
    return folder + "/" + prefix + std::to_string(::getpid()) + "@" + thisHost() + "~XXXXXX"
            + suffix;
}

std::string temporaryName(const std::string &folder, const std::string &targetName)
{
    static constexpr char letters[]
            = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    // letters holds 62 characters plus its NUL, so the range 0..61 covers exactly the characters.
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    int suffixLength = 0;
    std::string name = temporaryTemplate(folder, targetName, suffixLength);
    const size_t randomEnd = name.size() - size_t(suffixLength);
    // The six X's sit just before the suffix: for target "a.docx" the suffix "~a.docx" is 7 bytes,
    // and the random part is the 6 bytes before it.
    for (size_t i = randomEnd - 6; i < randomEnd; ++i)
        name[i] = letters[pick(random)];
    return name;
}

bool isOrphanedTemporary(const std::string &name)
{
    if (name.compare(0, prefix.size(), prefix) != 0)
        return false;
    const size_t at = name.find('@', prefix.size());
    // At most 9 digits, so the pid accumulated below fits a 32-bit pid_t: 999999999 is below 2^31.
    if (at == std::string::npos || at == prefix.size() || at - prefix.size() > 9)
        return false;
    pid_t pid = 0;
    for (size_t i = prefix.size(); i < at; ++i) {
        if (name[i] < '0' || name[i] > '9')
            return false;
        pid = pid * 10 + (name[i] - '0');
    }
    const size_t hostEnd = name.find('~', at + 1);
    // Requires at least one byte after the '~' that ends the host.
    if (pid <= 0 || hostEnd == std::string::npos || hostEnd + 1 >= name.size())
        return false;
    if (name.compare(at + 1, hostEnd - at - 1, thisHost()) != 0
        || hostEnd - at - 1 != thisHost().size())
        return false;
    // This process's own temporaries are never orphans.
    return pid != ::getpid() && !isRunning(pid);
}

void removeOrphanedTemporaries(const std::string &folder)
{
    // Every save comes here: a folder swept lately costs one status read, not an opening.
    struct stat folderInfo
    {
    };
    if (::stat(folder.c_str(), &folderInfo) != 0 || sweptRecently(folderInfo))
        return;
    // Opened once, so the stat and unlink below run relative to folderFd rather than resolving the
    // path again.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd < 0)
        return;
    // fdopendir takes ownership of the fd it is given, and closedir closes that fd; handing it a
    // duplicate keeps folderFd open for fstatat and unlinkat. A failed dup gives -1, which makes
    // fdopendir fail too.
    DIR *listing = ::fdopendir(::dup(folderFd));
    if (!listing) {
        ::close(folderFd);
        return;
    }
    while (const dirent *entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        struct stat info
        {
        };
        // AT_SYMLINK_NOFOLLOW examines the entry itself, so a symlink or directory with a matching
        // name is skipped; unlinkat's result is ignored.
        if (isOrphanedTemporary(name)
            && ::fstatat(folderFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISREG(info.st_mode))
            ::unlinkat(folderFd, name.c_str(), 0);
    }
    ::closedir(listing);
    ::close(folderFd);
}
