/*
 * Creates the folder with any missing parents and reports a failure in words for the user: a file
 * in the way, or the system's own error message.
 */
#include "outputfolder.h"

#include <filesystem>
#include <system_error>

QString CreateFolder(const QString &folder)
{
    const std::filesystem::path path(folder.toStdString());
    std::error_code error;
    std::filesystem::create_directories(path, error);
    if (!error && std::filesystem::is_directory(path, error))
        return {};
    if (!error)
        return QStringLiteral("a file of that name is in the way");
    return QString::fromStdString(error.message());
}
