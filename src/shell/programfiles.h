#pragma once

#include <QString>

// The folder that holds the program's own files: skin, pointers, icon and sample documents.
// An installed executable lies in <prefix>/bin and finds them in <prefix>/share/folioquill;
// in a build folder they lie beside the executable. The installed place is used only when
// the executable's folder is named like the installed bin folder and the place exists, so a
// build folder never picks up the files of an installed copy by accident.
QString ProgramFilesFolder(const QString &executableFolder);
