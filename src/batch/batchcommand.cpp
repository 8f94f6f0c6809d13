/*
 * Carries a parsed batch command out. It checks the output folder, asks CheckWordInstalled,
 * expands the inputs into a document list, refuses an output folder that would overwrite
 * originals, settles the header and footer formats, and then runs the list. CommandJobOptions
 * answers the run's questions from the command, and PathList feeds it the documents. A dry run
 * wraps the automation in DryRunAutomation and the view in DryRunView, both sharing one DryRunLog.
 * With more than one job, a makeAutomation and at least two documents, EngineWorker instances run
 * documents with their own automation and clipboard; otherwise one BatchRun does them all.
 */
#include "batchcommand.h"

#include "batchrun.h"
#include "checkpathlength.h"
#include "conversions.h"
#include "dryrunautomation.h"
#include "dryrunview.h"
#include "filesystem.h"
#include "folderwalk.h"
#include "fontsize.h"
#include "memoryclipboard.h"
#include "messages.h"
#include "parallelrun.h"
#include "runmessages.h"
#include "settingsstore.h"
#include "terminalreporter.h"
#include "textformat.h"
#include "word1.h"
#include "wordconnection.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

QString absolute(const QString &path)
{
    // QFileInfo resolves a relative path against the process's current folder, and cleanPath then
    // drops . and .. parts.
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

class CommandJobOptions : public JobOptions
{
public:
    CommandJobOptions(const BatchCommand &command, TextFormat headerFormat, TextFormat footerFormat)
        : m_command(command)
        , m_headerFormat(std::move(headerFormat))
        , m_footerFormat(std::move(footerFormat))
    {
    }

    StorySource source(Story story) override { return m_command.request(story).source; }
    QString text(Story story) override { return m_command.request(story).text; }
    QString templatePath(Story story) override
    {
        const QString path = m_command.request(story).templatePath;
        // An empty template path is returned as it is rather than made absolute.
        return path.isEmpty() ? path : absolute(path);
    }
    bool clearFirst(Story story) override { return m_command.request(story).clearFirst; }
    bool startOnNewLine(Story story) override { return m_command.request(story).startOnNewLine; }
    TextFormat textFormat(Story story) override
    {
        return story == Story::Header ? m_headerFormat : m_footerFormat;
    }
    // saveToFolder and overwrite are always opposites, both read from command.overwrite.
    bool saveToFolder() override { return !m_command.overwrite; }
    bool overwrite() override { return m_command.overwrite; }
    QString outputFolder() override
    {
        // With overwrite there is no output folder, so an empty string is returned.
        return m_command.overwrite ? QString() : absolute(m_command.outputFolder);
    }
    StoryScope scope() override { return m_command.scope; }

private:
    // Held by reference: the command must outlive these options.
    const BatchCommand &m_command;
    TextFormat m_headerFormat;
    TextFormat m_footerFormat;
};

class PathList : public DocumentListSource
{
public:
    int count() override { return int(paths.size()); }
    // entry counts from 1, so entry(1) is paths.at(0) and count() is also the last valid index.
    QString entry(int index) override { return paths.at(index - 1); }

    QStringList paths;
};

struct FormatKeys
{
    QString fontName, fontSize, style, alignment, color;
};

// The settings keys under which one story's format choices are stored; any story other than Header
// gets the footer keys.
FormatKeys keysOf(Story story)
{
    using namespace SettingsKeys;
    if (story == Story::Header)
        return {HeaderFontStyle, HeaderFontSize, HeaderTypeStyle, HeaderAlignment, HeaderColor};
    return {FooterFontStyle, FooterFontSize, FooterTypeStyle, FooterAlignment, FooterColor};
}

// Command-line values first, then what the format dialogs stored, then the defaults.
TextFormat resolveFormat(const StoryRequest &request, Story story, const SettingsStore &settings,
                         Dialogs &dialogs)
{
    // A default-constructed TextFormat supplies the fallback for every field.
    const TextFormat defaults;
    const FormatKeys keys = keysOf(story);
    TextFormat format;
    format.fontName = request.fontName.value_or(settings.value(keys.fontName, defaults.fontName));
    format.fontSize = request.fontSize.value_or(settings.value(keys.fontSize, defaults.fontSize));
    // The command line takes only good sizes; a stored one may be anything. A story left
    // alone formats nothing, so its stored size is not worth a message.
    if (!isFontSize(format.fontSize)) {
        if (request.source != StorySource::None)
            ShowMessage(dialogs,
                        storedFontSizeMessage(format.fontSize, keys.fontSize, defaults.fontSize));
        // Whatever its source, a size isFontSize rejects is replaced by the default before the
        // format is used.
        format.fontSize = defaults.fontSize;
    }
    format.style = request.style.value_or(settings.value(keys.style, defaults.style));
    format.alignment
            = request.alignment.value_or(settings.value(keys.alignment, defaults.alignment));
    if (request.color) {
        format.color = *request.color;
    } else {
        // The stored colour falls back to "0". When textToLong throws, format.color keeps the
        // value of a fresh TextFormat, which the message calls black.
        const QString stored = settings.value(keys.color, QStringLiteral("0"));
        try {
            format.color = textToLong(stored);
        } catch (...) {
            ShowMessage(dialogs,
                        QStringLiteral("The stored colour \"%1\" (%2) is not a colour "
                                       "number; black is used.")
                                .arg(stored, keys.color));
        }
    }
    return format;
}

// Expands folders into their documents. False when an input was missing or held none.
bool gatherDocuments(const BatchCommand &command, Dialogs &dialogs, QStringList &documents)
{
    // Every input is examined even after one fails, so all missing inputs are reported in one run;
    // allFound only records that one failed.
    bool allFound = true;
    for (const QString &input : command.inputs) {
        const QString path = absolute(input);
        if (IsDirectory(path)) {
            // A folder with no matching documents counts against allFound, but the run goes on
            // with the other inputs.
            const QStringList found = FindDocuments(path, command.extension);
            if (found.isEmpty()) {
                ShowMessage(dialogs,
                            QStringLiteral("No documents named *.%1 in %2.")
                                    .arg(command.extension, path));
                allFound = false;
            }
            documents += found;
        } else if (FileExists(path)) {
            documents.append(path);
        } else if (const QString tooLong = PathTooLongReason(path); !tooLong.isEmpty()) {
            ShowMessage(dialogs, tooLong);
            allFound = false;
        } else {
            ShowMessage(dialogs, QStringLiteral("%1 does not exist.").arg(path));
            allFound = false;
        }
    }
    return allFound;
}

// A worker of a parallel run: its own engine instance factory and clipboard, so nothing
// of one document's run reaches another's.
// The batch command's options already say what to do: it asks nothing. A dry run writes
// nothing, not even the second name that would let it take a header back.
BatchEnvironment commandEnvironment(bool dryRun)
{
    BatchEnvironment environment;
    // The run is told not to ask the user anything, so no document waits for an answer.
    environment.askUser = false;
    if (dryRun)
        environment.keepFile = [](const QString &) { return std::unique_ptr<RestorePoint>(); };
    return environment;
}

class EngineWorker : public RunWorker
{
public:
    // With a log, the worker writes nothing and records what it would write there.
    EngineWorker(const AutomationFactory &makeAutomation, const TextFormat &header,
                 const TextFormat &footer, DryRunLog *dryRunLog)
        : m_automation(dryRunLog ? std::make_unique<DryRunAutomation>(makeAutomation(m_clipboard),
                                                                      *dryRunLog)
                                 : makeAutomation(m_clipboard))
        , m_dryRun(dryRunLog != nullptr)
        , m_headerFormat(header)
        , m_footerFormat(footer)
    {
    }

    // Each call builds fresh RunMessages, Word1 and BatchRun around this worker's automation and
    // clipboard; only those and the formats last from one document to the next.
    BatchResult run(const RunJob &job, Dialogs &dialogs, BatchView &view) override
    {
        RunMessages messages(dialogs);
        Word1 word1(*m_automation, m_clipboard, messages, m_headerFormat, m_footerFormat);
        BatchRun batch(*m_automation, word1, m_clipboard, messages, view,
                       commandEnvironment(m_dryRun));
        return batch.run(job);
    }

private:
    // Declared before m_automation so that it is constructed first: makeAutomation receives it in
    // the constructor's initializer, and reordering these members would hand over an unconstructed
    // clipboard.
    MemoryClipboard m_clipboard;
    std::unique_ptr<WordAutomation> m_automation;
    bool m_dryRun;
    FixedTextFormat m_headerFormat;
    FixedTextFormat m_footerFormat;
};

// The first document whose result would replace the document itself: the output folder
// is its folder, or the result's path leads to it through a link. Real paths are compared.
QString firstOverwrittenOriginal(const BatchCommand &command, const QStringList &documents)
{
    const QDir folder(absolute(command.outputFolder));
    for (const QString &document : documents) {
        const QFileInfo source(document);
        const QFileInfo result(folder.filePath(source.fileName()));
        // canonicalFilePath resolves links and returns an empty string for a path that does not
        // exist. That is why the result file is tested with exists() first, so two empty strings
        // are never taken as a match.
        const QString sourceFolder = QFileInfo(source.absolutePath()).canonicalFilePath();
        // Example: documents in /data/in with output folder /data/x/../in both canonicalise to
        // /data/in, so the first document is returned.
        if (sourceFolder == QFileInfo(folder.path()).canonicalFilePath()
            || (result.exists() && result.canonicalFilePath() == source.canonicalFilePath()))
            return document;
    }
    return {};
}

} // namespace

int RunBatchCommand(const BatchCommand &command, WordAutomation &automation, Clipboard &clipboard,
                    const SettingsStore &settings, TerminalReporter &reporter,
                    const AutomationFactory &makeAutomation, std::FILE *planStream)
{
    // Checked first: a missing output folder is bad usage, exit 2, before Word or the inputs are
    // looked at.
    if (!command.overwrite && !IsDirectory(absolute(command.outputFolder))) {
        const QString folder = absolute(command.outputFolder);
        const QString tooLong = PathTooLongReason(folder);
        ShowMessage(reporter,
                    tooLong.isEmpty()
                            ? QStringLiteral("The output folder %1 does not exist.").arg(folder)
                            : tooLong);
        return ExitStatus::BadUsage;
    }
    // Without the engine nothing can run; this ends with SomeFailed rather than BadUsage.
    if (!CheckWordInstalled(automation, reporter))
        return ExitStatus::SomeFailed;

    PathList list;
    // A missing input does not stop the run; it only turns the final exit status into SomeFailed.
    const bool allFound = gatherDocuments(command, reporter, list.paths);
    // With overwrite the originals are replaced on purpose, so the overwrite check applies only
    // when writing into a folder.
    if (!command.overwrite) {
        if (const QString original = firstOverwrittenOriginal(command, list.paths);
            !original.isEmpty()) {
            ShowMessage(reporter,
                        QStringLiteral("The output folder %1 holds %2 itself (directly or through "
                                       "a link): its results would overwrite the originals. "
                                       "Choose another output folder, or use --overwrite to "
                                       "change the originals.")
                                .arg(absolute(command.outputFolder), original));
            return ExitStatus::BadUsage;
        }
    }

    CommandJobOptions options(command,
                              resolveFormat(command.header, Story::Header, settings, reporter),
                              resolveFormat(command.footer, Story::Footer, settings, reporter));
    // A dry run goes through the same run, with automation that records instead of saving
    // and a view that ends with what would have been done.
    DryRunLog dryRunLog;
    // One log is shared by the recording automation and the dry-run view, so the view prints what
    // the automation recorded.
    DryRunLog *const dryRun = command.dryRun ? &dryRunLog : nullptr;
    std::optional<DryRunAutomation> dryRunAutomation;
    // The optional keeps the wrapper alive for the whole function, since runAutomation refers to
    // it during a dry run.
    WordAutomation &runAutomation
            = dryRun ? dryRunAutomation.emplace(automation, dryRunLog) : automation;
    // Built on every run, but chosen as the view only for a dry run; otherwise the reporter is the
    // view.
    DryRunView dryRunView(reporter, dryRunLog, command.overwrite, planStream);
    BatchView &view = dryRun ? static_cast<BatchView &>(dryRunView) : reporter;

    FixedTextFormat headerFormat(options.textFormat(Story::Header));
    FixedTextFormat footerFormat(options.textFormat(Story::Footer));
    BatchResult result;
    // Parallel only when it can help. For example, --jobs 4 with a single document still runs in
    // the one BatchRun below.
    if (command.jobs > 1 && makeAutomation && list.paths.size() > 1) {
        // Each call makes a worker with its own engine and clipboard. The lambda captures options,
        // dryRun and makeAutomation by reference, all of which outlive RunInParallel.
        const RunWorkerFactory makeWorker = [&] {
            return std::make_unique<EngineWorker>(makeAutomation, options.textFormat(Story::Header),
                                                  options.textFormat(Story::Footer), dryRun);
        };
        result = RunInParallel(TakeRunJob(options, list), command.jobs, makeWorker, reporter, view,
                               commandEnvironment(dryRun != nullptr));
    } else {
        RunMessages messages(reporter);
        Word1 word1(runAutomation, clipboard, messages, headerFormat, footerFormat);
        BatchRun batch(runAutomation, word1, clipboard, messages, view,
                       commandEnvironment(dryRun != nullptr));
        result = batch.PushButton9_Click(options, list);
    }

    // Exit 0 only when every input was found and every document was written; a single skip or
    // missing input gives SomeFailed.
    return allFound && result.everyDocumentWritten() ? ExitStatus::AllWritten
                                                     : ExitStatus::SomeFailed;
}
