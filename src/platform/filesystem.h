#pragma once

#include <QString>

// File-system questions that must never fail: any error is answered "no".

// True when the file system gives a modification time for path (a file or a folder).
bool FileExists(const QString &path);

// True when path names an existing folder.
bool IsDirectory(const QString &path);
