/*
 * Runs a batch job on worker threads while showing it as the serial run would. RunInParallel names
 * every output for the whole list, runs the first document alone, then starts workers that take
 * indices from a Coordinator; each worker runs one document with RecordingDialogs and QuietView,
 * so its messages and report wait in an Outcome. The calling thread takes outcomes in index order,
 * replays them to the real dialogs and view, and adds up the results. The Coordinator's mutex
 * guards the next and shown indices, the busy files and the outcome slots.
 */
#include "parallelrun.h"

#include "checkpathlength.h"
#include "dialogs.h"
#include "messages.h"
#include "outputnames.h"
#include "paths.h"

#include <QDir>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Message
{
    QString text;
    MessageButtons buttons;
    MessageIcon icon;
    QString title;
};

// Keeps what a worker's run shows until its document's turn comes.
class RecordingDialogs : public Dialogs
{
public:
    MessageAnswer messageBox(const QString &text, MessageButtons buttons, MessageIcon icon,
                             const QString &title) override
    {
        messages.push_back({text, buttons, icon, title});
        // Messages are kept rather than shown so they can be replayed in list order; a Yes/No
        // question gets Yes, as the batch command answers.
        return buttons == MessageButtons::YesNo ? MessageAnswer::Yes : MessageAnswer::Ok;
    }

    std::vector<Message> messages;
};

// A worker's progress is shown by the coordinator, in list order.
class QuietView : public BatchView
{
public:
    void setProgressValue(int) override { }
    void setProgressText(const QString &) override { }
    void setBusyPointer(bool) override { }
    void processEvents() override { }
    // The worker's summary is kept; runDocument copies it into the document's result.
    void showSummary(const RunReport &shown) override { report = shown; }

    RunReport report;
};

struct Outcome
{
    BatchResult result;
    std::vector<Message> messages; // the document's own, without the run's closing ones
};

// Where each document's result goes, named once for the whole run in list order, so no
// result replaces one written earlier in the run or another listed document.
QStringList plannedOutputs(const RunJob &job, const BatchEnvironment &environment)
{
    QStringList outputs;
    OutputNames names(environment.pathStyle);
    // Names are claimed in list order, so the first of two same-named sources gets the plain name
    // and the later one whatever claim returns instead, with listed documents kept out of reach.
    if (!job.overwrite)
        names.keepDocuments(job.documents, environment.fileIdentity);
    for (const QString &source : job.documents) {
        const QString own = job.overwrite
                ? NormalizePath(source, environment.pathStyle)
                : NormalizePath(job.outputFolder + pathSeparator(environment.pathStyle)
                                        + FileNameOf(source, environment.pathStyle),
                                environment.pathStyle);
        // In overwrite mode each result goes over its own source, so no name is claimed.
        outputs.append(job.overwrite ? own : names.claim(own, source).path);
    }
    return outputs;
}

Outcome runDocument(RunWorker &worker, const RunJob &job, int index)
{
    // The worker sees a one-document job carrying its planned output, so it writes where the whole
    // list decided.
    RunJob single = job;
    single.documents = QStringList{job.documents.at(index)};
    single.outputPaths = QStringList{job.outputPaths.at(index)};
    RecordingDialogs dialogs;
    QuietView view;
    Outcome outcome;
    try {
        outcome.result = worker.run(single, dialogs, view);
    } catch (const std::exception &error) {
        // A throwing document becomes a warning naming its file, so other documents still run; its
        // result stays default-constructed.
        dialogs.messageBox(FileNameOf(job.documents.at(index)) + QStringLiteral(": ")
                                   + QString::fromLocal8Bit(error.what()),
                           MessageButtons::Ok, MessageIcon::Warning, ApplicationTitle());
    }
    outcome.messages = std::move(dialogs.messages);
    // The too-long names close the whole run, not each document.
    if (outcome.result.started && !outcome.messages.empty()
        && outcome.messages.back().text.startsWith(QStringLiteral("The length of following")))
        outcome.messages.pop_back();
    outcome.result.report = view.report;
    return outcome;
}

// The files a document's run reads and writes.
std::set<QString> filesOf(const RunJob &job, int index)
{
    // cleanPath makes different spellings of one path compare equal, e.g. "a/./b.doc" and
    // "a/b.doc"; in overwrite mode source and output are the same file.
    const QString source = QDir::cleanPath(job.documents.at(index));
    if (job.overwrite)
        return {source};
    return {source, QDir::cleanPath(job.outputPaths.at(index))};
}

class Coordinator
{
public:
    Coordinator(const RunJob &job, int jobs)
        : m_job(job)
        , m_count(int(job.documents.size()))
        , m_window(jobs * 4)
        , m_outcomes(size_t(m_count))
    {
    }

    void work(RunWorker &worker)
    {
        std::unique_lock lock(m_mutex);
        while (true) {
            // Never far ahead of what has been shown, so memory stays flat.
            m_changed.wait(lock, [&] {
                return m_stopped || m_next >= m_count || m_next < m_shown + m_window;
            });
            if (m_stopped || m_next >= m_count)
                return;
            // Indices are claimed in order before the file wait, so of two entries sharing a file
            // the earlier one always holds the files first.
            const int index = m_next++;
            const std::set<QString> files = filesOf(m_job, index);
            // An earlier entry of the same file goes first; it is being processed now.
            m_changed.wait(lock, [&] { return m_stopped || !sharesFile(files); });
            if (m_stopped)
                return;
            // Each file goes in once per document; erase(find) below removes just that one copy.
            m_busy.insert(files.begin(), files.end());
            // The lock is released while the document runs, so other workers and take can proceed.
            lock.unlock();
            Outcome outcome = runDocument(worker, m_job, index);
            lock.lock();
            for (const QString &file : files)
                m_busy.erase(m_busy.find(file));
            m_outcomes[size_t(index)] = std::move(outcome);
            // Wakes take waiting for this index and workers waiting on these files.
            m_changed.notify_all();
        }
    }

    // The outcome of the document at index, once it is there.
    Outcome take(int index)
    {
        std::unique_lock lock(m_mutex);
        // Blocks until a worker stores the outcome; resetting the slot frees it, and advancing
        // m_shown lets workers move further ahead.
        m_changed.wait(lock, [&] { return m_outcomes[size_t(index)].has_value(); });
        Outcome outcome = std::move(*m_outcomes[size_t(index)]);
        m_outcomes[size_t(index)].reset();
        m_shown = index + 1;
        m_changed.notify_all();
        return outcome;
    }

    // Waiting workers return; one inside runDocument finishes its document first.
    void stop()
    {
        const std::lock_guard lock(m_mutex);
        m_stopped = true;
        m_changed.notify_all();
    }

    // Called before any thread starts, as index 0 has already run.
    void startAt(int index)
    {
        const std::lock_guard lock(m_mutex);
        m_next = index;
        m_shown = index;
    }

private:
    bool sharesFile(const std::set<QString> &files) const
    {
        for (const QString &file : files)
            if (m_busy.count(file))
                return true;
        return false;
    }

    const RunJob &m_job;
    const int m_count;
    const int m_window;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_next = 0;
    int m_shown = 0;
    bool m_stopped = false;
    std::multiset<QString> m_busy;
    std::vector<std::optional<Outcome>> m_outcomes;
};

void show(Dialogs &dialogs, const std::vector<Message> &messages)
{
    for (const Message &message : messages)
        dialogs.messageBox(message.text, message.buttons, message.icon, message.title);
}

} // namespace

BatchResult RunInParallel(const RunJob &whole, int jobs, const RunWorkerFactory &makeWorker,
                          Dialogs &dialogs, BatchView &view, const BatchEnvironment &environment)
{
    const int count = int(whole.documents.size());
    std::unique_ptr<RunWorker> firstWorker = makeWorker();
    // With one job or one document the worker's ordinary run does everything, with no planned
    // outputs.
    if (jobs <= 1 || count <= 1)
        return firstWorker->run(whole, dialogs, view);
    RunJob job = whole;
    job.outputPaths = plannedOutputs(job, environment);

    BatchResult result;
    result.documents = count;
    QString longNames;
    const auto showDocument = [&](int index, const Outcome &outcome) {
        const QString &path = job.documents.at(index);
        // Progress after the document at index: the 6th of 8 gives floor(6 / 8 * 100) = 75.
        view.setProgressValue(int(std::floor(double(index + 1) / count * 100.0)));
        view.setProgressText(QStringLiteral("Processing: %1 (%2 of %3)")
                                     .arg(FileNameOf(path, environment.pathStyle),
                                          QString::number(index + 1), QString::number(count)));
        view.setBusyPointer(true);
        CheckPathLength(path, longNames, environment.pathLimit);
        show(dialogs, outcome.messages);
        result.written += outcome.result.written;
        result.report.documents += outcome.result.report.documents;
    };

    // The first document runs alone on this thread; if its run never starts, its refusal is shown
    // once and no thread is created.
    const Outcome first = runDocument(*firstWorker, job, 0);
    if (!first.result.started) {
        show(dialogs, first.messages); // the run's own refusal, shown once
        return {};
    }
    result.started = true;
    showDocument(0, first);

    Coordinator coordinator(job, jobs);
    coordinator.startAt(1);
    std::vector<std::thread> threads;
    // No more workers than documents left; the first thread reuses the worker that ran document 0.
    const int workers = std::min(jobs, count - 1);
    for (int i = 0; i < workers; ++i) {
        std::unique_ptr<RunWorker> worker = i == 0 ? std::move(firstWorker) : makeWorker();
        threads.emplace_back(
                [&coordinator, worker = std::move(worker)] { coordinator.work(*worker); });
    }
    try {
        for (int index = 1; index < count; ++index)
            showDocument(index, coordinator.take(index));
    } catch (...) {
        coordinator.stop();
        for (std::thread &thread : threads)
            thread.join();
        throw;
    }
    for (std::thread &thread : threads)
        thread.join();

    // The ending matches the serial run's: progress reset, summary, then the too-long names.
    view.setBusyPointer(false);
    view.setProgressValue(0);
    view.setProgressText(QStringLiteral("Progress Bar"));
    view.showSummary(result.report);
    if (!longNames.isEmpty())
        ShowMessage(dialogs, LongNamesMessage(longNames, environment.pathLimit));
    return result;
}
