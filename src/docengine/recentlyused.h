#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <utility>

// The few values found lately for exact byte strings, most recent first; beyond capacity
// the oldest is dropped, so memory stays bounded however long a run is. Not shared between
// threads: each keeps its own.
template<typename Value, size_t capacity>
class RecentlyUsed
{
public:
    // The value remembered for exactly these bytes, made the most recent; else null.
    const Value *find(std::string_view key)
    {
        const auto it = std::find_if(m_entries.begin(), m_entries.end(),
                                     [&](const Entry &entry) { return entry.first == key; });
        if (it == m_entries.end())
            return nullptr;
        if (it != m_entries.begin())
            std::rotate(m_entries.begin(), it, it + 1);
        return &m_entries.front().second;
    }

    void remember(std::string_view key, Value value)
    {
        m_entries.emplace_front(std::string(key), std::move(value));
        if (m_entries.size() > capacity)
            m_entries.pop_back();
    }

private:
    using Entry = std::pair<std::string, Value>;
    std::deque<Entry> m_entries;
};
