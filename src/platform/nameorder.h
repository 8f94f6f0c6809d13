#pragma once

#include "filesystem.h"

#include <QString>

#include <algorithm>
#include <vector>

// Sorts entries the way the classic file system returns them: by their names' upper-cased
// UTF-16 units, so "_a" comes after "Z". Names that differ only in case, which a POSIX
// folder may hold side by side, keep a fixed order by their exact text.
inline void sortByNameCaseInsensitively(std::vector<DirectoryEntry> &entries)
{
    std::sort(entries.begin(), entries.end(), [](const DirectoryEntry &a, const DirectoryEntry &b) {
        const qsizetype common = std::min(a.name.size(), b.name.size());
        for (qsizetype i = 0; i < common; ++i) {
            const char16_t left = a.name.at(i).toUpper().unicode();
            const char16_t right = b.name.at(i).toUpper().unicode();
            if (left != right)
                return left < right;
        }
        if (a.name.size() != b.name.size())
            return a.name.size() < b.name.size();
        return a.name < b.name;
    });
}
