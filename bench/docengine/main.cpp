// Measures the engine on a corpus against a plain copy of the same files.
//
// Usage: bench_docengine CORPUS_FOLDER [--work FOLDER] [--rounds N]
//
// Every round copies each document twice (with fsync, as the engine flushes its saves)
// and runs the batch job (header step, then footer step on the output) on each
// document; the fastest round of each is reported. The last line is for scripts.

#include "batchjob.h"
#include "copybaseline.h"
#include "engine.h"
#include "memoryclipboard.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options
{
    fs::path corpus;
    fs::path work;
    int rounds = 3;
};

bool parseOptions(int argc, char **argv, Options &options)
{
    std::vector<std::string> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--work" && hasValue)
            options.work = args[++i];
        else if (args[i] == "--rounds" && hasValue)
            options.rounds = std::max(1, std::stoi(args[++i]));
        else if (options.corpus.empty() && args[i].rfind("--", 0) != 0)
            options.corpus = args[i];
        else
            return false;
    }
    if (options.corpus.empty())
        return false;
    if (options.work.empty())
        options.work = fs::temp_directory_path() / "folioquill-bench";
    return true;
}

std::vector<fs::path> corpusDocuments(const fs::path &folder)
{
    std::vector<fs::path> documents;
    for (const fs::directory_entry &entry : fs::directory_iterator(folder))
        if (entry.is_regular_file() && entry.path().extension() == ".docx")
            documents.push_back(entry.path());
    std::sort(documents.begin(), documents.end());
    return documents;
}

// Starts every pass from an empty folder so no pass overwrites the previous one's files.
fs::path freshFolder(const fs::path &folder)
{
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

template<typename Pass>
double secondsOf(Pass pass)
{
    const auto start = std::chrono::steady_clock::now();
    pass();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double copyPass(const std::vector<fs::path> &documents, const fs::path &scratch)
{
    return secondsOf([&] {
        for (const fs::path &document : documents) {
            const fs::path first = scratch / (document.filename().string() + ".first");
            copyFileFlushed(document, first);
            copyFileFlushed(first, scratch / document.filename());
        }
    });
}

// Returns the time, or a negative value after reporting the documents that failed.
double enginePass(WordAutomation &automation, const std::vector<fs::path> &documents,
                  const fs::path &output)
{
    int failures = 0;
    const double seconds = secondsOf([&] {
        for (const fs::path &document : documents) {
            try {
                AddHeaderThenFooter(automation, document.string(),
                                    (output / document.filename()).string());
            } catch (const AutomationError &error) {
                ++failures;
                std::cerr << document.string() << ": error " << error.number() << ": "
                          << error.description() << '\n';
            }
        }
    });
    return failures == 0 ? seconds : -1.0;
}

std::uintmax_t totalBytes(const std::vector<fs::path> &documents)
{
    std::uintmax_t total = 0;
    for (const fs::path &document : documents)
        total += fs::file_size(document);
    return total;
}

void printRow(const char *label, double seconds, size_t documents)
{
    std::printf("%-28s %9.3f s %10.1f docs/s\n", label, seconds,
                static_cast<double>(documents) / seconds);
}

} // namespace

int main(int argc, char **argv)
{
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << "usage: bench_docengine CORPUS_FOLDER [--work FOLDER] [--rounds N]\n";
        return 2;
    }
    const std::vector<fs::path> documents = corpusDocuments(options.corpus);
    if (documents.empty()) {
        std::cerr << "no .docx documents in " << options.corpus.string() << '\n';
        return 2;
    }

    MemoryClipboard clipboard;
    const std::unique_ptr<WordAutomation> automation = createEngineAutomation(clipboard);
    double bestCopy = 0;
    double bestEngine = 0;
    for (int round = 0; round < options.rounds; ++round) {
        const double copy = copyPass(documents, freshFolder(options.work / "copy"));
        const double engine = enginePass(*automation, documents, freshFolder(options.work / "out"));
        if (engine < 0)
            return 1;
        bestCopy = round == 0 ? copy : std::min(bestCopy, copy);
        bestEngine = round == 0 ? engine : std::min(bestEngine, engine);
    }

    std::printf("%zu documents, %.1f MB, best of %d rounds\n", documents.size(),
                static_cast<double>(totalBytes(documents)) / 1e6, options.rounds);
    printRow("copy each file twice, fsync", bestCopy, documents.size());
    printRow("engine header + footer", bestEngine, documents.size());
    std::printf("%-28s %9.2fx (target <= 4x)\n", "engine / copy time", bestEngine / bestCopy);
    std::printf("RESULT documents=%zu copy_seconds=%.6f engine_seconds=%.6f\n", documents.size(),
                bestCopy, bestEngine);
    return 0;
}
