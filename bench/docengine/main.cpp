// Measures the engine on a corpus against a plain copy of the same files.
//
// Usage: bench_docengine CORPUS_FOLDER [--work FOLDER] [--rounds N] [--whole-trees]
//
// --whole-trees parses every part into a whole tree (no skeleton of the main part), to
// compare the two: their outputs must read the same.
//
// Every round copies each document twice (with fsync, as the engine flushes its saves)
// and runs the batch job (header step, then footer step on the output) on each
// document, the two taking turns document by document. The round whose engine / copy ratio
// is the median is reported, with the processor time and the disk requests it took. The last line
// is for scripts.

#include "batchjob.h"
#include "copybaseline.h"
#include "engine.h"
#include "memoryclipboard.h"
#include "wordpackage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace fs = std::filesystem;

namespace {

struct Options
{
    fs::path corpus;
    fs::path work;
    int rounds = 5;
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

// Processor time of this process so far, to tell what a pass spends computing from what it
// spends waiting for the disk. Exact, where getrusage's split into user and system time is
// sampled at clock ticks and too coarse for one document.
double processorSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Requests the disk under a folder completed so far, from the kernel's block-device
// counters: unlike times, the same for the same work, whatever else the disk is doing
// (other writers aside). All zero where the counters cannot be read.
struct DiskRequests
{
    long long writes = 0;
    long long discards = 0;
    long long flushes = 0;

    static DiskRequests now(const fs::path &folder)
    {
        struct stat info
        {
        };
        if (::stat(folder.c_str(), &info) != 0)
            return {};
        std::ifstream stat("/sys/dev/block/" + std::to_string(major(info.st_dev)) + ":"
                           + std::to_string(minor(info.st_dev)) + "/stat");
        std::vector<long long> fields;
        for (long long field = 0; stat >> field;)
            fields.push_back(field);
        // Fields 5, 12 and 16 (one-based): writes, discards and flushes completed.
        if (fields.size() < 16)
            return {};
        return {fields[4], fields[11], fields[15]};
    }
    DiskRequests operator-(const DiskRequests &other) const
    {
        return {writes - other.writes, discards - other.discards, flushes - other.flushes};
    }
};

// What one piece of work on one document took: wall time, and the processor time and disk
// requests around it.
struct Step
{
    double seconds = 0;
    double processor = 0;
    DiskRequests disk;
};

template<typename Work>
Step measured(const fs::path &folder, Work work)
{
    const double processorBefore = processorSeconds();
    const DiskRequests diskBefore = DiskRequests::now(folder);
    Step step;
    step.seconds = secondsOf(work);
    const double processorAfter = processorSeconds();
    step.disk = DiskRequests::now(folder) - diskBefore;
    step.processor = processorAfter - processorBefore;
    return step;
}

struct PassTimes
{
    double total = 0;
    double processor = 0;
    DiskRequests disk;
    std::map<std::string, std::pair<int, double>> byKind; // documents, seconds
    int failures = 0;

    void add(const fs::path &document, const Step &step)
    {
        total += step.seconds;
        processor += step.processor;
        disk.writes += step.disk.writes;
        disk.discards += step.disk.discards;
        disk.flushes += step.disk.flushes;
        auto &[count, kindSeconds] = byKind[kindOf(document)];
        ++count;
        kindSeconds += step.seconds;
    }
};

void copyTwice(const fs::path &document, const fs::path &scratch)
{
    const fs::path first = scratch / (document.filename().string() + ".first");
    copyFileFlushed(document, first);
    copyFileFlushed(first, scratch / document.filename());
}

// False when the engine refused the document.
bool addHeaderThenFooter(WordAutomation &automation, const fs::path &document,
                         const fs::path &output)
{
    try {
        AddHeaderThenFooter(automation, document.string(), (output / document.filename()).string());
        return true;
    } catch (const AutomationError &error) {
        std::cerr << document.string() << ": error " << error.number() << ": "
                  << error.description() << '\n';
        return false;
    }
}

// One round: each document is copied and edited in turn, the order swapped from one document
// to the next, so that both meet the disk in the same state. This disk's latency drifts by
// half over seconds; timed as two passes one after the other, the ratio drifted with it.
std::pair<PassTimes, PassTimes> measuredRound(WordAutomation &automation,
                                              const std::vector<fs::path> &documents,
                                              const fs::path &work)
{
    const fs::path scratch = freshFolder(work / "copy");
    const fs::path output = freshFolder(work / "out");
    PassTimes copy;
    PassTimes engine;
    for (size_t i = 0; i < documents.size(); ++i) {
        const fs::path &document = documents[i];
        const auto copyStep = [&] {
            copy.add(document, measured(scratch, [&] { copyTwice(document, scratch); }));
        };
        const auto engineStep = [&] {
            bool edited = true;
            engine.add(document, measured(output, [&] {
                           edited = addHeaderThenFooter(automation, document, output);
                       }));
            engine.failures += edited ? 0 : 1;
        };
        if (i % 2 == 0) {
            copyStep();
            engineStep();
        } else {
            engineStep();
            copyStep();
        }
    }
    return {copy, engine};
}

std::uintmax_t totalBytes(const std::vector<fs::path> &documents)
{
    std::uintmax_t total = 0;
    for (const fs::path &document : documents)
        total += fs::file_size(document);
    return total;
}

void printRow(const char *label, const PassTimes &pass, size_t documents)
{
    const double count = static_cast<double>(documents);
    std::printf("%-28s %9.3f s %10.1f docs/s\n", label, pass.total, count / pass.total);
    std::printf("%-28s processor %.3f s; disk requests per document: %.1f writes, "
                "%.1f discards, %.1f flushes\n",
                "", pass.processor, static_cast<double>(pass.disk.writes) / count,
                static_cast<double>(pass.disk.discards) / count,
                static_cast<double>(pass.disk.flushes) / count);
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
    std::vector<std::pair<PassTimes, PassTimes>> rounds; // copy, engine
    for (int round = 0; round < options.rounds; ++round) {
        rounds.push_back(measuredRound(*automation, documents, options.work));
        if (rounds.back().second.failures != 0)
            return 1;
    }
    // Copy and engine met the same disk within a round, not across rounds: this disk slows
    // and recovers over seconds, so the fastest copy and the fastest engine may come from
    // rounds with different disks. The round with the median ratio is reported.
    const auto ratio = [](const std::pair<PassTimes, PassTimes> &round) {
        return round.second.total / round.first.total;
    };
    std::sort(rounds.begin(), rounds.end(),
              [&](const auto &a, const auto &b) { return ratio(a) < ratio(b); });
    const auto &[copy, engine] = rounds[rounds.size() / 2];

    std::printf("%zu documents, %.1f MB, the median of %d rounds\n", documents.size(),
                static_cast<double>(totalBytes(documents)) / 1e6, options.rounds);
    printRow("copy each file twice, fsync", copy, documents.size());
    printRow("engine header + footer", engine, documents.size());
    for (const auto &[kind, timing] : engine.byKind)
        std::printf("  %-26s %9.3f s %10.1f docs/s  (%d documents; copy %.3f s)\n", kind.c_str(),
                    timing.second, timing.first / timing.second, timing.first,
                    copy.byKind.at(kind).second);
    std::printf("%-28s %9.2fx (target <= 1.6x; rounds from %.2fx to %.2fx)\n", "engine / copy time",
                ratio(rounds[rounds.size() / 2]), ratio(rounds.front()), ratio(rounds.back()));
    std::printf("RESULT documents=%zu copy_seconds=%.6f engine_seconds=%.6f\n", documents.size(),
                copy.total, engine.total);
    return 0;
}
