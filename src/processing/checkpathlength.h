#pragma once

#include "paths.h"

#include <QString>

// The longest path the platform accepts: 260 characters on Windows, 4096 on POSIX.
constexpr int pathLengthLimit(PathStyle style = nativePathStyle())
{
    return style == PathStyle::Windows ? 260 : 4096;
}

// False when path is within limit. Otherwise appends CR LF and the path to longNames and
// returns true: the document is to be skipped.
bool CheckPathLength(const QString &path, QString &longNames, int limit = pathLengthLimit());

// The message that lists the skipped paths, naming the limit in force.
QString LongNamesMessage(const QString &longNames, int limit = pathLengthLimit());
