/*
 * Extracts local file paths from drag data and hands each dropped path to the list, walking
 * folders through AddFolder and appending everything else as it came.
 */
#include "dropintake.h"

#include <QMimeData>
#include <QUrl>

std::optional<QStringList> droppedFileList(const QMimeData &data)
{
    if (!data.hasUrls())
        return std::nullopt;
    QStringList paths;
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    }
    // Drag data that carries only non-local URLs counts as no file list, so the drop is refused.
    if (paths.isEmpty())
        return std::nullopt;
    return paths;
}

DropIntake::DropIntake(const FileSystem &fileSystem, AddFolder &addFolder)
    : m_fileSystem(fileSystem)
    , m_addFolder(addFolder)
{
}

void DropIntake::addDroppedPaths(DocumentList &list, const QStringList &paths) noexcept
{
    for (const QString &path : paths) {
        try {
            if (IsDirectory(m_fileSystem, path))
                m_addFolder.appendDocumentsInTree(list, path, QStringLiteral("*.*"));
            else
                list.append(path);
        } catch (...) {
            // A drop must never end the program; what was appended stays.
        }
    }
}
