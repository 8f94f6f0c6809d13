#pragma once

#include <QString>

#include <memory>

class Dialogs;
class WordApplication;
class WordAutomation;
class WordDocument;

// One word-processor instance, owned by the one operation that created it. Members called
// on a connection that could not be created fail like calls on a missing object, so the
// operation reports them and carries on.
class WordConnection
{
public:
    // Creates a new, invisible instance; throws when none can be had (the connection then
    // stays empty).
    void create(WordAutomation &automation);

    // The instance; throws RuntimeFailure::objectNotSet() when there is none.
    WordApplication &application() const;
    WordApplication *get() const { return m_application.get(); }

    // Quits and releases the instance; throws when there is none or Quit fails.
    void quit();

private:
    std::unique_ptr<WordApplication> m_application;
};

// Whether a word-processor instance can be created. Never throws. When none can be, shows
// the explanation and returns false: the caller must end the program.
[[nodiscard]] bool CheckWordInstalled(WordAutomation &automation, Dialogs &dialogs);

// True when an instance is already running and answers with the product name; false on
// any failure. The attached instance is released, never quit.
bool WordIsRunning(WordAutomation &automation);

// Warns when an instance is running and asks whether to go on. True means: do not go on.
bool WarnIfWordOpen(WordAutomation &automation, Dialogs &dialogs);

// Opens path on the connection (which may be empty). On any failure reports the document
// as unusable (below), or a file that cannot be found or read as that, and returns null.
// Never throws.
WordDocument *OpenDocument(WordApplication *application, const QString &path, Dialogs &dialogs);

// Shows "<file name> is corrupted or is not correct Word document. " followed by the
// word processor's reason, when there is one.
void ReportUnusableDocument(Dialogs &dialogs, const QString &path, const QString &reason);

// Whether an automation error number blames the document itself (damaged, not a Word
// document, encrypted, in a format that cannot be edited) rather than the program or
// the machine.
bool IsDocumentFault(long number);

// Tries to lift protection without a password. True, after telling the user, when the
// document stays protected or its protection cannot be read. Throws only when the server
// died or hung on the document (AutomationErrors::ServerFailed), which is not a protection.
bool DocumentIsProtected(WordDocument &document, Dialogs &dialogs);

// Takes every frame out of the document: a frame inside a table has that table's rows
// stop floating, any other frame is deleted, always the first one first. Stops after a pass
// that did not lower the count. Failures propagate to the calling operation.
void RemoveFrames(WordDocument &document);
