#pragma once

#include "addfolder.h"
#include "documentlist.h"
#include "filesystem.h"

#include <QStringList>

#include <optional>

class QMimeData;

// The local paths that drag data offers as a file list, in the order the source gives
// them; nothing when it offers no file list (text, an image), so the list refuses the drop.
std::optional<QStringList> droppedFileList(const QMimeData &data);

// Files and folders dropped on the Document list.
class DropIntake
{
public:
    DropIntake(const FileSystem &fileSystem, AddFolder &addFolder);

    // In drop order: a file is appended unchanged, with no test at all; a folder is
    // walked with all its sub-folders and every file of it appended as the folder button
    // does with "*". A path whose handling fails is left out and the next one is handled.
    void addDroppedPaths(DocumentList &list, const QStringList &paths) noexcept;

private:
    const FileSystem &m_fileSystem;
    AddFolder &m_addFolder;
};
