#pragma once

#include "addfolder.h"
#include "documentlist.h"
#include "filesystem.h"
#include "intakeservices.h"

#include <QString>

// The sample documents shipped in the "Samples" folder beside the program. Their full
// paths are recorded once, joined with "|", scrambled with the key "marlquet" (over the
// UTF-8 bytes, so any path survives) and stored as "Snapshot", one character per byte.
class SampleDocuments
{
public:
    SampleDocuments(QString programFolder, const FileSystem &fileSystem, AddFolder &addFolder,
                    IntakeSettings &settings, EventPump &events);

    // Records every file of the Samples folder, hidden ones included, in name order. An
    // empty folder records the empty text. Failures reach the caller.
    void RecordSampleList();

    // Start-up: records the samples when "Snapshot" is absent or empty.
    void recordSampleListIfMissing();

    // "Load Sample/Example Files": appends each recorded sample that still exists and is
    // not yet listed, then asks whether to show the Samples folder in the file manager,
    // whether or not anything was added. Failures show the error report and the next step
    // runs.
    void LoadSamples(DocumentList &list, IntakeDialogs &dialogs, FolderShell &shell,
                     ErrorReport &errors, const QString &applicationTitle);

    QString samplesFolder() const;

private:
    QString m_programFolder;
    const FileSystem &m_fileSystem;
    AddFolder &m_addFolder;
    IntakeSettings &m_settings;
    EventPump &m_events;
};
