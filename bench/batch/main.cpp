// Measures what the processing layer adds to a batch run: the same header and footer steps
// on every document of a corpus, once called straight on the engine's automation interface
// and once through the batch run with its editing frame and reporting (folioquill's code
// path), each into a fresh output folder. The round with the median ratio counts.
//
//     bench_batch CORPUS_DIR [ROUNDS]
//
// Exits with 1 when the processing layer takes more than 1.2 times the engine-level time.

#include "batchrun.h"
#include "dialogs.h"
#include "engine.h"
#include "memoryclipboard.h"
#include "runmessages.h"
#include "textformat.h"
#include "word1.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Answers every message box with Yes, so a batch run never waits on a user, and prints any text
// other than "Done." to stderr so unexpected messages show beside the timings.
class CountingDialogs : public Dialogs
{
public:
    MessageAnswer messageBox(const QString &text, MessageButtons, MessageIcon,
                             const QString &) override
    {
        if (text != QLatin1String("Done."))
            std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return MessageAnswer::Yes;
    }
};

// Drops all progress, pointer and summary output so reporting draws nothing, while processEvents
// still runs the Qt event queue.
class QuietView : public BatchView
{
public:
    void setProgressValue(int) override { }
    void setProgressText(const QString &) override { }
    void setBusyPointer(bool) override { }
    void processEvents() override { QCoreApplication::processEvents(); }
    void showSummary(const RunReport &) override { }
};

// Job settings for the processing round: plain text "Confidential" for the header and "Page
// footer" for the footer, first-page scope, no template, nothing cleared, default text format,
// saved into the given folder without overwriting.
class Options : public JobOptions
{
public:
    explicit Options(QString folder)
        : m_folder(std::move(folder))
    {
    }
    StorySource source(Story) override { return StorySource::Text; }
    QString text(Story story) override
    {
        return story == Story::Header ? QStringLiteral("Confidential")
                                      : QStringLiteral("Page footer");
    }
    QString templatePath(Story) override { return {}; }
    bool clearFirst(Story) override { return false; }
    bool startOnNewLine(Story) override { return false; }
    TextFormat textFormat(Story) override { return {}; }
    bool saveToFolder() override { return true; }
    bool overwrite() override { return false; }
    QString outputFolder() override { return m_folder; }
    StoryScope scope() override { return StoryScope::FirstPage; }

private:
    QString m_folder;
};

// Serves the corpus paths as a one-based list: with three documents count is 3 and entry(1)
// through entry(3) read indices 0 to 2.
class Paths : public DocumentListSource
{
public:
    explicit Paths(QStringList paths)
        : m_paths(std::move(paths))
    {
    }
    int count() override { return int(m_paths.size()); }
    QString entry(int index) override { return m_paths.at(index - 1); }

private:
    QStringList m_paths;
};

// The frame's calls, straight on the interface, without numbering or reporting.
void engineStep(WordAutomation &automation, const std::string &in, int seek,
                const std::string &text, const std::string &out)
{
    auto app = automation.createApplication();
    // The protection and frame queries below have their results dropped; they are made only so the
    // engine does the same work as the frame's checks.
    WordDocument &document = app->Documents().Open(in);
    (void)document.ProtectionType();
    (void)document.Frames().Count();
    WordWindow &window = document.ActiveWindow();
    // The view type is saved here and restored after typing, so each document keeps its own view
    // in the saved file.
    const int viewType = window.View().Type();
    window.View().setType(3);
    window.ActivePane().View().setSeekView(seek);
    WordSelection &selection = window.Selection();
    selection.EndKey(6);
    selection.Font().setName("Arial");
    selection.Font().setSize("12");
    selection.Font().setColor(0);
    selection.TypeText(text);
    window.ActivePane().View().setSeekView(0);
    window.View().setType(viewType);
    // Alerts are turned off before SaveAs so the save runs without prompts.
    app->setDisplayAlerts(false);
    app->ActiveDocument().SaveAs(out);
    app->Quit();
}

// One automation object serves all documents and is created before the timer starts; the footer
// step reads and overwrites the file the header step wrote.
double engineRound(const QStringList &documents, const QString &outFolder)
{
    MemoryClipboard clipboard;
    const auto automation = createEngineAutomation(clipboard);
    QElapsedTimer timer;
    timer.start();
    for (const QString &document : documents) {
        // The output keeps the input's file name inside outFolder, e.g. CORPUS/a.docx becomes
        // OUT/a.docx.
        const std::string out
                = (outFolder + QLatin1Char('/') + QFileInfo(document).fileName()).toStdString();
        engineStep(*automation, document.toStdString(), 9, "Confidential", out);
        engineStep(*automation, out, 10, "Page footer", out);
    }
    // Nanoseconds divided by 1e9 give seconds, e.g. 2500000000 ns is 2.5 s.
    return double(timer.nsecsElapsed()) / 1e9;
}

// The whole batch stack is built before the timer starts: messages go to CountingDialogs, Word1
// gets fixed header and footer formats, and BatchRun uses the quiet view. Only PushButton9_Click
// is timed.
double processingRound(const QStringList &documents, const QString &outFolder)
{
    MemoryClipboard clipboard;
    const auto automation = createEngineAutomation(clipboard);
    CountingDialogs dialogs;
    QuietView view;
    FixedTextFormat headerFormat;
    FixedTextFormat footerFormat;
    RunMessages messages(dialogs);
    Word1 word1(*automation, clipboard, messages, headerFormat, footerFormat);
    BatchRun batch(*automation, word1, clipboard, messages, view);
    Options options(outFolder);
    Paths list(documents);
    QElapsedTimer timer;
    timer.start();
    const BatchResult result = batch.PushButton9_Click(options, list);
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    // A shortfall in written documents is only printed; the round's time is returned either way.
    if (!result.everyDocumentWritten())
        std::fprintf(stderr, "%d of %d documents written\n", result.written, result.documents);
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Argument 0 is the program name, so fewer than two means no corpus folder; exit code 2 keeps
    // usage errors apart from the ratio failure's 1.
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: bench_batch CORPUS_DIR [ROUNDS]\n");
        return 2;
    }
    const QDir corpus(arguments.at(1));
    QStringList documents;
    // Only .docx files directly inside the folder are taken, not subfolders, sorted by name and
    // stored as absolute paths.
    for (const QString &name : corpus.entryList({"*.docx"}, QDir::Files, QDir::Name))
        documents << corpus.absoluteFilePath(name);
    // Rounds default to 3; text that is not a number, zero or a negative count all become 1.
    const int rounds = arguments.size() > 2 ? std::max(1, arguments.at(2).toInt()) : 3;
    if (documents.isEmpty()) {
        std::fprintf(stderr, "no .docx files in %s\n", qPrintable(corpus.path()));
        return 2;
    }

    // Engine level and processing alternate round by round; the two of one round met the
    // same disk, which drifts over seconds, so the round with the median ratio counts.
    std::vector<std::pair<double, double>> times; // engine level, through processing
    for (int round = 0; round < rounds; ++round) {
        // Both folders are new each round and are removed at the end of the iteration, so no round
        // finds another round's outputs.
        QTemporaryDir engineOut;
        QTemporaryDir processingOut;
        // The engine time is taken in its own statement because the evaluation order of
        // emplace_back's arguments is unspecified; this way the engine round always runs before
        // the processing round.
        const double engine = engineRound(documents, engineOut.path());
        times.emplace_back(engine, processingRound(documents, processingOut.path()));
    }
    const auto ratioOf
            = [](const std::pair<double, double> &round) { return round.second / round.first; };
    // After sorting by processing/engine, index size/2 is the median for an odd count: ratios
    // 1.05, 1.10 and 1.30 pick 1.10. With four rounds it picks the third smallest.
    std::sort(times.begin(), times.end(),
              [&](const auto &a, const auto &b) { return ratioOf(a) < ratioOf(b); });
    const auto [engine, processing] = times[times.size() / 2];
    const double ratio = processing / engine;
    std::printf("documents            %lld\n", static_cast<long long>(documents.size()));
    std::printf("engine level         %.3f s  %.1f documents/s\n", engine,
                double(documents.size()) / engine);
    std::printf("through processing   %.3f s  %.1f documents/s\n", processing,
                double(documents.size()) / processing);
    std::printf("ratio                %.3f (limit 1.2; the median of %d rounds)\n", ratio, rounds);
    // The limit is inclusive: engine 10 s with processing 12 s gives 1.2 and exits 0.
    return ratio <= 1.2 ? 0 : 1;
}
