#pragma once

#include "dialect.h"
#include "opc.h"
#include "partskeleton.h"
#include "zipentryreader.h"
#include "zippackage.h"

#include <pugixml.hpp>

#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

struct stat;

// One XML part parsed in place from a copy of its text, or parsed as a skeleton that
// stands on the text itself.
struct ParsedPart
{
    std::shared_ptr<const std::string> original; // as read, shared with the zip package
    zipentry::Bytes text; // the whole tree points into this copy; empty for a skeleton
    pugi::xml_document document;
    std::unique_ptr<PartSkeleton> skeleton; // null when parsed whole
    std::string afterDeclaration;           // as the part had it, written back the same
};

// What an open package has read and parsed, exactly as it was when saved.
struct PackageState
{
    opc::ContentTypes contentTypes;
    std::string mainPart;
    dialect::Dialect dialect = dialect::Dialect::Transitional;
    std::map<std::string, std::unique_ptr<ParsedPart>> xml;
    std::map<std::string, opc::Relationships> rels;
    std::map<std::string, std::optional<std::set<std::string>>> styleIds;
    ZipPackage::Origins spliceOrigins; // the compressed parts as written
};

// A saved package file as told apart from any other: the same device and inode with the
// same size and the same modification and change times to the nanosecond (writing to a
// file moves its times, replacing it changes the inode), and the same central directory,
// which holds every entry's checksum, sizes and place. Times alone could miss a rewrite in
// the same clock tick on a file system with coarse timestamps.
struct FileIdentity
{
    unsigned long long device = 0;
    unsigned long long inode = 0;
    long long size = 0;
    timespec modified{};
    timespec changed{};
    std::string directory;

    static FileIdentity of(const struct stat &info, std::string directory);
    bool operator==(const FileIdentity &other) const;
};

// Packages this process saved and closed, kept so that opening the same file again (the
// footer step after the header step) reuses what was parsed instead of reading, checking
// and parsing it again. Only a file that is provably the one saved gets it; any other
// opening reads the file. A few entries at most are kept, so memory stays flat over any
// number of documents. Safe to use from several threads.
namespace savedpackages {

void remember(const FileIdentity &file, PackageState state);
// The state saved as file, removed from the store; nothing when there is none.
std::optional<PackageState> take(const FileIdentity &file);

} // namespace savedpackages
