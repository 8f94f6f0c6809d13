#pragma once

#include <QString>
#include <QStringList>

// Whether fileName matches "*.<extension>" the way the classic file search does: without
// regard to case, with * and ? as wildcards, "*" matching every file, and a three-character
// extension also matching longer extensions that begin with it (doc finds .docx), as short
// 8.3 names made it.
bool MatchesExtension(const QString &fileName, const QString &extension);

// The files below folder (with all its sub-folders) that match extension, level by level:
// the folder's own files first, then those of its sub-folders, then deeper ones, each
// folder's entries in case-insensitive name order. Names beginning with "~" (owner files)
// or "." (hidden files) are skipped; a folder whose real path was already entered (a
// symbolic link loop) is not entered again.
QStringList FindDocuments(const QString &folder, const QString &extension);
