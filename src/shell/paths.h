#pragma once

#include <QString>

// Path rules shared by every intake and the batch run. Paths are joined as
// folder + separator + name and then normalised.

// The separator convention a path follows. Windows keeps a network-path prefix of two
// backslashes; POSIX has no such prefix, so a leading run of slashes becomes one.
enum class PathStyle { Windows, Posix };

constexpr PathStyle nativePathStyle()
{
#ifdef _WIN32
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

QChar pathSeparator(PathStyle style = nativePathStyle());

// Collapses doubled separators in one left-to-right pass (three become two, four become
// two). A leading run of separators becomes exactly two under Windows, one under POSIX.
QString NormalizePath(const QString &path, PathStyle style = nativePathStyle());

// The part after the last separator; a path without one is returned whole.
QString FileNameOf(const QString &path, PathStyle style = nativePathStyle());

// folder + separator + name, normalised.
QString JoinPath(const QString &folder, const QString &name, PathStyle style = nativePathStyle());
