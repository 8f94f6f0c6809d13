#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Writes a zip whose unchanged entries are copied byte for byte from the source file:
// data and data descriptor as they are, the central record with its new offset and a
// local header that agrees with it. No inflate, no deflate and no checksum for them, so
// saving costs about as much as copying the file. Changed entries are deflated. Archives needing
// ZIP64 are left to the caller (readCentralDirectory answers nothing for them).
class PackageFile;

namespace zipwriter {

struct SourceEntry
{
    std::string name; // as stored, undecoded
    uint64_t localHeaderOffset = 0;
    uint64_t compressedSize = 0;
    uint16_t flags = 0;
    std::string centralRecord; // the raw central directory record
};

// The central directory of the zip file, in archive order; nothing when the file is not a
// plain (non-ZIP64, single-disk) zip.
std::optional<std::vector<SourceEntry>> readCentralDirectory(const PackageFile &file);

class Writer
{
public:
    // Writes to an open, empty file.
    explicit Writer(int fd);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // Copies one entry of the source file unchanged. False on a read or write failure.
    bool copyEntry(const PackageFile &source, const SourceEntry &entry);
    // Deflates and adds a new entry. False on a write failure.
    bool addEntry(const std::string &name, const std::string &bytes);
    // Adds a new entry whose bytes are already deflated (as the raw stream deflated).
    bool addDeflatedEntry(const std::string &name, const std::string &bytes, const char *deflated,
                          size_t deflatedSize);
    // Writes the central directory and its end record. False on a write failure or when
    // the archive would need ZIP64.
    bool finish();

    // errno of the last failure.
    int error() const { return m_error; }
    // The central directory records written so far.
    const std::string &centralDirectory() const { return m_central; }
    // The CRC-32 of the entry added last.
    uint32_t lastChecksum() const { return m_lastChecksum; }

private:
    static constexpr size_t pendingLimit = 1 << 20;

    bool write(const void *data, size_t size);
    bool writeNow(const void *data, size_t size);
    bool flushPending();
    // Deflates bytes into m_deflated; false when the compressor is unavailable.
    bool rawDeflate(const std::string &bytes);

    int m_fd;
    std::pair<uint16_t, uint16_t> m_timeAndDate; // of new entries, local time
    std::string m_pending;
    std::string m_header; // a copied entry's local header, rebuilt
    std::unique_ptr<char[]> m_deflated;
    std::unique_ptr<char[]> m_copyBuffer;
    size_t m_deflatedCapacity = 0;
    size_t m_deflatedSize = 0;
    uint64_t m_offset = 0;
    std::string m_central;
    uint64_t m_count = 0;
    uint32_t m_lastChecksum = 0;
    int m_error = 0;
};

} // namespace zipwriter
