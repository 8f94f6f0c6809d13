/*
 * Runs the folder command as numbered reporting steps: ask for and store the extension, choose and
 * store a folder, then walk it while the busy pointer shows.
 */
#include "folderintake.h"

#include "errorreporter.h"
#include "folderbrowser.h"

namespace {

const QString extensionPrompt
        = QStringLiteral("Enter file extension to load:\r\r"
                         "(* for all files, txt for all txt files, doc for all doc files, etc.)");

} // namespace

FolderIntake::FolderIntake(AddFolder &addFolder, IntakeSettings &settings, IntakeDialogs &dialogs,
                           BusyPointer &pointer, ErrorReport &errors, QString applicationTitle)
    : m_addFolder(addFolder)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_pointer(pointer)
    , m_errors(errors)
    , m_applicationTitle(std::move(applicationTitle))
{
}

void FolderIntake::addAllWordFilesInFolder(DocumentList &list)
{
    ReportingProcedure steps(reporterFor(m_errors), ReportLocations::Form1_PushButton6_Click);

    QString extension;
    steps.step(100, [&] {
        extension = m_dialogs.InputBox(
                extensionPrompt, m_applicationTitle,
                m_settings.GetSetting(QStringLiteral("Extension"), QStringLiteral("doc")));
    });
    // Also reached when the prompt step failed, since extension then stays empty.
    if (extension.isEmpty())
        return;
    steps.step(102, [&] { m_settings.SaveSetting(QStringLiteral("Extension"), extension); });

    QString folder;
    steps.step(104, [&] {
        const QString lastFolder = m_settings.GetSetting(QStringLiteral("LastFolder"), QString());
        folder = BrowseForFolder(m_dialogs, QStringLiteral("Please select folder:"), lastFolder);
    });
    if (folder.isEmpty())
        return;
    steps.step(106, [&] { m_settings.SaveSetting(QStringLiteral("LastFolder"), folder); });

    steps.step(108, [&] { m_pointer.setBusy(true); });
    steps.step(110, [&] {
        // "doc" gives "*.doc", which also finds .docx through the short-name rule; "*" gives
        // "*.*", which matches every name.
        m_addFolder.appendDocumentsInTree(list, folder, QStringLiteral("*.") + extension);
    });
    // A failed walk is reported and this step still runs, so the pointer is reset.
    steps.step(112, [&] { m_pointer.setBusy(false); });
}
