/*
 * Stands in for the folder, sample and drop intakes of the document list. Two of them only tell
 * the user through m_dialogs that the function is not available, and the other two do nothing.
 */
#include "pendingintakes.h"

#include "messages.h"

PendingIntakes::PendingIntakes(Dialogs &dialogs)
    : m_dialogs(dialogs)
{
}

void PendingIntakes::RecordSampleList() { }

void PendingIntakes::addAllWordFilesInFolder(DocumentListView &)
{
    ShowMessage(m_dialogs,
                QStringLiteral("Adding a whole folder is not available in this build yet. "
                               "Please use \"Add Word File(s)\"."));
}

void PendingIntakes::loadSamples(DocumentListView &)
{
    ShowMessage(m_dialogs,
                QStringLiteral("The sample documents are not available in this build yet."));
}

void PendingIntakes::acceptDrops(DocumentListView &) { }
