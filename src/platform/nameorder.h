#pragma once

#include <QString>
#include <QStringList>

#include <algorithm>
#include <utility>
#include <vector>

// Sorts names the way the classic file system returns them: by their upper-cased UTF-16
// units, so "_a" comes after "Z". Names that differ only in case, which a POSIX folder
// may hold side by side, keep a fixed order by their exact text.
inline void sortNamesCaseInsensitively(QStringList &names)
{
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(size_t(names.size()));
    for (QString &name : names) {
        QString key = name;
        for (QChar &unit : key)
            unit = unit.toUpper();
        keyed.emplace_back(std::move(key), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end());
    names.clear();
    for (auto &[key, name] : keyed)
        names.append(std::move(name));
}
