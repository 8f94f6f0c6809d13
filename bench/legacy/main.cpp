// Legacy documents per second through LibreOffice: every .doc in a folder gets a typed
// header, as a batch run types it, and is saved into an output folder. The suite's
// start-up is counted once, in the total, and shown on its own.
#include "engine.h"
#include "memoryclipboard.h"
#include "officesuite.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, which does not jump when the system time is changed.
double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each document gets its own application: a protected document is unprotected rather than refused,
// the frame count is read and ignored, and the header text is appended at the story's end in
// DejaVu Sans 12, then saved with alerts off.
void addHeader(WordAutomation &automation, const std::string &input, const std::string &output)
{
    const std::unique_ptr<WordApplication> application = automation.createApplication();
    WordDocument &document = application->Documents().Open(input);
    if (document.ProtectionType() != WordConstants::wdNoProtection)
        document.Unprotect();
    document.Frames().Count();
    WordWindow &window = document.ActiveWindow();
    window.ActivePane().View().setSeekView(WordConstants::wdSeekCurrentPageHeader);
    WordSelection &selection = window.Selection();
    selection.EndKey(WordConstants::wdStory);
    selection.Font().setName("DejaVu Sans");
    selection.Font().setSize("12");
    selection.TypeText("Benchmark header");
    window.ActivePane().View().setSeekView(WordConstants::wdSeekMainDocument);
    application->setDisplayAlerts(false);
    application->ActiveDocument().SaveAs(output);
    application->Quit();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_legacy CORPUS_FOLDER OUTPUT_FOLDER\n");
        return 2;
    }
    std::vector<std::filesystem::path> documents;
    // The walk is not recursive, and the extension comparison is case-sensitive, so ".DOC" files
    // are skipped; sorting gives a repeatable order.
    for (const auto &entry : std::filesystem::directory_iterator(argv[1]))
        if (entry.path().extension() == ".doc")
            documents.push_back(entry.path());
    std::sort(documents.begin(), documents.end());
    if (documents.empty()) {
        std::fprintf(stderr, "bench_legacy: no .doc files in %s\n", argv[1]);
        return 2;
    }

    MemoryClipboard clipboard;
    // The suite keeps running across documents until endRun, which is called after the timed loop
    // so that its time is reported on its own.
    OfficeSuiteAutomation automation(createEngineAutomation(clipboard), clipboard);
    const Clock::time_point start = Clock::now();
    double first = 0;
    int failed = 0;
    // A document that throws is counted in failed and the loop moves on to the next.
    for (const auto &document : documents) {
        try {
            addHeader(automation, document.string(),
                      (std::filesystem::path(argv[2]) / document.filename()).string());
        } catch (const AutomationError &error) {
            ++failed;
            std::fprintf(stderr, "%s: %s\n", document.filename().c_str(), error.what());
        }
        // first is set after the first document whether it succeeded or not, so it includes the
        // suite's start-up.
        if (first == 0)
            first = secondsSince(start);
    }
    const double total = secondsSince(start);
    automation.endRun();
    const double ended = secondsSince(start);
    // The first document is left out: 11 documents with total 12 s and first 2 s give 10 / 10 =
    // 1.0 s. With one document, size - 1 is 0, and max raises it to 1.
    const double perDocument
            = (total - first) / double(std::max<std::size_t>(documents.size() - 1, 1));
    std::printf("documents            %zu (%d failed)\n", documents.size(), failed);
    std::printf("LibreOffice starts   %d\n", automation.suiteStarts());
    std::printf("first document       %.2f s (start-up included)\n", first);
    std::printf("each further one     %.3f s\n", perDocument);
    std::printf("total                %.2f s, ending the suite %.2f s more\n", total,
                ended - total);
    // This rate counts start-up once but leaves out the time endRun takes.
    std::printf("documents per second %.1f (start-up counted once)\n",
                double(documents.size()) / total);
    // Any failed document makes the exit code 1, even when timings were printed.
    return failed == 0 ? 0 : 1;
}
