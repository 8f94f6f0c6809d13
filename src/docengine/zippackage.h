#pragma once

#include "deflatesplice.h"
#include "packagefile.h"
#include "zipentryreader.h"
#include "zipwriter.h"

#include <sys/stat.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

struct zip;

// A zip container read lazily: the central directory is read on open, an entry is
// inflated only when asked for. Changes are kept in memory until saveAs, which writes a
// complete new file beside the target and renames it into place, copying every unchanged
// entry's compressed bytes as they are.
//
// Every failure throws AutomationError with a description naming the file.
class ZipPackage
{
public:
    // Largest entry we inflate. Parts we edit are XML; anything bigger is a zip bomb or
    // not a document we can process.
    static constexpr unsigned long long maxInflatedEntrySize = 256ull << 20;
    // Largest sum of everything inflated from one package, however often parts are read.
    static constexpr unsigned long long maxInflatedTotal = 512ull << 20;

    explicit ZipPackage(const std::string &path);
    ~ZipPackage();
    ZipPackage(const ZipPackage &) = delete;
    ZipPackage &operator=(const ZipPackage &) = delete;

    const std::string &path() const { return m_path; }
    bool contains(const std::string &name) const;
    // The entries a save writes, in order; valid until the package is changed.
    std::vector<const std::string *> entryNames() const;

    // The entry's current bytes (changed or original).
    std::string read(const std::string &name) const;
    // The same in a buffer of its own, for parsing in place.
    zipentry::Bytes readBytes(const std::string &name) const;
    // The entry's current text, shared and never changed. The package keeps the text it
    // read, so that writing the entry back reuses the compressed form of what is unchanged
    // at its beginning.
    std::shared_ptr<const std::string> readRetained(const std::string &name);

    // The deflated bytes of an entry exactly as the file holds them, when it is unchanged,
    // deflated and held in memory; empty otherwise. Equal deflated bytes inflate to equal
    // text, so they can stand for the text where reading it only to learn something of it
    // would cost more.
    std::string_view storedDeflatedBytes(const std::string &name) const;

    // Entries at least this long are written back by reusing their unchanged beginning.
    static constexpr size_t spliceMinimumSize = 8 << 10;
    using Origins = std::map<std::string, deflatesplice::Origin>;
    // What the last save wrote of the entries it compressed, to splice against when the
    // file it wrote is opened again (see adoptOrigins). Taken once.
    Origins takeSavedOrigins() { return std::move(m_savedOrigins); }
    // Takes what a save wrote into this very file; an origin that does not match its
    // entry's checksum and size in the directory is dropped.
    void adoptOrigins(Origins origins);

    // The open file's status (device, inode, size, times); false when it cannot be read.
    bool fileStatus(struct stat &info) const;
    // The open file's central directory records as stored; empty when it is not read
    // directly (not a plain zip).
    std::string centralDirectory() const;

    void write(const std::string &name, std::string bytes);
    void write(const std::string &name, std::shared_ptr<const std::string> bytes);
    void remove(const std::string &name);

    // Writes the package to target atomically; the original file is never modified
    // unless it is the target, and then only by the final rename.
    void saveAs(const std::string &target) const;
    // The same, also answering what identifies the file written: its status, read from
    // the written file itself after it replaced the target, and its central directory
    // records. False when either is unknown.
    bool saveAs(const std::string &target, struct stat &written, std::string &directory) const;

private:
    void open();
    void release();
    void addName(const std::string &name, long long index);
    // Names and indexes from libzip, for what our own reading of the directory does not
    // cover (ZIP64, names in other encodings, a directory it cannot find).
    void openWithLibzip();
    zip *openLibzip() const;
    // libzip's handle on the file, opened when first needed; throws when its entry at
    // index is not the one our directory has there.
    zip *archive(const std::string &name, long long index) const;
    // Copies unchanged entries byte for byte; false when the archive needs libzip's
    // general writer instead (ZIP64, or a directory that does not match).
    bool writeByCopying(const class AtomicFileWriter &file, std::string &directory) const;
    void writeWithLibzip(const class AtomicFileWriter &file, const std::string &target) const;
    // The entry compressed by reusing the stream of what the file holds under the same
    // name; nothing when that does not pay or cannot be done. boundary: a block boundary
    // of the result.
    std::optional<std::string> spliced(const std::string &name, const std::string &text,
                                       deflatesplice::Cut &boundary) const;
    void throwReadFailure(zipentry::Status status, const std::string &name) const;
    std::string inflate(long long index, const std::string &name) const;
    std::string inflateWithLibzip(long long index, const std::string &name) const;
    zipentry::Bytes inflateBytes(long long index, const std::string &name) const;
    std::string fail(const std::string &what) const;

    std::string m_path;
    mutable zip *m_archive = nullptr;
    int m_fd = -1;
    struct stat m_status
    {
    };                  // of m_fd, at open
    PackageFile m_file; // m_fd's bytes, for reading and copying entries as they are
    // Its central directory when the file is a plain zip (and, when libzip was needed to
    // read the names, agrees with libzip's reading): entries are then read and copied
    // straight from m_file.
    std::optional<std::vector<zipwriter::SourceEntry>> m_directory;
    std::vector<std::string> m_originalNames;
    std::map<std::string, long long> m_indexByName;
    std::map<std::string, std::shared_ptr<const std::string>> m_written;
    Origins m_origins;              // entries of m_file as read
    mutable Origins m_savedOrigins; // entries of the file last saved
    std::vector<std::string> m_addedOrder;
    std::set<std::string> m_removed;
    mutable unsigned long long m_inflatedTotal = 0;
};
