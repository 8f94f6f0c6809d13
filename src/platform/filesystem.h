#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The file system as the folder walk and the document intakes see it: classic file
// attributes, directory searches with an attribute mask, and the few tests the intakes
// make. Unlike the engine-facing interfaces this one speaks QString, as only Qt-side code
// uses it. Implementations answer failures with values and never throw.

namespace FileAttributes {
constexpr int ReadOnly = 1;
constexpr int Hidden = 2;
constexpr int System = 4;
constexpr int Directory = 16;
constexpr int Archive = 32;
constexpr int ReparsePoint = 1024;
} // namespace FileAttributes

// Why a folder could not be read. The walk drops a folder on the first two and keeps it
// on any other failure.
enum class FileSystemError { None, PermissionDenied, PathNotFound, Other };

// One entry of a directory search.
struct DirectoryEntry
{
    QString name;
    bool isFolder = false; // a folder, or a link to one
};

// What a directory search found, in case-insensitive name order, without "." and "..".
// On a failure part way through, `entries` holds what was read before it.
struct DirectoryListing
{
    std::vector<DirectoryEntry> entries;
    FileSystemError error = FileSystemError::None;
};

class FileSystem
{
public:
    virtual ~FileSystem() = default;

    // The path's attributes (FileAttributes bits), or nothing when they cannot be read.
    // A trailing separator is ignored.
    virtual std::optional<int> attributes(const QString &path) const = 0;

    // A directory search of the folder. Entries without Hidden, System or Directory
    // attributes are always found; those with any of them only when the mask holds that
    // attribute. Directory | Hidden | System finds every entry, the sub-folders included.
    virtual DirectoryListing findEntries(const QString &folder, int attributeMask) const = 0;

    // True for the top folder of a volume, the one that has no parent.
    virtual bool isRootFolder(const QString &path) const = 0;

    // The canonical path of an existing folder, every link resolved; empty when it
    // cannot be resolved.
    virtual QString realPath(const QString &path) const = 0;

    // Whether the path can be opened as an existing file without asking for any access:
    // false for folders, missing paths and anything that is not a plain file.
    virtual bool canOpenFile(const QString &path) const = 0;

    // The attributes of a path that canOpenFile accepts, or nothing: both answers at the
    // cost of one look-up where the platform allows it.
    virtual std::optional<int> openableFileAttributes(const QString &path) const
    {
        return canOpenFile(path) ? attributes(path) : std::nullopt;
    }

    virtual std::optional<QDateTime> modificationTime(const QString &path) const = 0;

    // Longest path, in characters, that the platform handles.
    virtual int maxPathLength() const = 0;
};

// True when the file system reports a modification time for the path. Never throws.
inline bool FileExists(const FileSystem &fileSystem, const QString &path) noexcept
{
    try {
        return fileSystem.modificationTime(path).has_value();
    } catch (...) {
        return false;
    }
}

// True when the path's attributes can be read and carry the directory bit. Never throws.
inline bool IsDirectory(const FileSystem &fileSystem, const QString &path) noexcept
{
    try {
        const std::optional<int> attributes = fileSystem.attributes(path);
        return attributes && (*attributes & FileAttributes::Directory);
    } catch (...) {
        return false;
    }
}

// The same two answers for the local file system.
bool FileExists(const QString &path) noexcept;
bool IsDirectory(const QString &path) noexcept;
// Names the file the path leads to on the local file system: the same text for every path
// of one file (through links, or spelled differently), a different one for another file,
// empty when nothing is there.
QString FileIdentity(const QString &path) noexcept;
