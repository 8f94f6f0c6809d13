#pragma once

#include "batchinterfaces.h"
#include "checkpathlength.h"
#include "editingframe.h"
#include "filesystem.h"
#include "paths.h"
#include "runjob.h"
#include "wait.h"

#include <functional>

class Clipboard;
class Dialogs;
class DocumentOperations;
class ReportingProcedure;
class WordAutomation;

// How a run ended, for callers that must tell success from failure (the batch command's
// exit status).
struct BatchResult
{
    bool started = false; // the checks passed and the loop ran
    int documents = 0;
    int written = 0; // documents whose every step saved without a reported failure

    bool everyDocumentWritten() const { return started && written == documents; }
};

// What the run asks of the machine; tests replace these.
struct BatchEnvironment
{
    std::function<bool(const QString &)> fileExists
            = [](const QString &path) { return FileExists(path); };
    std::function<bool(const QString &)> isDirectory
            = [](const QString &path) { return IsDirectory(path); };
    std::function<float()> timeOfDay = TimeOfDay;
    PathStyle pathStyle = nativePathStyle();
    int pathLimit = pathLengthLimit();
    // How long a paste waits for the copied story to reach the clipboard.
    float clipboardWaitSeconds = 10.0f;
};

// The batch run: take the job as it stands at Start, check it, then put the header and then
// the footer into every document of the list, one word-processor connection per operation,
// with progress and a closing "Done.". The run reads only the job it took, so changes the
// user makes meanwhile wait for the next run. Failures are reported and the run goes on
// with the next statement, so one failing document does not end the run. A second start
// while a run is going on (from an event handled during it) returns at once.
class BatchRun
{
public:
    using Environment = BatchEnvironment;

    BatchRun(WordAutomation &automation, DocumentOperations &operations, Clipboard &clipboard,
             Dialogs &dialogs, BatchView &view, Environment environment = {});

    // The Start button: takes the job from the options and the list, then runs it.
    BatchResult PushButton9_Click(JobOptions &options, DocumentListSource &list);
    // Runs a job taken earlier.
    BatchResult run(const RunJob &job);

    bool isRunning() const { return m_running; }

private:
    BatchResult runJob(ReportingProcedure &procedure, const RunJob &job);
    bool canStart(ReportingProcedure &procedure, const RunJob &job);
    bool storyIsUsable(const RunJob &job, Story story);
    QString outputPathFor(const RunJob &job, const QString &sourcePath);
    bool processDocument(ReportingProcedure &procedure, const RunJob &job,
                         const QString &sourcePath, const QString &outputPath);
    EditOutcome runStep(const RunJob &job, Story story, const QString &pathToOpen,
                        const QString &sourcePath, const QString &outputPath);
    EditOutcome pasteTemplate(Story story, const StoryJob &part, const QString &pathToOpen,
                              const QString &sourcePath, const QString &outputPath);
    bool waitForClipboard();

    WordAutomation &m_automation;
    DocumentOperations &m_operations;
    Clipboard &m_clipboard;
    Dialogs &m_dialogs;
    BatchView &m_view;
    Environment m_environment;
    bool m_running = false;
};
