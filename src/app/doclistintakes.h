#pragma once

#include "addfolder.h"
#include "dropintake.h"
#include "form1intakes.h"
#include "intakeservices.h"
#include "qteventpump.h"
#include "sampledocuments.h"

class Dialogs;
class SettingsStore;

// The document list's intakes behind the main window's buttons and its drop target, over
// the program's dialogs, store and file system.
class DoclistIntakes : public Form1Intakes,
                       private IntakeSettings,
                       private IntakeDialogs,
                       private ErrorReport,
                       private FolderShell
{
public:
    DoclistIntakes(const QString &programFolder, const FileSystem &fileSystem,
                   SettingsStore &settings, Dialogs &dialogs);

    void RecordSampleList() override;
    void addAllWordFilesInFolder(DocumentListView &list, BusyPointer &pointer) override;
    void loadSamples(DocumentListView &list) override;
    void acceptDrops(DocumentListView &list) override;
    // The paths named on the command line, listed as a drop of them would be.
    void listPaths(DocumentList &list, const QStringList &paths);

private:
    QString GetSetting(const QString &key, const QString &defaultValue) override;
    void SaveSetting(const QString &key, const QString &value) override;
    QString InputBox(const QString &prompt, const QString &title,
                     const QString &defaultAnswer) override;
    QString BrowseForFolder(const QString &title, const QString &initialFolder) override;
    bool askYesNo(const QString &question, const QString &title) override;
    void showErrorReport(const QString &location, int line, const QString &description) override;
    void openFolder(const QString &path) override;

    const FileSystem &m_fileSystem;
    SettingsStore &m_settings;
    Dialogs &m_dialogs;
    QtEventPump m_events;
    AddFolder m_addFolder;
    SampleDocuments m_samples;
    DropIntake m_drops;
};
