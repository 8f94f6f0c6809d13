#include "batchrun.h"

#include "clipboardformat.h"
#include "documentoperations.h"
#include "errorreport.h"
#include "messages.h"
#include "reportingprocedure.h"
#include "wordconnection.h"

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
                   Dialogs &dialogs, BatchView &view, Environment environment)
    : m_automation(automation)
    , m_operations(operations)
    , m_clipboard(clipboard)
    , m_dialogs(dialogs)
    , m_view(view)
    , m_environment(std::move(environment))
{
}

BatchResult BatchRun::PushButton9_Click(JobOptions &options, DocumentListSource &list)
{
    if (m_running)
        return {};
    m_running = true;
    ReportingProcedure procedure(m_dialogs, ReportLocations::Form1_PushButton9_Click);
    RunJob job;
    bool taken = false;
    procedure.step(100, [&] {
        job = TakeRunJob(options, list);
        taken = true;
    });
    const BatchResult result = taken ? runJob(procedure, job) : BatchResult{};
    m_running = false;
    return result;
}

BatchResult BatchRun::run(const RunJob &job)
{
    if (m_running)
        return {};
    m_running = true;
    ReportingProcedure procedure(m_dialogs, ReportLocations::Form1_PushButton9_Click);
    const BatchResult result = runJob(procedure, job);
    m_running = false;
    return result;
}

BatchResult BatchRun::runJob(ReportingProcedure &procedure, const RunJob &job)
{
    BatchResult result;
    if (!canStart(procedure, job))
        return result;
    result.started = true;
    QString longNames;
    const int count = int(job.documents.size());
    result.documents = count;
    for (int index = 1; index <= count; ++index) {
        const int failuresBefore = procedure.failureCount();
        const QString sourcePath = job.documents.at(index - 1);
        QString outputPath;
        procedure.step(122, [&] {
            m_view.setProgressValue(int(std::floor(double(index) / count * 100.0)));
        });
        procedure.step(124, [&] {
            m_view.setProgressText(QStringLiteral("Processing: ")
                                   + FileNameOf(sourcePath, m_environment.pathStyle));
        });
        procedure.step(126, [&] { m_view.processEvents(); });
        procedure.step(128, [&] { m_view.setBusyPointer(true); });
        procedure.step(130, [&] { outputPath = outputPathFor(job, sourcePath); });
        const bool tooLong = procedure.test(132, [&] {
            return CheckPathLength(sourcePath, longNames, m_environment.pathLimit);
        });
        bool written = false;
        if (!tooLong)
            written = processDocument(procedure, job, sourcePath, outputPath);
        procedure.step(142, [&] { m_view.setBusyPointer(true); });
        if (written && procedure.failureCount() == failuresBefore)
            ++result.written;
    }
    // Helpers the documents needed (an office suite process) end with the run.
    m_automation.endRun();
    procedure.step(144, [&] { m_view.setBusyPointer(false); });
    procedure.step(146, [&] { m_view.setProgressValue(0); });
    procedure.step(148, [&] { m_view.setProgressText(QStringLiteral("Progress Bar")); });
    procedure.step(150, [&] { ShowMessage(m_dialogs, QStringLiteral("Done.")); });
    procedure.step(152, [&] {
        if (!longNames.isEmpty())
            ShowMessage(m_dialogs, LongNamesMessage(longNames, m_environment.pathLimit));
    });
    return result;
}

bool BatchRun::canStart(ReportingProcedure &procedure, const RunJob &job)
{
    if (procedure.test(102, [&] { return WarnIfWordOpen(m_automation, m_dialogs); }))
        return false;
    if (job.documents.isEmpty()) {
        procedure.step(104, [&] { ShowMessage(m_dialogs, QStringLiteral("No files added.")); });
        return false;
    }
    // A missing Output folder ends the run without a word, as the desktop program always did.
    if (procedure.test(106, [&] {
            return !job.overwrite && !m_environment.isDirectory(job.outputFolder);
        }))
        return false;
    if (procedure.test(108, [&] {
            return !(storyIsUsable(job, Story::Header) && storyIsUsable(job, Story::Footer));
        })) {
        procedure.step(110, [&] {
            if (!storyIsUsable(job, Story::Footer))
                ShowMessage(m_dialogs, missingTemplateMessage(Story::Footer));
        });
        procedure.step(112, [&] {
            if (!storyIsUsable(job, Story::Header))
                ShowMessage(m_dialogs, missingTemplateMessage(Story::Header));
        });
        return false;
    }
    return true;
}

bool BatchRun::storyIsUsable(const RunJob &job, Story story)
{
    const StoryJob &part = job.story(story);
    if (part.source != StorySource::Template)
        return true;
    return m_environment.fileExists(part.templatePath);
}

QString BatchRun::outputPathFor(const RunJob &job, const QString &sourcePath)
{
    const PathStyle style = m_environment.pathStyle;
    if (job.overwrite)
        return NormalizePath(sourcePath, style);
    return NormalizePath(job.outputFolder + pathSeparator(style) + FileNameOf(sourcePath, style),
                         style);
}

bool BatchRun::processDocument(ReportingProcedure &procedure, const RunJob &job,
                               const QString &sourcePath, const QString &outputPath)
{
    EditOutcome header;
    EditOutcome footer;
    procedure.step(
            134, [&] { header = runStep(job, Story::Header, sourcePath, sourcePath, outputPath); });
    // The header step has reported the document and written nothing; the footer step would
    // only report it again.
    if (header.abandoned)
        return false;
    // The footer goes into what the header step wrote in this run. When it wrote nothing,
    // an output file of the same name can only be stale, so the source is opened instead.
    const QString footerSource = header.saved || job.overwrite ? outputPath : sourcePath;
    procedure.step(138, [&] {
        footer = runStep(job, Story::Footer, footerSource, sourcePath, outputPath);
    });
    const auto stepSucceeded = [&](Story story, const EditOutcome &outcome) {
        return job.story(story).source == StorySource::None || outcome.succeeded();
    };
    return stepSucceeded(Story::Header, header) && stepSucceeded(Story::Footer, footer);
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
    return {};
}

EditOutcome BatchRun::pasteTemplate(Story story, const StoryJob &part, const QString &pathToOpen,
                                    const QString &sourcePath, const QString &outputPath)
{
    // Whatever an earlier copy left on the clipboard must not stand in for this template:
    // without a fresh copy the document's story stays as it was.
    if (!m_operations.copyToClipboard(story, part.templatePath))
        return {};
    if (!waitForClipboard()) {
        ShowMessage(m_dialogs,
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
    const int maxSteps = int(std::lround(m_environment.clipboardWaitSeconds / Step));
    const auto processEvents = [this] { m_view.processEvents(); };
    for (int steps = 0; steps < maxSteps && ClipboardIsEmpty(m_clipboard); ++steps) {
        Wait(Step, processEvents, m_environment.timeOfDay);
        m_view.processEvents();
    }
    return !ClipboardIsEmpty(m_clipboard);
}
