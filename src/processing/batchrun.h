#pragma once

#include "batchinterfaces.h"
#include "checkpathlength.h"
#include "editingframe.h"
#include "filelocks.h"
#include "filesystem.h"
#include "localfilelocks.h"
#include "outputfolder.h"
#include "paths.h"
#include "runjob.h"
#include "runreport.h"
#include "wait.h"

#include <QFileInfo>
#include <QThread>

#include <functional>
#include <memory>

class Clipboard;
class DocumentOperations;
class OutputNames;
class ReportingProcedure;
class RunMessages;
class WordAutomation;

// How a run ended, for callers that must tell success from failure (the batch command's
// exit status).
struct BatchResult
{
    bool started = false; // the checks passed and the loop ran
    int documents = 0;
    int written = 0; // documents whose every step saved without a reported failure
    RunReport report;

    bool everyDocumentWritten() const { return started && written == documents; }
};

// What the run asks of the machine and of the user; tests replace these.
struct BatchEnvironment
{
    std::function<bool(const QString &)> fileExists
            = [](const QString &path) { return FileExists(path); };
    std::function<bool(const QString &)> isDirectory
            = [](const QString &path) { return IsDirectory(path); };
    // The same text for every path of one file, empty when none is there: tells the listed
    // documents that a result must not replace.
    std::function<QString(const QString &)> fileIdentity
            = [](const QString &path) { return FileIdentity(path); };
    // Creates a folder with its missing parents; the empty text, or why it failed.
    std::function<QString(const QString &)> createFolder = CreateFolder;
    // The canonical path of an existing file or folder, every link resolved; empty when it
    // does not exist.
    std::function<QString(const QString &)> realPath
            = [](const QString &path) { return QFileInfo(path).canonicalFilePath(); };
    std::function<float()> timeOfDay = TimeOfDay;
    // The advisory locks a run holds on the files of the document it works on, so that
    // another run never reads or replaces them meanwhile.
    std::function<std::unique_ptr<FileLocks>()> makeFileLocks
            = [] { return std::make_unique<LocalFileLocks>(); };
    // How long a document that another run holds is waited for before it is reported, and
    // the pause between two tries.
    float lockWaitSeconds = 5.0f;
    std::function<void()> pauseBeforeLockRetry = [] { QThread::msleep(20); };
    PathStyle pathStyle = nativePathStyle();
    int pathLimit = pathLengthLimit();
    // How long a paste waits for the copied story to reach the clipboard.
    float clipboardWaitSeconds = 10.0f;
    // Whether to ask before results replace the originals and before creating a missing
    // Output folder. The batch command's options already say so.
    bool askUser = true;
};

// The batch run: take the job as it stands at Start, check it, then put the header and then
// the footer into every document of the list, one word-processor connection per operation,
// with "n of N" progress and a closing summary of what was written, skipped and failed.
// The run reads only the job it took, so changes the user makes meanwhile wait for the next
// run. Failures are reported and the run goes on with the next statement, so one failing
// document does not end the run. A result never replaces one written earlier in the same
// run, nor a listed document other than its own (an output folder that holds listed
// documents): it gets a numbered name instead. Each document's files are locked while it is
// processed: one that another run holds is waited for a moment, then reported and left as
// it is. A second start while a run is going on (from an event handled during it) returns at
// once; Stop ends the run after the current document.
class BatchRun
{
public:
    using Environment = BatchEnvironment;

    // Everything the run and the operations say goes through messages, which keeps it for
    // the report: the operations must have been given the same object.
    BatchRun(WordAutomation &automation, DocumentOperations &operations, Clipboard &clipboard,
             RunMessages &messages, BatchView &view, Environment environment = {});

    // The Start button: takes the job from the options and the list, then runs it.
    BatchResult PushButton9_Click(JobOptions &options, DocumentListSource &list);
    // Runs a job taken earlier.
    BatchResult run(const RunJob &job);

    // Ends the running run once the current document is finished; no document is left half
    // written.
    void requestStop() { m_stopRequested = m_running; }

    bool isRunning() const { return m_running; }

private:
    BatchResult runJob(ReportingProcedure &procedure, const RunJob &job);
    bool canStart(ReportingProcedure &procedure, const RunJob &job);
    bool outputFolderIsReady(const RunJob &job);
    bool overwriteIsConfirmed(const RunJob &job);
    int originalsInOutputFolder(const RunJob &job);
    bool storyIsUsable(const RunJob &job, Story story);
    DocumentReport processEntry(ReportingProcedure &procedure, const RunJob &job, int index,
                                OutputNames &names, QString &longNames);
    QString outputPathFor(const RunJob &job, const QString &sourcePath);
    DocumentResult processDocument(ReportingProcedure &procedure, const RunJob &job,
                                   const QString &sourcePath, const QString &outputPath);
    QString holdFiles(FileLocks &locks, const QStringList &paths);
    EditOutcome runStep(const RunJob &job, Story story, const QString &pathToOpen,
                        const QString &sourcePath, const QString &outputPath);
    EditOutcome pasteTemplate(Story story, const StoryJob &part, const QString &pathToOpen,
                              const QString &sourcePath, const QString &outputPath);
    bool waitForClipboard();

    WordAutomation &m_automation;
    DocumentOperations &m_operations;
    Clipboard &m_clipboard;
    RunMessages &m_messages;
    BatchView &m_view;
    Environment m_environment;
    bool m_running = false;
    bool m_stopRequested = false;
};
