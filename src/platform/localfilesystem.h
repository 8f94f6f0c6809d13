#pragma once

#include "filesystem.h"

// The local POSIX file system. Attributes are emulated from the name and the mode bits:
// Directory for folders, Archive for regular files, ReadOnly when the owner write bit is
// clear, Hidden for names that begin with a dot, ReparsePoint for symbolic links (which
// otherwise carry their target's attributes); System is never set.
class LocalFileSystem : public FileSystem
{
public:
    std::optional<int> attributes(const QString &path) const override;
    DirectoryListing findEntries(const QString &folder, int attributeMask) const override;
    bool isRootFolder(const QString &path) const override;
    QString realPath(const QString &path) const override;
    bool canOpenFile(const QString &path) const override;
    std::optional<int> openableFileAttributes(const QString &path) const override;
    std::optional<QDateTime> modificationTime(const QString &path) const override;
    int maxPathLength() const override;
};
