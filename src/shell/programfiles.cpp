#include "programfiles.h"

#include <QDir>
#include <QFileInfo>

// FOLIOQUILL_INSTALLED_BIN: the last component of the install's bin folder.
// FOLIOQUILL_INSTALLED_FILES: the install's resource folder relative to that bin folder.
QString ProgramFilesFolder(const QString &executableFolder)
{
    const QDir executableDir(executableFolder);
    if (executableDir.dirName() == QStringLiteral(FOLIOQUILL_INSTALLED_BIN)) {
        const QString installed = QDir::cleanPath(
                executableDir.absoluteFilePath(QStringLiteral(FOLIOQUILL_INSTALLED_FILES)));
        if (QFileInfo(installed).isDir())
            return installed;
    }
    return executableFolder;
}
