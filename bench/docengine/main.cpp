// Measures the engine on a corpus against a plain copy of the same files.
//
// Usage: bench_docengine CORPUS_FOLDER [--work FOLDER] [--rounds N] [--whole-trees]
//
// --whole-trees parses every part into a whole tree (no skeleton of the main part), to
// compare the two: their outputs must read the same.
//
// Every round copies each document twice (with fsync, as the engine flushes its saves)
// and runs the batch job (header step, then footer step on the output) on each
// document; the fastest round of each is reported. The last line is for scripts.

#include "batchjob.h"
#include "copybaseline.h"
#include "engine.h"
#include "memoryclipboard.h"
#include "wordpackage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Options
{
    fs::path corpus;
    fs::path work;
    int rounds = 3;
    bool wholeTrees = false;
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
        else if (args[i] == "--whole-trees")
            options.wholeTrees = true;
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

// The corpus generator names files NNN-kind.docx; other corpora fall into one group.
std::string kindOf(const fs::path &document)
{
    const std::string stem = document.stem().string();
    const size_t dash = stem.rfind('-');
    return dash == std::string::npos ? std::string("all") : stem.substr(dash + 1);
}

struct PassTimes
{
    double total = 0;
    std::map<std::string, std::pair<int, double>> byKind; // documents, seconds
    int failures = 0;

    void add(const fs::path &document, double seconds)
    {
        total += seconds;
        auto &[count, kindSeconds] = byKind[kindOf(document)];
        ++count;
        kindSeconds += seconds;
    }
};

PassTimes copyPass(const std::vector<fs::path> &documents, const fs::path &scratch)
{
    PassTimes times;
    for (const fs::path &document : documents)
        times.add(document, secondsOf([&] {
                      const fs::path first = scratch / (document.filename().string() + ".first");
                      copyFileFlushed(document, first);
                      copyFileFlushed(first, scratch / document.filename());
                  }));
    return times;
}

PassTimes enginePass(WordAutomation &automation, const std::vector<fs::path> &documents,
                     const fs::path &output)
{
    PassTimes times;
    for (const fs::path &document : documents) {
        const double seconds = secondsOf([&] {
            try {
                AddHeaderThenFooter(automation, document.string(),
                                    (output / document.filename()).string());
            } catch (const AutomationError &error) {
                ++times.failures;
                std::cerr << document.string() << ": error " << error.number() << ": "
                          << error.description() << '\n';
            }
        });
        times.add(document, seconds);
    }
    return times;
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
        std::cerr << "usage: bench_docengine CORPUS_FOLDER [--work FOLDER] [--rounds N] "
                     "[--whole-trees]\n";
        return 2;
    }
    const std::vector<fs::path> documents = corpusDocuments(options.corpus);
    if (documents.empty()) {
        std::cerr << "no .docx documents in " << options.corpus.string() << '\n';
        return 2;
    }

    WordPackage::setSkeletonsAllowed(!options.wholeTrees);
    MemoryClipboard clipboard;
    const std::unique_ptr<WordAutomation> automation = createEngineAutomation(clipboard);
    PassTimes bestCopy;
    PassTimes bestEngine;
    for (int round = 0; round < options.rounds; ++round) {
        const PassTimes copy = copyPass(documents, freshFolder(options.work / "copy"));
        const PassTimes engine
                = enginePass(*automation, documents, freshFolder(options.work / "out"));
        if (engine.failures != 0)
            return 1;
        if (round == 0 || copy.total < bestCopy.total)
            bestCopy = copy;
        if (round == 0 || engine.total < bestEngine.total)
            bestEngine = engine;
    }

    std::printf("%zu documents, %.1f MB, best of %d rounds\n", documents.size(),
                static_cast<double>(totalBytes(documents)) / 1e6, options.rounds);
    printRow("copy each file twice, fsync", bestCopy.total, documents.size());
    printRow("engine header + footer", bestEngine.total, documents.size());
    for (const auto &[kind, timing] : bestEngine.byKind)
        std::printf("  %-26s %9.3f s %10.1f docs/s  (%d documents; copy %.3f s)\n", kind.c_str(),
                    timing.second, timing.first / timing.second, timing.first,
                    bestCopy.byKind[kind].second);
    std::printf("%-28s %9.2fx (target <= 1.6x)\n", "engine / copy time",
                bestEngine.total / bestCopy.total);
    std::printf("RESULT documents=%zu copy_seconds=%.6f engine_seconds=%.6f\n", documents.size(),
                bestCopy.total, bestEngine.total);
    return 0;
}
