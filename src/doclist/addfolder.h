#pragma once

#include "documentlist.h"
#include "filesystem.h"
#include "intakeservices.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

class FilePattern;

// Folder walking and listing shared by the folder button, drag-and-drop and the sample
// documents. Folder sets hold paths that end with the separator.
class AddFolder
{
public:
    AddFolder(const FileSystem &fileSystem, EventPump &events, ErrorReport &errors);

    // Replaces the folder set by the folders it held, less those whose sub-folders cannot
    // be read (permission denied, path not found), followed by their sub-folders level by
    // level, each level in name order. Folders too long to handle, sub-folder names with
    // unusable characters and hidden system folders (attributes exactly 22 or 1046, and
    // everything below them) are left out; a set's own folders are kept whatever their
    // attributes, but the sub-folders of a hidden system folder are not read unless it is
    // a root. A folder whose real path the walk has already taken in is never taken in
    // again, so links back into the tree cannot repeat it. Unexpected failures show the
    // error report and the walk goes on.
    void GetSubDirectories2016(QStringList &folders, bool recursive);

    // Names (without folder) of the files in folder that match pattern, hidden and
    // system ones included, in name order; only files that can be opened
    // (FileSystem::canOpenFile).
    QStringList ListFilesInFolder(const QString &folder, const QString &pattern);

    // True when the name holds a control character (below 32, or 127 to 159), a "?", or
    // a stand-in for bytes the system's encoding could not decode.
    static bool HasBadNameCharacters(const QString &name);

    // Walks folder and all its sub-folders and appends to list every matching file,
    // except names beginning with "~" and files whose attributes are exactly hidden +
    // archive. Entries are normalised paths, folder by folder in walk order.
    void appendDocumentsInTree(DocumentList &list, const QString &folder, const QString &pattern);

private:
    class Walk;
    struct FileCapture;

    void walk(QStringList &folders, bool recursive, FileCapture *capture);
    QStringList matchingNames(const QString &folder, const FilePattern &pattern) const;

    struct ExistingFile
    {
        QString name;
        int attributes;
    };
    std::vector<ExistingFile> keepExistingFiles(const QString &prefix,
                                                const QStringList &names) const;

    const FileSystem &m_fileSystem;
    EventPump &m_events;
    ErrorReport &m_errors;
};
