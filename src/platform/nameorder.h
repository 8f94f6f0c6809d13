#pragma once

#include "filesystem.h"

#include <QString>

#include <algorithm>
#include <utility>
#include <vector>

// Sorts entries the way the classic file system returns them: by their names' upper-cased
// UTF-16 units, so "_a" comes after "Z". Names that differ only in case, which a POSIX
// folder may hold side by side, keep a fixed order by their exact text.
inline void sortByNameCaseInsensitively(std::vector<DirectoryEntry> &entries)
{
    std::vector<std::pair<QString, DirectoryEntry>> keyed;
    keyed.reserve(entries.size());
    for (DirectoryEntry &entry : entries) {
        QString key = entry.name;
        for (QChar &unit : key)
            unit = unit.toUpper();
        keyed.emplace_back(std::move(key), std::move(entry));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return a.first != b.first ? a.first < b.first : a.second.name < b.second.name;
    });
    entries.clear();
    for (auto &item : keyed)
        entries.push_back(std::move(item.second));
}
