/*
 * Runs a batch over the listed documents. It checks the job first, then applies a header step and
 * a footer step to each document through DocumentOperations, showing progress, the busy pointer
 * and a summary through BatchView. Each visible step goes through ReportingProcedure under a step
 * number, so a failure is reported and counted instead of ending the run. A document whose steps
 * added failures ends up Failed. File locks keep other runs off the same files, and templates
 * reach documents through the clipboard. m_running makes a second call during a run return an
 * empty result.
 */
#include "batchrun.h"

#include "clipboardformat.h"
#include "documentoperations.h"
#include "errorreport.h"
#include "messages.h"
#include "outputnames.h"
#include "reportingprocedure.h"
#include "runmessages.h"
#include "wordconnection.h"

#include <QSet>

#include <cmath>

namespace {

QString storyWord(Story story)
{
    return story == Story::Header ? QStringLiteral("header") : QStringLiteral("footer");
}

QString missingTemplateMessage(Story story)
{
    return QStringLiteral("File with %1 does not exist. Please select another file.")
            .arg(storyWord(story));
}

} // namespace

BatchRun::BatchRun(WordAutomation &automation, DocumentOperations &operations, Clipboard &clipboard,
                   RunMessages &messages, BatchView &view, Environment environment)
    : m_automation(automation)
    , m_operations(operations)
    , m_clipboard(clipboard)
    , m_messages(messages)
    , m_view(view)
    , m_environment(std::move(environment))
{
}

BatchResult BatchRun::PushButton9_Click(JobOptions &options, DocumentListSource &list)
{
    // processEvents during a run can deliver another click. That click is ignored and gets an
    // empty result that has not started.
    if (m_running)
        return {};
    m_running = true;
    ReportingProcedure procedure(m_messages, ReportLocations::Form1_PushButton9_Click);
    RunJob job;
    bool taken = false;
    // If taking the job fails, the step reports the failure and taken stays false, so no run
    // starts.
    procedure.step(100, [&] {
        job = TakeRunJob(options, list);
        taken = true;
    });
    BatchResult result = taken ? runJob(procedure, job) : BatchResult{};
    m_running = false;
    return result;
}

BatchResult BatchRun::run(const RunJob &job)
{
    if (m_running)
        return {};
    m_running = true;
    ReportingProcedure procedure(m_messages, ReportLocations::Form1_PushButton9_Click);
    BatchResult result = runJob(procedure, job);
    m_running = false;
    return result;
}

BatchResult BatchRun::runJob(ReportingProcedure &procedure, const RunJob &job)
{
    BatchResult result;
    // A stop request left over from an earlier run must not end this one.
    m_stopRequested = false;
    m_messages.beginRun();
    if (!canStart(procedure, job))
        return result;
    result.started = true;
    QString longNames;
    OutputNames names(m_environment.pathStyle);
    // Only when results go to a folder under computed names are the listed documents registered.
    // This lets claim avoid giving a result the name of a listed document that lies in that
    // folder.
    if (!job.overwrite && job.outputPaths.isEmpty())
        names.keepDocuments(job.documents, m_environment.fileIdentity);
    const int count = int(job.documents.size());
    result.documents = count;
    RunReport &report = result.report;
    for (int index = 1; index <= count; ++index) {
        const int failuresBefore = procedure.failureCount();
        DocumentReport document = processEntry(procedure, job, index, names, longNames);
        // processEntry returns a document that is still NotProcessed only when it saw a stop
        // before beginning that document. Every other way out sets a result.
        if (document.result == DocumentResult::NotProcessed) {
            // Stopped: this document and the rest stay as they are.
            report.stopped = true;
            for (int rest = index; rest <= count; ++rest)
                report.documents.append(
                        {job.documents.at(rest - 1), {}, DocumentResult::NotProcessed, false, {}});
            break;
        }
        // A step failure counted during the document turns a Written result into Failed. For
        // example, if the count goes from 2 to 3 while the document is written, the document is
        // reported as Failed.
        if (document.result == DocumentResult::Written
            && procedure.failureCount() != failuresBefore)
            document.result = DocumentResult::Failed;
        if (document.result == DocumentResult::Written)
            ++result.written;
        report.documents.append(document);
    }
    // Helpers the documents needed (an office suite process) end with the run.
    m_automation.endRun();
    // These closing steps also run after a stop, so the pointer, the progress bar and the summary
    // are always reset or shown.
    procedure.step(144, [&] { m_view.setBusyPointer(false); });
    procedure.step(146, [&] { m_view.setProgressValue(0); });
    procedure.step(148, [&] { m_view.setProgressText(QStringLiteral("Progress Bar")); });
    procedure.step(150, [&] { m_view.showSummary(report); });
    procedure.step(152, [&] {
        // longNames collects every over-long path from the whole run, so they are reported in one
        // message at the end.
        if (!longNames.isEmpty())
            ShowMessage(m_messages, LongNamesMessage(longNames, m_environment.pathLimit));
    });
    return result;
}

DocumentReport BatchRun::processEntry(ReportingProcedure &procedure, const RunJob &job, int index,
                                      OutputNames &names, QString &longNames)
{
    const int count = int(job.documents.size());
    DocumentReport document;
    document.source = job.documents.at(index - 1);
    // The bar shows the share of documents reached so far: document 3 of 8 gives floor(37.5) = 37,
    // and the last document gives 100. count is never 0 here because canStart refuses an empty
    // list.
    procedure.step(
            122, [&] { m_view.setProgressValue(int(std::floor(double(index) / count * 100.0))); });
    procedure.step(124, [&] {
        m_view.setProgressText(QStringLiteral("Processing: %1 (%2 of %3)")
                                       .arg(FileNameOf(document.source, m_environment.pathStyle),
                                            QString::number(index), QString::number(count)));
    });
    // This is where a Stop click gets handled, so the check right below sees it.
    procedure.step(126, [&] { m_view.processEvents(); });
    // Stop pressed while the window handled its events: this document is not begun.
    if (m_stopRequested)
        return document;
    procedure.step(128, [&] { m_view.setBusyPointer(true); });
    QString outputPath;
    procedure.step(130, [&] { outputPath = outputPathFor(job, document.source); });
    // An over-long path is skipped before an output name is claimed, so a skipped document
    // reserves no name.
    const bool tooLong = procedure.test(132, [&] {
        return CheckPathLength(document.source, longNames, m_environment.pathLimit);
    });
    if (tooLong) {
        document.result = DocumentResult::Skipped;
        document.messages.append(
                QStringLiteral("The path is longer than the %1 characters the system allows.")
                        .arg(m_environment.pathLimit));
        return document;
    }
    // Output paths given with the job are matched to documents by position. Renamed means the
    // given path differs from the one the folder and file name would produce.
    if (!job.outputPaths.isEmpty()) {
        document.output = job.outputPaths.at(index - 1);
        document.renamed = document.output != outputPath;
    } else if (!job.overwrite) {
        // claim returns a different path when the name was already written in this run, or when it
        // belongs to a listed document.
        const OutputClaim claimed = names.claim(outputPath, document.source);
        document.output = claimed.path;
        document.renamed = document.output != outputPath;
        document.besideListedDocument = claimed.clash == NameClash::ListedDocument;
    } else {
        document.output = outputPath;
    }
    // Messages shown between beginDocument and endDocument are collected into this document's
    // report.
    m_messages.beginDocument(document.source, document.output);
    document.result = processDocument(procedure, job, document.source, document.output);
    document.messages = m_messages.endDocument();
    // The note about the name change goes first, ahead of the messages from the steps.
    if (document.renamed)
        document.messages.prepend(
                (document.besideListedDocument
                         ? QStringLiteral("%1 in the output folder is a listed document, which "
                                          "is not replaced, so this result is %2.")
                         : QStringLiteral("%1 was already written by this run, so this "
                                          "result is %2."))
                        .arg(FileNameOf(outputPath, m_environment.pathStyle),
                             FileNameOf(document.output, m_environment.pathStyle)));
    procedure.step(142, [&] { m_view.setBusyPointer(true); });
    return document;
}

bool BatchRun::canStart(ReportingProcedure &procedure, const RunJob &job)
{
    // A true result from the check means the user was warned about an open word processor, and the
    // run does not start.
    if (procedure.test(102, [&] { return WarnIfWordOpen(m_automation, m_messages); }))
        return false;
    if (job.documents.isEmpty()) {
        procedure.step(104, [&] { ShowMessage(m_messages, QStringLiteral("No files added.")); });
        return false;
    }
    if (!procedure.test(106, [&] { return outputFolderIsReady(job); }))
        return false;
    // Both stories are checked before any message is shown, so two missing templates are both
    // reported, footer first, then header.
    if (procedure.test(108, [&] {
            return !(storyIsUsable(job, Story::Header) && storyIsUsable(job, Story::Footer));
        })) {
        procedure.step(110, [&] {
            if (!storyIsUsable(job, Story::Footer))
                ShowMessage(m_messages, missingTemplateMessage(Story::Footer));
        });
        procedure.step(112, [&] {
            if (!storyIsUsable(job, Story::Header))
                ShowMessage(m_messages, missingTemplateMessage(Story::Header));
        });
        return false;
    }
    return procedure.test(114, [&] { return overwriteIsConfirmed(job); });
}

bool BatchRun::outputFolderIsReady(const RunJob &job)
{
    // Overwriting writes no output folder, and an existing folder needs nothing more.
    if (job.overwrite || m_environment.isDirectory(job.outputFolder))
        return true;
    if (job.outputFolder.trimmed().isEmpty()) {
        ShowMessage(m_messages,
                    QStringLiteral("Choose the folder the results go to, or save them over the "
                                   "original files."));
        return false;
    }
    if (m_environment.fileExists(job.outputFolder)) {
        ShowMessage(m_messages,
                    QStringLiteral("The output folder %1 is a file, not a folder.")
                            .arg(job.outputFolder));
        return false;
    }
    // Without a user to ask, as in the batch command, a missing folder is refused instead of being
    // created.
    if (!m_environment.askUser
        || !AskYesNo(m_messages,
                     QStringLiteral("The output folder %1 does not exist.\r\n\r\n"
                                    "Create it and go on?")
                             .arg(job.outputFolder)))
        return false;
    // createFolder returns an empty string on success; otherwise it returns the reason, which is
    // shown to the user.
    const QString problem = m_environment.createFolder(job.outputFolder);
    if (problem.isEmpty())
        return true;
    ShowMessage(m_messages,
                QStringLiteral("The output folder %1 could not be created: %2.")
                        .arg(job.outputFolder, problem));
    return false;
}

bool BatchRun::overwriteIsConfirmed(const RunJob &job)
{
    // When no one can be asked, the run goes on without confirmation.
    if (!m_environment.askUser)
        return true;
    if (!job.overwrite) {
        // When writing to a folder, only documents whose result would land on the original file
        // need confirmation.
        const int originals = originalsInOutputFolder(job);
        if (originals == 0)
            return true;
        const QString what = originals == 1
                ? QStringLiteral("1 of the listed documents")
                : QStringLiteral("%1 of the listed documents").arg(originals);
        return AskYesNo(m_messages,
                        QStringLiteral("The output folder %1 holds %2 (directly or through a "
                                       "link): their results will replace the originals, which "
                                       "cannot be restored by Folioquill.\r\n\r\n"
                                       "Overwrite the originals?")
                                .arg(job.outputFolder, what));
    }
    // The QSet counts a document listed twice only once: a.doc, a.doc and b.doc give "2
    // documents".
    const qsizetype documents = QSet<QString>(job.documents.begin(), job.documents.end()).size();
    const QString what = documents == 1 ? QStringLiteral("1 document")
                                        : QStringLiteral("%1 documents").arg(documents);
    return AskYesNo(m_messages,
                    QStringLiteral("The results will replace the original files: %1 will be "
                                   "changed in place and cannot be restored by Folioquill."
                                   "\r\n\r\nGo on?")
                            .arg(what));
}

int BatchRun::originalsInOutputFolder(const RunJob &job)
{
    // The result's name leads to the original when the output folder is the original's folder
    // (under any name) or holds a link to it.
    QSet<QString> originals;
    for (const QString &document : job.documents) {
        const QString original = m_environment.realPath(document);
        // Comparing real paths also catches another name for the same folder, or a link inside it.
        // A document whose real path is empty is never counted, and the set counts a repeated
        // document once.
        if (!original.isEmpty() && m_environment.realPath(outputPathFor(job, document)) == original)
            originals.insert(original);
    }
    return int(originals.size());
}

bool BatchRun::storyIsUsable(const RunJob &job, Story story)
{
    const StoryJob &part = job.story(story);
    // Typed text, or no story at all, needs no file.
    if (part.source != StorySource::Template)
        return true;
    return m_environment.fileExists(part.templatePath);
}

QString BatchRun::outputPathFor(const RunJob &job, const QString &sourcePath)
{
    const PathStyle style = m_environment.pathStyle;
    if (job.overwrite)
        return NormalizePath(sourcePath, style);
    // The result takes the source's file name inside the output folder. For example, folder C:\out
    // and source D:\docs\a.doc give C:\out\a.doc before normalization.
    return NormalizePath(job.outputFolder + pathSeparator(style) + FileNameOf(sourcePath, style),
                         style);
}

DocumentResult BatchRun::processDocument(ReportingProcedure &procedure, const RunJob &job,
                                         const QString &sourcePath, const QString &outputPath)
{
    // Held from the first open to the last save, and released on every way out.
    const std::unique_ptr<FileLocks> locks = m_environment.makeFileLocks();
    // The source and the output are both locked before anything is opened. held is the first path
    // still held by another run when the wait ran out.
    if (const QString held = holdFiles(*locks, {sourcePath, outputPath}); !held.isEmpty()) {
        // The message says whether the blocked file is the document itself or its result.
        const QString what = held == sourcePath
                ? QStringLiteral("%1 is being processed by another run, so it").arg(held)
                : QStringLiteral("Its result %1 is being processed by another run, so %2")
                          .arg(held, sourcePath);
        ShowMessage(m_messages,
                    what
                            + QStringLiteral(" was left as it is. Try again when that run has "
                                             "finished."));
        return DocumentResult::Skipped;
    }
    EditOutcome header;
    EditOutcome footer;
    procedure.step(
            134, [&] { header = runStep(job, Story::Header, sourcePath, sourcePath, outputPath); });
    // The header step has reported the document and written nothing; the footer step would
    // only report it again.
    if (header.abandoned)
        return header.opened ? DocumentResult::Failed : DocumentResult::Skipped;
    // The footer goes into what the header step wrote in this run. When it wrote nothing,
    // an output file of the same name can only be stale, so the source is opened instead.
    const QString footerSource = header.saved || job.overwrite ? outputPath : sourcePath;
    // The header's save put a new file under the output's name; that one is locked before
    // it is read. Whoever took it in between has finished with it once its lock is ours.
    // A save the machine refused (a full disk, a read-only folder) would be refused again.
    const bool footerWanted = job.footer.source != StorySource::None && !header.environmentFailed;
    // An empty string here means either that no second hold was needed, or that both files were
    // taken.
    const QString heldForFooter = footerWanted && header.saved
            ? holdFiles(*locks, {footerSource, outputPath})
            : QString();
    if (!heldForFooter.isEmpty())
        ShowMessage(m_messages,
                    QStringLiteral("%1 is being processed by another run, so its footer was not "
                                   "changed.")
                            .arg(heldForFooter));
    else if (footerWanted)
        procedure.step(138, [&] {
            footer = runStep(job, Story::Footer, footerSource, sourcePath, outputPath);
        });
    // Stories whose source is None are left out. For example, a header written and a footer that
    // failed after opening give Failed; if neither story opened its document, the result is
    // Skipped.
    bool anyOpened = false;
    bool allSucceeded = true;
    for (const auto &[story, outcome] :
         {std::pair{Story::Header, header}, std::pair{Story::Footer, footer}}) {
        if (job.story(story).source == StorySource::None)
            continue;
        anyOpened = anyOpened || outcome.opened;
        allSucceeded = allSucceeded && outcome.succeeded();
    }
    if (allSucceeded)
        return DocumentResult::Written;
    return anyOpened ? DocumentResult::Failed : DocumentResult::Skipped;
}

QString BatchRun::holdFiles(FileLocks &locks, const QStringList &paths)
{
    // One deadline covers all the paths together, not each path separately.
    const float start = m_environment.timeOfDay();
    for (const QString &path : paths) {
        // The loop retries while another run holds the file. processEvents keeps the window
        // responsive, and a pause separates the attempts.
        while (locks.tryLock(path) == FileLockResult::Held) {
            if (ElapsedSince(start, m_environment.timeOfDay()) >= m_environment.lockWaitSeconds)
                return path;
            m_view.processEvents();
            m_environment.pauseBeforeLockRetry();
        }
    }
    return {};
}

EditOutcome BatchRun::runStep(const RunJob &job, Story story, const QString &pathToOpen,
                              const QString &sourcePath, const QString &outputPath)
{
    const StoryJob &part = job.story(story);
    switch (part.source) {
    case StorySource::None:
        return {};
    case StorySource::Text:
        return m_operations.addText(story, part, pathToOpen, outputPath);
    case StorySource::Template:
        return pasteTemplate(story, part, pathToOpen, sourcePath, outputPath);
    }
    // This is reached only for a value outside the enumeration; it then changes nothing.
    return {};
}

EditOutcome BatchRun::pasteTemplate(Story story, const StoryJob &part, const QString &pathToOpen,
                                    const QString &sourcePath, const QString &outputPath)
{
    // Whatever an earlier copy left on the clipboard must not stand in for this template:
    // without a fresh copy the document's story stays as it was.
    if (!m_operations.copyToClipboard(story, part.templatePath))
        return {};
    // The copy may reach the clipboard only some time later, so the paste waits until the
    // clipboard holds something.
    if (!waitForClipboard()) {
        ShowMessage(m_messages,
                    QStringLiteral("The %1 of %2 could not be copied: the clipboard received "
                                   "nothing within %3 seconds.\r\n\r\n"
                                   "The %1 of %4 was left as it was.")
                            .arg(storyWord(story), part.templatePath)
                            .arg(double(m_environment.clipboardWaitSeconds))
                            .arg(FileNameOf(sourcePath, m_environment.pathStyle)));
        return {};
    }
    return m_operations.pasteFromClipboard(story, part, pathToOpen, outputPath);
}

bool BatchRun::waitForClipboard()
{
    constexpr float Step = 0.1f;
    // For example, 3 seconds gives 30 steps of 0.1 s. The clipboard is tested before each wait, so
    // a clipboard that is already filled ends the loop at once.
    const int maxSteps = int(std::lround(m_environment.clipboardWaitSeconds / Step));
    const auto processEvents = [this] { m_view.processEvents(); };
    for (int steps = 0; steps < maxSteps && ClipboardIsEmpty(m_clipboard); ++steps) {
        Wait(Step, processEvents, m_environment.timeOfDay);
        m_view.processEvents();
    }
    // The clipboard is tested once more after the last wait, so content that arrived during the
    // final step still counts.
    return !ClipboardIsEmpty(m_clipboard);
}
