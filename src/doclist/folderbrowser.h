#pragma once

#include "intakeservices.h"
#include "paths.h"

#include <QString>

// The folder chooser as the intakes use it: the chosen folder without a trailing
// separator, except that a root keeps its own ("/", "C:\"); the empty text on cancel.
QString BrowseForFolder(IntakeDialogs &dialogs, const QString &title, const QString &initialFolder,
                        PathStyle style = nativePathStyle());

// The trailing-separator rule above, for a path a chooser returned.
QString folderWithoutTrailingSeparator(const QString &folder, PathStyle style = nativePathStyle());
