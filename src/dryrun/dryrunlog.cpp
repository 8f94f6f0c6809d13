#include "dryrunlog.h"

#include <algorithm>

void DryRunLog::recordProtection(const std::string &path, bool lifted)
{
    const std::lock_guard lock(m_mutex);
    DryRunRecord &record = m_records[path];
    record.wasProtected = true;
    record.protectionLifted = record.protectionLifted || lifted;
}

void DryRunLog::recordSave(const std::string &path, const std::string &target,
                           const std::vector<DryRunStory> &stories)
{
    const std::lock_guard lock(m_mutex);
    DryRunRecord &record = m_records[path];
    record.savedAs.push_back(target);
    for (const DryRunStory &story : stories) {
        // The first save saw the document as it was before the run; later saves of the
        // same story (a document listed twice) tell nothing new.
        const bool known
                = std::any_of(record.stories.begin(), record.stories.end(),
                              [&story](const DryRunStory &seen) { return seen.sameStory(story); });
        if (!known)
            record.stories.push_back(story);
    }
}

DryRunRecord DryRunLog::record(const std::string &path) const
{
    const std::lock_guard lock(m_mutex);
    const auto found = m_records.find(path);
    return found == m_records.end() ? DryRunRecord{} : found->second;
}
