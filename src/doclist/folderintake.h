#pragma once

#include "addfolder.h"
#include "documentlist.h"
#include "intakeservices.h"

#include <QString>

// "Add All Word File(s) In Folder": asks for an extension and a folder and appends every
// matching file of the folder's tree to the list.
class FolderIntake
{
public:
    FolderIntake(AddFolder &addFolder, IntakeSettings &settings, IntakeDialogs &dialogs,
                 BusyPointer &pointer, ErrorReport &errors, QString applicationTitle);

    // The prompt is pre-filled with the stored "Extension"; a non-empty answer is stored,
    // an empty one (or Cancel) ends here. The folder chooser opens on "LastFolder", and a
    // chosen folder is stored there. "*" lists every file. The busy pointer shows while
    // the folder is walked. Failures show the error report and the next step runs.
    void addAllWordFilesInFolder(DocumentList &list);

private:
    AddFolder &m_addFolder;
    IntakeSettings &m_settings;
    IntakeDialogs &m_dialogs;
    BusyPointer &m_pointer;
    ErrorReport &m_errors;
    QString m_applicationTitle;
};
