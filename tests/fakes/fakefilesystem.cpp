/*
 * Keeps an in-memory tree as a hash from normalized path keys to attribute bits and answers the
 * FileSystem queries from it. Every path goes through keyOf first, so "//a//b/" and "/a/b" name
 * one entry. add creates any missing ancestors as plain folders, so children can be listed under
 * them. findEntries picks direct children by prefix, filters them by the attribute mask and sorts
 * them, then applies any failure set up by failSubFolders or throwOnSubFolders.
 */
#include "fakefilesystem.h"

#include "nameorder.h"

#include <algorithm>
#include <stdexcept>

FakeFileSystem::FakeFileSystem()
{
    // The root exists from construction, so "/" counts as a folder and can be listed even when
    // nothing has been added.
    m_attributes.insert(QStringLiteral("/"), FileAttributes::Directory);
}

QString FakeFileSystem::keyOf(const QString &path)
{
    QString key;
    // A slash is skipped when the key already ends in one, which collapses runs of separators:
    // "//a///b/" becomes "/a/b/" here and "/a/b" after the chop below.
    for (const QChar character : path) {
        if (character != u'/' || !key.endsWith(u'/'))
            key.append(character);
    }
    // The size check keeps the root "/" as it is instead of chopping it to an empty key.
    if (key.size() > 1 && key.endsWith(u'/'))
        key.chop(1);
    return key;
}

void FakeFileSystem::add(const QString &path, int attributes)
{
    const QString key = keyOf(path);
    // The search starts at index 1 so the leading root slash is not taken as a parent boundary;
    // for "/a/b/c" it visits "/a" and then "/a/b". Parents that already exist keep their own
    // attributes, and the loop ends when indexOf returns -1.
    for (qsizetype slash = key.indexOf(u'/', 1); slash > 0; slash = key.indexOf(u'/', slash + 1)) {
        const QString parent = key.left(slash);
        if (!m_attributes.contains(parent))
            m_attributes.insert(parent, FileAttributes::Directory);
    }
    // insert replaces an existing entry, so adding the same path again overwrites its attributes.
    m_attributes.insert(key, attributes);
}

void FakeFileSystem::addFolder(const QString &path, int attributes)
{
    // Directory is ORed in, so the entry stays a folder whatever extra bits the caller passes.
    add(path, attributes | FileAttributes::Directory);
}

void FakeFileSystem::addFile(const QString &path, int attributes)
{
    add(path, attributes);
}

void FakeFileSystem::failSubFolders(const QString &folder, FileSystemError error,
                                    int entriesBeforeFailure)
{
    // A second call for the same folder replaces the earlier failure.
    m_failures.insert(keyOf(folder), {error, entriesBeforeFailure});
}

void FakeFileSystem::throwOnSubFolders(const QString &folder)
{
    m_throwing.insert(keyOf(folder));
}

std::optional<int> FakeFileSystem::attributes(const QString &path) const
{
    const auto found = m_attributes.constFind(keyOf(path));
    if (found == m_attributes.cend())
        return std::nullopt;
    return *found;
}

DirectoryListing FakeFileSystem::findEntries(const QString &folder, int attributeMask) const
{
    const QString key = keyOf(folder);
    // Injected throws and failures apply only when the mask asks for folders, so a search of the
    // same folder for files alone still succeeds.
    const bool takesFolders = attributeMask & FileAttributes::Directory;
    // The throw is checked before existence, so it fires even for a folder that was never added.
    if (takesFolders && m_throwing.contains(key))
        throw std::runtime_error("Device I/O error");
    DirectoryListing listing;
    // When IsDirectory rejects the key, the listing comes back with no entries and PathNotFound.
    if (!IsDirectory(*this, key)) {
        listing.error = FileSystemError::PathNotFound;
        return listing;
    }

    // The root already ends in "/", and adding another would give a "//" prefix that no normalized
    // key starts with.
    const QString prefix = key == u"/" ? key : key + u'/';
    // Entries with Hidden, System or Directory set are listed only when the mask includes each of
    // those bits, and other bits never exclude an entry. For example, with a mask of Directory
    // alone, a Hidden|Directory entry leaves Hidden after masking and is skipped.
    const int special = FileAttributes::Hidden | FileAttributes::System | FileAttributes::Directory;
    for (auto it = m_attributes.cbegin(); it != m_attributes.cend(); ++it) {
        const QString &path = it.key();
        // A direct child is longer than the prefix, starts with it and has no further "/" after
        // it, so grandchildren are left out.
        const bool isChild = path.size() > prefix.size() && path.startsWith(prefix)
                && path.indexOf(u'/', prefix.size()) < 0;
        if (isChild && (it.value() & special & ~attributeMask) == 0)
            listing.entries.push_back(
                    {path.mid(prefix.size()), bool(it.value() & FileAttributes::Directory)});
    }
    // Hash iteration order is unspecified, so sorting gives the listing a stable order.
    sortByNameCaseInsensitively(listing.entries);

    const auto failure = m_failures.constFind(key);
    if (takesFolders && failure != m_failures.cend()) {
        // The cut happens after sorting, so "first N" means the first N in case-insensitive name
        // order. A count larger than the listing leaves it whole.
        listing.entries.resize(
                std::min(listing.entries.size(), size_t(failure->entriesBeforeFailure)));
        listing.error = failure->error;
    }
    return listing;
}

bool FakeFileSystem::isRootFolder(const QString &path) const
{
    // Normalization makes "//" and "///" count as the root as well.
    return keyOf(path) == u"/";
}

QString FakeFileSystem::realPath(const QString &path) const
{
    const QString key = keyOf(path);
    // A known path returns its normalized key, and an unknown one returns an empty string.
    return m_attributes.contains(key) ? key : QString();
}

bool FakeFileSystem::canOpenFile(const QString &path) const
{
    const std::optional<int> found = attributes(path);
    // The trailing-slash test uses the raw path, so "/a.txt/" is refused even though keyOf would
    // strip the slash and find the file.
    return found && !(*found & FileAttributes::Directory) && !keyOf(path).isEmpty()
            && !path.endsWith(u'/');
}

std::optional<QDateTime> FakeFileSystem::modificationTime(const QString &path) const
{
    if (!attributes(path))
        return std::nullopt;
    // Every existing path reports the same fixed time, and a missing path gives nullopt.
    return QDateTime::fromSecsSinceEpoch(1700000000);
}
