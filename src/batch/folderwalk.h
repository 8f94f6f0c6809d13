#pragma once

#include <QString>
#include <QStringList>

// Whether fileName matches "*.<extension>" the way the classic file search does: without
// regard to case, with * and ? as wildcards, "*" matching every file, and a three-character
// extension also matching longer extensions that begin with it (doc finds .docx), as short
// 8.3 names made it.
bool MatchesExtension(const QString &fileName, const QString &extension);

// The files below folder (with all its sub-folders) that match extension, found by the
// same walk as "Add All Word File(s) In Folder": level by level, each folder's entries
// in case-insensitive name order, owner files ("~$...") and hidden writable files
// skipped, a folder whose real path was already entered never entered again.
QStringList FindDocuments(const QString &folder, const QString &extension);
