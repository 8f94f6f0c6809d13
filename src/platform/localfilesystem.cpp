/*
 * Implements the FileSystem interface with POSIX calls, building classic attributes from a path's
 * name and mode bits. Each QString path is turned into native bytes with QFile::encodeName.
 * Attributes come from lstat(), then from stat() through a link, so a link is marked ReparsePoint
 * but otherwise carries its target's bits. findEntries reads a folder with readdir(), filters it
 * by the mask and sorts the result by name. The free FileExists, IsDirectory and FileIdentity
 * functions answer for the local disk through a temporary LocalFileSystem or a direct stat().
 */
#include "localfilesystem.h"

#include "nameorder.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The path as the system takes it, without trailing separators: lstat() of "link/" would
// follow the link. A path of separators only is the root.
QByteArray nativePathWithoutTrailingSeparator(const QString &path)
{
    QByteArray native = QFile::encodeName(path);
    // Stopping at one byte turns "/" and "///" into "/" instead of an empty path that lstat()
    // would reject; "dir//" becomes "dir".
    while (native.size() > 1 && native.endsWith('/'))
        native.chop(1);
    return native;
}

bool isDotOrDotDot(const char *name)
{
    // name[2] is read only after name[1] is known to be '.', so a one-character name is never read
    // past its terminator.
    return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

bool isHiddenName(const char *name)
{
    // ".config" counts as hidden; "." and ".." do not.
    return name[0] == '.' && !isDotOrDotDot(name);
}

const char *lastComponent(const QByteArray &native)
{
    const qsizetype slash = native.lastIndexOf('/');
    // With no slash the whole path is the name; for "/" the component is empty, so the root is
    // never hidden.
    return native.constData() + (slash < 0 ? 0 : slash + 1);
}

int attributesFromMode(mode_t mode)
{
    int attributes = 0;
    if (S_ISDIR(mode))
        attributes |= FileAttributes::Directory;
    else if (S_ISREG(mode))
        attributes |= FileAttributes::Archive;
    // Only the owner write bit is tested, not whether this process may write.
    if (!(mode & S_IWUSR))
        attributes |= FileAttributes::ReadOnly;
    return attributes;
}

FileSystemError errorFromErrno(int error)
{
    // The walk drops a folder on the first two kinds and keeps it on Other, so only these errno
    // values may end a folder.
    switch (error) {
    case EACCES:
    case EPERM:
        return FileSystemError::PermissionDenied;
    case ENOENT:
    case ENOTDIR:
        return FileSystemError::PathNotFound;
    default:
        return FileSystemError::Other;
    }
}

// The entry's type without a stat() when the directory entry already tells it.
bool isDirectoryEntry(int folderDescriptor, const dirent &entry)
{
    if (entry.d_type == DT_DIR)
        return true;
    // DT_UNKNOWN comes from file systems that leave the type blank; both it and a link need a
    // stat.
    if (entry.d_type != DT_LNK && entry.d_type != DT_UNKNOWN)
        return false;
    struct stat status;
    // The flag 0 follows links, so a link to a folder counts as one; a dangling link fails
    // fstatat() and counts as no folder.
    return fstatat(folderDescriptor, entry.d_name, &status, 0) == 0 && S_ISDIR(status.st_mode);
}

// The emulated attributes of a native path. A link carries its target's attributes; the
// target's mode goes to targetMode, which stays empty for a dangling link.
std::optional<int> emulatedAttributes(const QByteArray &native,
                                      std::optional<mode_t> *targetMode = nullptr)
{
    struct stat status;
    if (native.isEmpty() || lstat(native.constData(), &status) != 0)
        return std::nullopt;
    // Hidden is judged on the link's own name, not its target's.
    int attributes = isHiddenName(lastComponent(native)) ? FileAttributes::Hidden : 0;
    if (S_ISLNK(status.st_mode)) {
        attributes |= FileAttributes::ReparsePoint;
        // A dangling link keeps Hidden and ReparsePoint only, and targetMode stays empty.
        if (stat(native.constData(), &status) != 0)
            return attributes;
    }
    if (targetMode)
        *targetMode = status.st_mode;
    return attributes | attributesFromMode(status.st_mode);
}

} // namespace

DirectoryListing LocalFileSystem::findEntries(const QString &folder, int attributeMask) const
{
    DirectoryListing listing;
    DIR *dir = opendir(QFile::encodeName(folder).constData());
    if (!dir) {
        // entries stays empty; the caller sees only the mapped error.
        listing.error = errorFromErrno(errno);
        return listing;
    }
    const int descriptor = dirfd(dir);
    const bool takeHidden = attributeMask & FileAttributes::Hidden;
    const bool takeFolders = attributeMask & FileAttributes::Directory;
    for (;;) {
        // readdir() returns null both at the end and on failure; only a reset errno tells them
        // apart.
        errno = 0;
        const dirent *entry = readdir(dir);
        if (!entry) {
            if (errno != 0)
                listing.error = FileSystemError::Other;
            break;
        }
        // Hidden names need the Hidden bit in the mask; System is never emulated, so that mask bit
        // changes nothing here.
        if (isDotOrDotDot(entry->d_name) || (!takeHidden && isHiddenName(entry->d_name)))
            continue;
        const bool isFolder = isDirectoryEntry(descriptor, *entry);
        // Folders, links to folders included, need the Directory bit.
        if (isFolder && !takeFolders)
            continue;
        listing.entries.push_back({QFile::decodeName(entry->d_name), isFolder});
    }
    closedir(dir);
    // readdir() order is arbitrary, so the listing is sorted only once it is complete.
    sortByNameCaseInsensitively(listing.entries);
    return listing;
}

std::optional<int> LocalFileSystem::attributes(const QString &path) const
{
    return emulatedAttributes(nativePathWithoutTrailingSeparator(path));
}

bool LocalFileSystem::isRootFolder(const QString &path) const
{
    // Only paths made of slashes alone are roots; the empty path is not.
    return !path.isEmpty()
            && std::all_of(path.begin(), path.end(), [](QChar c) { return c == u'/'; });
}

QString LocalFileSystem::realPath(const QString &path) const
{
    const QByteArray native = QFile::encodeName(path);
    if (native.isEmpty())
        return {};
    // With a null buffer realpath() allocates the result, which std::free releases below; it fails
    // for a missing path.
    char *resolved = ::realpath(native.constData(), nullptr);
    if (!resolved)
        return {};
    const QString result = QFile::decodeName(resolved);
    std::free(resolved);
    return result;
}

bool LocalFileSystem::canOpenFile(const QString &path) const
{
    // Opening without any access needs no more than the path to resolve, which stat()
    // checks at lower cost; special files (pipes, devices) are no documents, and reading
    // one later could block.
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    // stat() follows links, so a link to a regular file is accepted.
    return !native.isEmpty() && stat(native.constData(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<int> LocalFileSystem::openableFileAttributes(const QString &path) const
{
    std::optional<mode_t> mode;
    // One lstat(), plus a stat() for links only; mode is set only when the target could be read.
    const std::optional<int> attributes = emulatedAttributes(QFile::encodeName(path), &mode);
    if (!attributes || !mode || !S_ISREG(*mode))
        return std::nullopt;
    return attributes;
}

std::optional<QDateTime> LocalFileSystem::modificationTime(const QString &path) const
{
    const QByteArray native = QFile::encodeName(path);
    struct stat status;
    if (native.isEmpty() || stat(native.constData(), &status) != 0)
        return std::nullopt;
    const qint64 milliseconds
            = qint64(status.st_mtim.tv_sec) * 1000 + qint64(status.st_mtim.tv_nsec) / 1000000;
    return QDateTime::fromMSecsSinceEpoch(milliseconds);
}

int LocalFileSystem::maxPathLength() const
{
    return PATH_MAX;
}

bool FileExists(const QString &path) noexcept
{
    // LocalFileSystem holds no state, so a temporary per call answers the same as any other.
    return FileExists(LocalFileSystem(), path);
}

bool IsDirectory(const QString &path) noexcept
{
    return IsDirectory(LocalFileSystem(), path);
}

QString FileIdentity(const QString &path) noexcept
{
    try {
        const QByteArray native = QFile::encodeName(path);
        struct stat status;
        if (native.isEmpty() || stat(native.constData(), &status) != 0)
            return {};
        // Device and inode numbers as "device:inode"; stat() follows links, so every name of one
        // file gives the same text.
        return QStringLiteral("%1:%2").arg(quint64(status.st_dev)).arg(quint64(status.st_ino));
    } catch (...) {
        return {};
    }
}
