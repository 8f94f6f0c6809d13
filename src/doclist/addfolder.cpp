#include "addfolder.h"

#include "filepattern.h"
#include "numberedsteps.h"
#include "paths.h"

#include <optional>

namespace {

const QString walkLocation
        = QStringLiteral("in OmbrithTitle2021/08/31.AddFolder.GetSubDirectories2016 ");

// Longest sub-folder name the walk takes; longer ones cannot be joined into a usable path.
constexpr qsizetype maxNameLength = 260;

constexpr int hiddenSystemFolder
        = FileAttributes::Directory | FileAttributes::System | FileAttributes::Hidden;
constexpr int hiddenSystemFolderLink = hiddenSystemFolder | FileAttributes::ReparsePoint;
constexpr int hiddenArchiveFile = FileAttributes::Hidden | FileAttributes::Archive;

bool isHiddenSystemFolder(int attributes)
{
    return attributes == hiddenSystemFolder || attributes == hiddenSystemFolderLink;
}

} // namespace

// One run of GetSubDirectories2016: the failure policy and the real paths taken in so far.
class AddFolder::Walk
{
public:
    explicit Walk(AddFolder &owner)
        : m_owner(owner)
        , m_steps(owner.m_errors, walkLocation)
    {
    }

    void admitStartFolders(const QStringList &folders)
    {
        for (const QString &folder : folders)
            m_admitted.insert(identityOf(folder));
    }

    // One level: reads the sub-folders of every folder of the set, walks them when asked
    // to, then appends them to the set. Returns how many folders it appended.
    qsizetype run(QStringList &folders, bool recursive)
    {
        QStringList found;
        const QStringList level = folders;
        for (const QString &folder : level)
            m_steps.run(102, [&] { visit(folder, folders, found); });

        qsizetype deeper = 0;
        m_steps.run(130, [&] {
            if (recursive && !found.isEmpty())
                deeper = run(found, true);
        });

        const qsizetype sizeBefore = folders.size();
        const qsizetype ownCount = found.size() - deeper;
        for (qsizetype i = 0; i < found.size(); ++i) {
            // The deeper level has already tested the folders it appended.
            if (i >= ownCount) {
                folders.append(found.at(i));
                continue;
            }
            m_steps.run(140, [&] {
                if (isWalkable(found.at(i)))
                    folders.append(found.at(i));
            });
        }
        return folders.size() - sizeBefore;
    }

private:
    void visit(const QString &folder, QStringList &folders, QStringList &found)
    {
        const std::optional<int> attributes = attributesOf(folder);
        if (!attributes || !(*attributes & FileAttributes::Directory))
            return;
        m_steps.reach(104);
        if (folder.size() >= m_owner.m_fileSystem.maxPathLength())
            return;
        m_steps.reach(106);
        m_owner.m_events.processPendingMessages();
        m_steps.reach(108);
        if (isHiddenSystemFolder(*attributes) && !m_owner.m_fileSystem.isRootFolder(folder))
            return;
        m_steps.reach(110);
        readSubFolders(folder, folders, found);
    }

    // The inner handler: a folder that cannot be read leaves the set; any other failure
    // ends its reading with what was found so far. Neither shows a message.
    void readSubFolders(const QString &folder, QStringList &folders, QStringList &found)
    {
        const DirectoryListing listing = m_owner.m_fileSystem.subFolders(folder);
        for (const QString &name : listing.names) {
            m_owner.m_events.processPendingMessages();
            if (name.size() >= maxNameLength || HasBadNameCharacters(name) || name == u"."
                || name == u"..")
                continue;
            const QString subFolder = folder + name + pathSeparator();
            const QString identity = identityOf(subFolder);
            if (m_admitted.contains(identity))
                continue;
            m_admitted.insert(identity);
            found.append(subFolder);
        }
        if (listing.error == FileSystemError::PermissionDenied
            || listing.error == FileSystemError::PathNotFound)
            folders.removeOne(folder);
    }

    bool isWalkable(const QString &folder)
    {
        const std::optional<int> attributes = attributesOf(folder);
        if (!attributes || !(*attributes & FileAttributes::Directory))
            return false;
        m_owner.m_events.processPendingMessages();
        return !isHiddenSystemFolder(*attributes) || m_owner.m_fileSystem.isRootFolder(folder);
    }

    std::optional<int> attributesOf(const QString &path) const noexcept
    {
        try {
            return m_owner.m_fileSystem.attributes(path);
        } catch (...) {
            return std::nullopt;
        }
    }

    // A folder reached again through a link has the same real path. When that cannot be
    // resolved, the path itself stands in: the length bound still ends the walk.
    QString identityOf(const QString &folder) const
    {
        const QString real = m_owner.m_fileSystem.realPath(folder);
        return real.isEmpty() ? NormalizePath(folder) : real;
    }

    AddFolder &m_owner;
    NumberedSteps m_steps;
    QSet<QString> m_admitted;
};

AddFolder::AddFolder(const FileSystem &fileSystem, EventPump &events, ErrorReport &errors)
    : m_fileSystem(fileSystem)
    , m_events(events)
    , m_errors(errors)
{
}

void AddFolder::GetSubDirectories2016(QStringList &folders, bool recursive)
{
    Walk walk(*this);
    walk.admitStartFolders(folders);
    walk.run(folders, recursive);
}

QStringList AddFolder::ListFilesInFolder(const QString &folder, const QString &pattern)
{
    const QString prefix = folder.endsWith(pathSeparator()) ? folder : folder + pathSeparator();
    const DirectoryListing listing
            = m_fileSystem.findEntries(prefix, FileAttributes::Hidden | FileAttributes::System);
    const FilePattern filePattern(pattern);
    QStringList names;
    for (const QString &name : listing.names) {
        if (filePattern.matches(name) && IsExistingFile(prefix + name))
            names.append(name);
    }
    return names;
}

bool AddFolder::IsExistingFile(const QString &path) const noexcept
{
    try {
        return m_fileSystem.canOpenFile(path);
    } catch (...) {
        return false;
    }
}

bool AddFolder::HasBadNameCharacters(const QString &name)
{
    for (const QChar character : name) {
        const char16_t code = character.unicode();
        if (code < 32 || (code >= 127 && code <= 159) || code == u'?'
            || character == QChar::ReplacementCharacter)
            return true;
    }
    return false;
}

void AddFolder::appendDocumentsInTree(DocumentList &list, const QString &folder,
                                      const QString &pattern)
{
    const QChar separator = pathSeparator();
    QStringList folders{folder + separator};
    GetSubDirectories2016(folders, true);
    for (const QString &entry : std::as_const(folders)) {
        m_events.processPendingMessages();
        const QString current = entry.chopped(1);
        for (const QString &name : ListFilesInFolder(current, pattern)) {
            if (name.startsWith(u'~'))
                continue;
            const QString path = current + separator + name;
            if (IsExistingFile(path) && m_fileSystem.attributes(path) != hiddenArchiveFile)
                list.append(NormalizePath(path));
        }
    }
}
