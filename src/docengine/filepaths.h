#pragma once

#include <string>

// The parts of a file's path, taken from its text alone (nothing on disk is looked at).
namespace filepaths {

// The last component: "c.docx" for "a/b/c.docx"; the path itself when it names no folder.
inline std::string fileName(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The folder holding it: "a/b" for "a/b/c.docx", "/" for "/c.docx", "." for "c.docx".
inline std::string folder(const std::string &path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

} // namespace filepaths
