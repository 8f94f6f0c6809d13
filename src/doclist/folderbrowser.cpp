/*
 * Normalises a chosen folder path by stripping trailing separators until only a root would remain.
 */
#include "folderbrowser.h"

namespace {

// "/" on POSIX; "C:\" or a bare run of backslashes under Windows.
bool isRoot(const QString &folder, PathStyle style)
{
    const QChar separator = pathSeparator(style);
    if (style == PathStyle::Windows && folder.size() == 3 && folder.at(1) == u':'
        && folder.at(2) == separator)
        return true;
    for (const QChar character : folder) {
        if (character != separator)
            return false;
    }
    // Only separators means a root such as "/" or "\\"; the empty text is none.
    return !folder.isEmpty();
}

} // namespace

QString folderWithoutTrailingSeparator(const QString &folder, PathStyle style)
{
    const QChar separator = pathSeparator(style);
    QString result = folder;
    // Worked: "C:\docs\\" loses both backslashes, while "C:\" and "///" stay unchanged because
    // they are roots.
    while (result.endsWith(separator) && !isRoot(result, style))
        result.chop(1);
    return result;
}

QString BrowseForFolder(IntakeDialogs &dialogs, const QString &title, const QString &initialFolder,
                        PathStyle style)
{
    return folderWithoutTrailingSeparator(dialogs.BrowseForFolder(title, initialFolder), style);
}
