#include "deflatecache.h"

#include <algorithm>
#include <deque>

namespace deflatecache {

namespace {

    constexpr size_t capacity = 16;

    struct Entry
    {
        int level = 0;
        std::string text;
        std::string deflated;
    };

    // Per thread: batch workers never wait for each other here.
    std::deque<Entry> &entries()
    {
        thread_local std::deque<Entry> recent; // most recent first
        return recent;
    }

} // namespace

const std::string *find(const std::string &text, int level)
{
    if (text.size() > maxTextSize)
        return nullptr;
    std::deque<Entry> &recent = entries();
    const auto it = std::find_if(recent.begin(), recent.end(), [&](const Entry &entry) {
        return entry.level == level && entry.text == text;
    });
    if (it == recent.end())
        return nullptr;
    if (it != recent.begin())
        std::rotate(recent.begin(), it, it + 1);
    return &recent.front().deflated;
}

void remember(const std::string &text, int level, const char *deflated, size_t deflatedSize)
{
    if (text.size() > maxTextSize)
        return;
    std::deque<Entry> &recent = entries();
    recent.push_front(Entry{level, text, std::string(deflated, deflatedSize)});
    if (recent.size() > capacity)
        recent.pop_back();
}

} // namespace deflatecache
