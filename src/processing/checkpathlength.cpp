#include "checkpathlength.h"

bool CheckPathLength(const QString &path, QString &longNames, int limit)
{
    if (path.size() <= limit)
        return false;
    longNames += QStringLiteral("\r\n") + path;
    return true;
}

QString LongNamesMessage(const QString &longNames, int limit)
{
    return QStringLiteral("The length of following filenames:\r\n") + longNames
            + QStringLiteral("\r\n\r\nis too long . The maximum folder and file length is %1 "
                             "symbols. \r\nPlease rename files or move them to a small folder.")
                      .arg(limit);
}
