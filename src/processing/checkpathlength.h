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

// Why the system would refuse path for its length: the whole path is longer than limit, or
// one of its names is longer than the 255 bytes a file system allows for a name. The empty
// text when neither holds.
QString PathTooLongReason(const QString &path, int limit = pathLengthLimit(),
                          PathStyle style = nativePathStyle());
