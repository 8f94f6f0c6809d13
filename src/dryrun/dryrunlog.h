#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// One header or footer a save would have written.
struct DryRunStory
{
    int seekView = 0; // the kind: wdSeekCurrentPageHeader or wdSeekCurrentPageFooter
    // Whether the story had text before the edit; empty when the word processor cannot
    // tell.
    std::optional<bool> existed;
    // The section (from 1) and wdHeaderFooter variant of a story selected by its range;
    // 0 for the one the first page shows, reached by the view's seek.
    int section = 0;
    int variant = 0;

    bool sameStory(const DryRunStory &other) const
    {
        return seekView == other.seekView && section == other.section && variant == other.variant;
    }
};

// What a dry run learnt about one document, over every time it was opened.
struct DryRunRecord
{
    bool wasProtected = false;
    bool protectionLifted = false;    // protection without a password that the run would remove
    std::vector<DryRunStory> stories; // each story once, in the order first saved
    std::vector<std::string> savedAs; // every save's target, in order
};

// The record of a dry run, by the path of the document opened. Every worker of a run
// writes to the same log, so it takes its own lock.
class DryRunLog
{
public:
    // Protection was found on path; lifted tells whether removing it without a password
    // worked.
    void recordProtection(const std::string &path, bool lifted);
    // A save of path to target would have written stories.
    void recordSave(const std::string &path, const std::string &target,
                    const std::vector<DryRunStory> &stories);

    // What was recorded for path; an empty record when it was never opened.
    DryRunRecord record(const std::string &path) const;

private:
    mutable std::mutex m_mutex;
    std::map<std::string, DryRunRecord> m_records;
};
