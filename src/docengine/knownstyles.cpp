#include "knownstyles.h"

#include <algorithm>
#include <deque>

namespace knownstyles {

namespace {

    // A run seldom mixes more than a few templates; the parts are some KB each.
    constexpr size_t capacity = 4;

    struct Entry
    {
        std::string deflated;
        Ids ids;
    };

    std::deque<Entry> &entries()
    {
        thread_local std::deque<Entry> recent; // most recent first
        return recent;
    }

} // namespace

const Ids *find(std::string_view deflated)
{
    std::deque<Entry> &recent = entries();
    const auto it = std::find_if(recent.begin(), recent.end(),
                                 [&](const Entry &entry) { return entry.deflated == deflated; });
    if (it == recent.end())
        return nullptr;
    if (it != recent.begin())
        std::rotate(recent.begin(), it, it + 1);
    return &recent.front().ids;
}

void remember(std::string_view deflated, const Ids &ids)
{
    std::deque<Entry> &recent = entries();
    recent.push_front(Entry{std::string(deflated), ids});
    if (recent.size() > capacity)
        recent.pop_back();
}

} // namespace knownstyles
