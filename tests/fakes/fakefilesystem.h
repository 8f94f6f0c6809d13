#pragma once

#include "filesystem.h"

#include <QHash>
#include <QSet>
#include <QString>

// An in-memory file system for the cases a real Linux tree cannot show: attribute
// combinations with the system bit, folders that fail part way through a listing, a
// volume root, a short path limit. Paths use "/"; doubled and trailing separators are
// ignored. Parent folders are created as plain folders when a path is added.
class FakeFileSystem : public FileSystem
{
public:
    FakeFileSystem();

    void addFolder(const QString &path, int attributes = FileAttributes::Directory);
    void addFile(const QString &path, int attributes = FileAttributes::Archive);
    // A search of the folder that takes in sub-folders yields its first
    // entriesBeforeFailure entries, then fails with error. Searches for files alone work.
    void failSubFolders(const QString &folder, FileSystemError error, int entriesBeforeFailure = 0);
    // A search of the folder that takes in sub-folders throws, as an unexpected failure would.
    void throwOnSubFolders(const QString &folder);
    void setMaxPathLength(int length) { m_maxPathLength = length; }

    std::optional<int> attributes(const QString &path) const override;
    DirectoryListing findEntries(const QString &folder, int attributeMask) const override;
    bool isRootFolder(const QString &path) const override;
    QString realPath(const QString &path) const override;
    bool canOpenFile(const QString &path) const override;
    std::optional<QDateTime> modificationTime(const QString &path) const override;
    int maxPathLength() const override { return m_maxPathLength; }

private:
    struct Failure
    {
        FileSystemError error;
        int entriesBeforeFailure;
    };

    static QString keyOf(const QString &path);
    void add(const QString &path, int attributes);
    QStringList childrenOf(const QString &folder, bool (*wanted)(int attributes, int mask),
                           int mask) const;

    QHash<QString, int> m_attributes;
    QHash<QString, Failure> m_failures;
    QSet<QString> m_throwing;
    int m_maxPathLength = 4096;
};
