#include "addfolder.h"

#include "errorreporter.h"
#include "filepattern.h"
#include "paths.h"

#include <QHash>

#include <optional>

namespace {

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

QString withTrailingSeparator(const QString &folder)
{
    return folder.endsWith(pathSeparator()) ? folder : folder + pathSeparator();
}

} // namespace

// The matching file names of each folder a walk has read, keyed by the folder as it
// stands in the set: one search per folder then serves both its sub-folders and its files.
struct AddFolder::FileCapture
{
    FilePattern pattern;
    QHash<QString, QStringList> names;
};

// One run of GetSubDirectories2016: the failure policy and the real paths taken in so far.
class AddFolder::Walk
{
public:
    Walk(AddFolder &owner, FileCapture *capture)
        : m_owner(owner)
        , m_capture(capture)
        , m_steps(reporterFor(owner.m_errors), ReportLocations::AddFolder_GetSubDirectories2016)
    {
    }

    void admitStartFolders(const QStringList &folders)
    {
        for (const QString &folder : folders) {
            const QString realPath = resolvedRealPath(folder);
            m_realPaths.insert(folder, realPath);
            m_admitted.insert(realPath);
        }
    }

    // One level: reads the sub-folders of every folder of the set, walks them when asked
    // to, then appends them to the set. Returns how many folders it appended.
    qsizetype run(QStringList &folders, bool recursive)
    {
        QStringList found;
        const QStringList level = folders;
        for (const QString &folder : level)
            m_steps.step(102, [&] { visit(folder, folders, found); });

        qsizetype deeper = 0;
        m_steps.step(130, [&] {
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
            m_steps.step(140, [&] {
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
        const DirectoryListing listing = m_owner.m_fileSystem.findEntries(
                folder,
                FileAttributes::Directory | FileAttributes::Hidden | FileAttributes::System);
        QStringList matchingFiles;
        for (const DirectoryEntry &entry : listing.entries) {
            const QString &name = entry.name;
            if (!entry.isFolder) {
                if (m_capture && m_capture->pattern.matches(name))
                    matchingFiles.append(name);
                continue;
            }
            m_owner.m_events.processPendingMessages();
            if (name.size() >= maxNameLength || HasBadNameCharacters(name) || name == u"."
                || name == u"..")
                continue;
            const QString subFolder = folder + name + pathSeparator();
            const QString realPath = realPathOf(subFolder, folder, name);
            if (m_admitted.contains(realPath))
                continue;
            m_admitted.insert(realPath);
            m_realPaths.insert(subFolder, realPath);
            found.append(subFolder);
        }
        if (m_capture && listing.error == FileSystemError::None)
            m_capture->names.insert(folder, matchingFiles);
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

    // Each folder is asked about up to three times in one walk; its attributes are read
    // once.
    std::optional<int> attributesOf(const QString &folder) noexcept
    {
        const auto known = m_attributes.constFind(folder);
        if (known != m_attributes.cend())
            return *known;
        std::optional<int> attributes;
        try {
            attributes = m_owner.m_fileSystem.attributes(folder);
        } catch (...) {
        }
        m_attributes.insert(folder, attributes);
        return attributes;
    }

    // A sub-folder that is no link lies where its parent really lies; only links need the
    // file system to resolve them.
    QString realPathOf(const QString &subFolder, const QString &parent, const QString &name)
    {
        const QString parentRealPath = m_realPaths.value(parent);
        const std::optional<int> attributes = attributesOf(subFolder);
        if (parentRealPath.isEmpty() || !attributes || (*attributes & FileAttributes::ReparsePoint))
            return resolvedRealPath(subFolder);
        return parentRealPath.endsWith(pathSeparator()) ? parentRealPath + name
                                                        : parentRealPath + pathSeparator() + name;
    }

    // A folder reached again through a link has the same real path. When that cannot be
    // resolved, the path itself stands in: the length bound still ends the walk.
    QString resolvedRealPath(const QString &folder) const
    {
        const QString real = m_owner.m_fileSystem.realPath(folder);
        return real.isEmpty() ? NormalizePath(folder) : real;
    }

    AddFolder &m_owner;
    FileCapture *m_capture;
    ReportingProcedure m_steps;
    QSet<QString> m_admitted;                        // real paths of the folders taken in
    QHash<QString, QString> m_realPaths;             // folder as in the set -> its real path
    QHash<QString, std::optional<int>> m_attributes; // folder as in the set -> attributes
};

AddFolder::AddFolder(const FileSystem &fileSystem, EventPump &events, ErrorReport &errors)
    : m_fileSystem(fileSystem)
    , m_events(events)
    , m_errors(errors)
{
}

void AddFolder::GetSubDirectories2016(QStringList &folders, bool recursive)
{
    walk(folders, recursive, nullptr);
}

void AddFolder::walk(QStringList &folders, bool recursive, FileCapture *capture)
{
    Walk walk(*this, capture);
    walk.admitStartFolders(folders);
    walk.run(folders, recursive);
}

QStringList AddFolder::ListFilesInFolder(const QString &folder, const QString &pattern)
{
    QStringList names;
    const QStringList matching = matchingNames(folder, FilePattern(pattern));
    for (const ExistingFile &file : keepExistingFiles(withTrailingSeparator(folder), matching))
        names.append(file.name);
    return names;
}

QStringList AddFolder::matchingNames(const QString &folder, const FilePattern &pattern) const
{
    const DirectoryListing listing = m_fileSystem.findEntries(
            withTrailingSeparator(folder), FileAttributes::Hidden | FileAttributes::System);
    QStringList names;
    for (const DirectoryEntry &entry : listing.entries) {
        if (pattern.matches(entry.name))
            names.append(entry.name);
    }
    return names;
}

// The names of files that can be opened, with the attributes the intakes test next; a
// failing look-up leaves the name out.
std::vector<AddFolder::ExistingFile> AddFolder::keepExistingFiles(const QString &prefix,
                                                                  const QStringList &names) const
{
    std::vector<ExistingFile> existing;
    existing.reserve(size_t(names.size()));
    for (const QString &name : names) {
        std::optional<int> attributes;
        try {
            attributes = m_fileSystem.openableFileAttributes(prefix + name);
        } catch (...) {
        }
        if (attributes)
            existing.push_back({name, *attributes});
    }
    return existing;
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
    FileCapture capture{FilePattern(pattern), {}};
    QStringList folders{folder + separator};
    walk(folders, true, &capture);
    for (const QString &entry : std::as_const(folders)) {
        m_events.processPendingMessages();
        const QString current = entry.chopped(1);
        const QStringList names = capture.names.contains(entry)
                ? capture.names.value(entry)
                : matchingNames(current, capture.pattern);
        for (const ExistingFile &file : keepExistingFiles(withTrailingSeparator(current), names)) {
            if (file.name.startsWith(u'~') || file.attributes == hiddenArchiveFile)
                continue;
            list.append(NormalizePath(current + separator + file.name));
        }
    }
}
