#pragma once

#include <QString>

// Creates folder with its missing parents. The empty text when it exists afterwards,
// otherwise the cause, in words for the user.
QString CreateFolder(const QString &folder);
