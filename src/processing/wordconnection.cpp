/*
 * Wraps the word-processor instance one operation owns, plus the checks around it: whether an
 * instance can be created or is already running, opening a document, lifting protection and taking
 * out frames. WordConnection keeps the instance in a unique_ptr: create fills it, application()
 * hands it out and quit ends and empties it. application() and quit throw objectNotSet while it is
 * empty, so later calls on a failed connection become reportable failures rather than crashes.
 * OpenDocument takes a bare, possibly null pointer, so an empty connection ends in the
 * unusable-document message. The helpers mostly turn failures into messages; only a dead server or
 * a failure while removing frames reaches the caller.
 */
#include "wordconnection.h"

#include "automationerror.h"
#include "dialogs.h"
#include "environmentfailure.h"
#include "failure.h"
#include "messages.h"
#include "paths.h"
#include "wordautomation.h"

namespace {

const QString NoWordMessage = QStringLiteral(
        "Error 842001. A normal instance of Word could not be created.\r\n\r\n"
        "1. Please make sure Word is installed on this computer.\r\n\r\n"
        "2. Please open Word normally and make sure a blank document opens immediately without "
        "any interrupting window (such as an Word file recovery window).\r\n\r\n"
        "3. Please make sure that when you double-click on a DOC or DOCX file that Word opens "
        "normally without any interrupting messages.\r\n\r\n"
        "4. All versions of Word are supported by this software except for the rare Word "
        "Starter and Student editions.");

// Asked by WarnIfWordOpen; Yes means go on anyway.
const QString WordOpenQuestion = QStringLiteral(
        "Word may be open. It is recommended that you close Word first. Use Ctrl+Alt+Del > "
        "Task Manager > WINWORD.EXE if necessary.\r\n\r\n"
        "Would you like to proceed anyway?");

} // namespace

void WordConnection::create(WordAutomation &automation)
{
    // A null result is stored too, so the connection is empty afterwards. An exception from
    // createApplication skips the assignment and leaves any earlier instance in place.
    m_application = automation.createApplication();
    if (!m_application)
        throw RuntimeFailure::objectNotSet();
}

WordApplication &WordConnection::application() const
{
    if (!m_application)
        throw RuntimeFailure::objectNotSet();
    return *m_application;
}

void WordConnection::quit()
{
    application().Quit();
    // If Quit throws, this reset is skipped and the connection keeps the instance.
    m_application.reset();
}

bool CheckWordInstalled(WordAutomation &automation, Dialogs &dialogs)
{
    std::unique_ptr<WordApplication> application;
    // Any failure to create counts as no instance. The probe instance is quit at once, and a
    // failing Quit is ignored because creation alone answers the question.
    try {
        application = automation.createApplication();
    } catch (...) {
    }
    if (!application) {
        ShowMessage(dialogs, NoWordMessage);
        return false;
    }
    try {
        application->Quit();
    } catch (...) {
    }
    return true;
}

bool WordIsRunning(WordAutomation &automation)
{
    try {
        const std::unique_ptr<WordApplication> running = automation.attachToRunning();
        // An attached object that answers with any other name counts as not running.
        return running && running->Name() == "Microsoft Word";
    } catch (...) {
        return false;
    }
}

bool WarnIfWordOpen(WordAutomation &automation, Dialogs &dialogs)
{
    if (!WordIsRunning(automation))
        return false;
    // A Yes answer means go on, so it becomes false. With no running instance the question is
    // never asked.
    return !AskYesNo(dialogs, WordOpenQuestion);
}

WordDocument *OpenDocument(WordApplication *application, const QString &path, Dialogs &dialogs)
{
    WordDocument *document = nullptr;
    // Stays empty for a null application or a non-automation exception, so the message then gives
    // no cause.
    QString reason;
    try {
        if (!application)
            throw RuntimeFailure::objectNotSet();
        document = &application->Documents().Open(path.toStdString());
    } catch (const AutomationError &error) {
        const Failure failure{error.number(), QString::fromStdString(error.description())};
        // A file that vanished or cannot be read is not a damaged document: say so.
        if (ReportEnvironmentFailure(failure, dialogs))
            return nullptr;
        // Only the word processor's own words say what is wrong with the file; a missing
        // connection says nothing about it.
        reason = failure.description;
    } catch (...) {
    }
    // Reached for every failure not already reported as an environment failure.
    if (!document)
        ReportUnusableDocument(dialogs, path, reason);
    return document;
}

void ReportUnusableDocument(Dialogs &dialogs, const QString &path, const QString &reason)
{
    ShowMessage(dialogs,
                FileNameOf(path) + QStringLiteral(" is corrupted or is not correct Word document. ")
                        + reason);
}

bool IsDocumentFault(long number)
{
    switch (number) {
    case AutomationErrors::NotADocument:
    case AutomationErrors::Encrypted:
    case AutomationErrors::UnsupportedFormat:
        return true;
    // Any number other than these three returns false.
    default:
        return false;
    }
}

bool DocumentIsProtected(WordDocument &document, Dialogs &dialogs)
{
    // A server that died on the document must be reported as that, not as a protection.
    const auto serverFailed = [](const AutomationError &error) {
        return error.number() == AutomationErrors::ServerFailed;
    };
    // Unprotect is tried without a password only when some protection is set. The type is then
    // read again, and only a confirmed wdNoProtection returns false. A failed read, unless the
    // server died, falls through to the message as if the document were protected.
    try {
        if (document.ProtectionType() != WordConstants::wdNoProtection)
            document.Unprotect();
    } catch (const AutomationError &error) {
        if (serverFailed(error))
            throw;
    } catch (...) {
    }
    try {
        if (document.ProtectionType() == WordConstants::wdNoProtection)
            return false;
    } catch (const AutomationError &error) {
        if (serverFailed(error))
            throw;
    } catch (...) {
    }
    QString name;
    try {
        name = QString::fromStdString(document.Name());
    } catch (...) {
    }
    ShowMessage(dialogs,
                name
                        + QStringLiteral(" is protected. \r\n\r\n"
                                         "Please remove read-only protection"));
    return true;
}

void RemoveFrames(WordDocument &document)
{
    WordFrames &frames = document.Frames();
    int count = frames.Count();
    // Item 1 is taken on each pass. Example: counts 3, 2, 1, 0 end the loop normally; a pass that
    // leaves 3 returns with the frames still there.
    while (count != 0) {
        WordFrame &frame = frames.Item(1);
        // A frame inside a table is not deleted. Its table's rows are set not to wrap instead.
        if (frame.Range().Information(WordConstants::wdWithInTable))
            frame.Range().Tables(1).Rows().setWrapAroundText(false);
        else
            frame.Delete();
        const int remaining = frames.Count();
        // The host is expected to take one frame out per pass; one that does not would
        // otherwise keep this loop going for ever.
        if (remaining >= count)
            return;
        count = remaining;
    }
}
