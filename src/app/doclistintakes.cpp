/*
 * Serves the main window's document-list buttons, drop target and command line by handing each
 * request to one of three helpers: the folder intake, the sample documents or the drop intake. The
 * object also acts for those helpers as their settings, dialogs, error report and folder opener,
 * through its private bases. Each of these calls goes straight to the settings store, the dialogs
 * or the desktop services the object was built with.
 */
#include "doclistintakes.h"

#include "dialogs.h"
#include "documentlistview.h"
#include "droptarget.h"
#include "errorreport.h"
#include "folderintake.h"
#include "messages.h"
#include "settingsstore.h"

#include <QDesktopServices>
#include <QUrl>

// Members are built in the header's declaration order, so m_events and m_addFolder exist before
// m_samples and m_drops are given references to them.
DoclistIntakes::DoclistIntakes(const QString &programFolder, const FileSystem &fileSystem,
                               SettingsStore &settings, Dialogs &dialogs)
    : m_fileSystem(fileSystem)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_addFolder(fileSystem, m_events, *this)
    , m_samples(programFolder, fileSystem, m_addFolder, *this, m_events)
    , m_drops(fileSystem, m_addFolder)
{
}

void DoclistIntakes::RecordSampleList()
{
    m_samples.RecordSampleList();
}

void DoclistIntakes::addAllWordFilesInFolder(DocumentListView &list, BusyPointer &pointer)
{
    // A new FolderIntake is made for each click and lives only for this call; this object fills
    // three of its service roles through its private bases.
    FolderIntake intake(m_addFolder, *this, *this, pointer, *this, ApplicationTitle());
    intake.addAllWordFilesInFolder(list);
}

void DoclistIntakes::loadSamples(DocumentListView &list)
{
    // This object is passed three times, once for each intake role the samples need.
    m_samples.LoadSamples(list, *this, *this, *this, ApplicationTitle());
}

void DoclistIntakes::acceptDrops(DocumentListView &list)
{
    list.setAcceptDrops(true);
    list.viewport()->setAcceptDrops(true);
    // The filter is parented to the list, so it is deleted along with the list.
    list.viewport()->installEventFilter(new DocumentListDropTarget(m_drops, list, &list));
}

void DoclistIntakes::listPaths(DocumentList &list, const QStringList &paths)
{
    // Command-line paths go through the same drop intake as a drop, so they get the same handling.
    m_drops.addDroppedPaths(list, paths);
}

QString DoclistIntakes::GetSetting(const QString &key, const QString &defaultValue)
{
    return m_settings.value(key, defaultValue);
}

void DoclistIntakes::SaveSetting(const QString &key, const QString &value)
{
    m_settings.save(key, value);
}

QString DoclistIntakes::InputBox(const QString &prompt, const QString &title,
                                 const QString &defaultAnswer)
{
    return m_dialogs.inputBox(prompt, title, defaultAnswer);
}

QString DoclistIntakes::BrowseForFolder(const QString &title, const QString &initialFolder)
{
    return m_dialogs.browseForFolder(title, initialFolder);
}

bool DoclistIntakes::askYesNo(const QString &question, const QString &title)
{
    // Only a Yes answer gives true; any other answer gives false.
    return m_dialogs.messageBox(question, MessageButtons::YesNo, MessageIcon::None, title)
            == MessageAnswer::Yes;
}

void DoclistIntakes::showErrorReport(const QString &location, int line, const QString &description)
{
    ShowErrorReport(m_dialogs, location, line, description);
}

void DoclistIntakes::openFolder(const QString &path)
{
    // The folder is handed to the desktop as a local file URL, which opens it in the default
    // handler.
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
