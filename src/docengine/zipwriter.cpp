#include "zipwriter.h"

#include "deflatecache.h"
#include "packagefile.h"

#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace zipwriter {

namespace {

    constexpr uint32_t localSignature = 0x04034b50;
    constexpr uint32_t centralSignature = 0x02014b50;
    constexpr uint32_t endSignature = 0x06054b50;
    constexpr uint32_t descriptorSignature = 0x08074b50;
    constexpr size_t localFixedSize = 30;
    constexpr size_t centralFixedSize = 46;
    constexpr size_t endFixedSize = 22;
    constexpr uint16_t utf8NameFlag = 0x0800;
    constexpr uint16_t dataDescriptorFlag = 0x0008;
    constexpr uint16_t deflatedMethod = 8;

    uint16_t get16(std::string_view bytes, size_t at)
    {
        return uint16_t(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
    }

    uint32_t get32(std::string_view bytes, size_t at)
    {
        return uint32_t(get16(bytes, at)) | uint32_t(get16(bytes, at + 2)) << 16;
    }

    void put16(std::string &out, uint16_t value)
    {
        out.push_back(char(value & 0xFF));
        out.push_back(char(value >> 8));
    }

    void put32(std::string &out, uint32_t value)
    {
        put16(out, uint16_t(value & 0xFFFF));
        put16(out, uint16_t(value >> 16));
    }

    void set32(std::string &bytes, size_t at, uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            bytes[at + size_t(i)] = char((value >> (8 * i)) & 0xFF);
    }

    bool readAt(const PackageFile &file, uint64_t offset, size_t size, std::string &out)
    {
        out.resize(size);
        return file.readAt(offset, size, out.data());
    }

    // The bytes at offset: in place when the file is held in memory (no copy, no fill),
    // else read into holder. Nothing when they cannot be read.
    std::optional<std::string_view> bytesAt(const PackageFile &file, uint64_t offset, size_t size,
                                            std::string &holder)
    {
        if (const char *bytes = file.view(offset, size))
            return std::string_view(bytes, size);
        if (!readAt(file, offset, size, holder))
            return std::nullopt;
        return std::string_view(holder);
    }

    std::pair<uint16_t, uint16_t> dosTimeAndDate()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        const auto time = uint16_t(local.tm_hour << 11 | local.tm_min << 5 | local.tm_sec / 2);
        const auto date
                = uint16_t((local.tm_year - 80) << 9 | (local.tm_mon + 1) << 5 | local.tm_mday);
        return {time, date};
    }

} // namespace

std::optional<std::vector<SourceEntry>> readCentralDirectory(const PackageFile &file)
{
    const uint64_t fileSize = file.size();
    if (fileSize < endFixedSize)
        return std::nullopt;
    const size_t tailSize = size_t(std::min<uint64_t>(fileSize, endFixedSize + 0xFFFF));
    std::string tailHolder;
    const std::optional<std::string_view> tailBytes
            = bytesAt(file, fileSize - tailSize, tailSize, tailHolder);
    if (!tailBytes)
        return std::nullopt;
    const std::string_view tail = *tailBytes;
    // The last end record whose comment fits and whose directory ends where it starts.
    // Writers leave a few stray bytes after it that its comment length does not cover.
    size_t end = std::string::npos;
    for (size_t at = tailSize - endFixedSize + 1; at-- > 0;) {
        if (get32(tail, at) != endSignature || at + endFixedSize + get16(tail, at + 20) > tailSize)
            continue;
        const uint64_t position = fileSize - tailSize + at;
        if (uint64_t(get32(tail, at + 16)) + get32(tail, at + 12) == position) {
            end = at;
            break;
        }
    }
    if (end == std::string::npos)
        return std::nullopt;
    const uint16_t disk = get16(tail, end + 4);
    const uint16_t centralDisk = get16(tail, end + 6);
    const uint16_t count = get16(tail, end + 10);
    const uint32_t centralSize = get32(tail, end + 12);
    const uint32_t centralOffset = get32(tail, end + 16);
    if (disk != 0 || centralDisk != 0 || count == 0xFFFF || centralSize == 0xFFFFFFFF
        || centralOffset == 0xFFFFFFFF)
        return std::nullopt;

    std::string centralHolder;
    const std::optional<std::string_view> centralBytes
            = bytesAt(file, centralOffset, centralSize, centralHolder);
    if (!centralBytes)
        return std::nullopt;
    const std::string_view central = *centralBytes;
    std::vector<SourceEntry> entries;
    size_t at = 0;
    for (uint16_t i = 0; i < count; ++i) {
        if (at + centralFixedSize > central.size() || get32(central, at) != centralSignature)
            return std::nullopt;
        const size_t length = centralFixedSize + get16(central, at + 28) + get16(central, at + 30)
                + get16(central, at + 32);
        if (at + length > central.size())
            return std::nullopt;
        SourceEntry entry;
        entry.flags = get16(central, at + 8);
        entry.compressedSize = get32(central, at + 20);
        entry.localHeaderOffset = get32(central, at + 42);
        if (entry.compressedSize == 0xFFFFFFFF || entry.localHeaderOffset == 0xFFFFFFFF
            || get32(central, at + 24) == 0xFFFFFFFF)
            return std::nullopt; // ZIP64 sizes
        entry.centralRecord = std::string(central.substr(at, length));
        entry.name = std::string(central.substr(at + centralFixedSize, get16(central, at + 28)));
        entries.push_back(std::move(entry));
        at += length;
    }
    return entries;
}

Writer::Writer(int fd)
    : m_fd(fd)
    , m_timeAndDate(dosTimeAndDate())
{
}

// Small writes are gathered so that a save makes a few system calls, not several per entry.
bool Writer::write(const void *data, size_t size)
{
    m_offset += size;
    if (m_pending.size() + size > pendingLimit && !flushPending())
        return false;
    if (size >= pendingLimit)
        return writeNow(data, size);
    m_pending.append(static_cast<const char *>(data), size);
    return true;
}

bool Writer::flushPending()
{
    const bool written = writeNow(m_pending.data(), m_pending.size());
    m_pending.clear();
    return written;
}

bool Writer::writeNow(const void *data, size_t size)
{
    const char *bytes = static_cast<const char *>(data);
    size_t left = size;
    while (left > 0) {
        const ssize_t n = ::write(m_fd, bytes, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            m_error = errno ? errno : EIO;
            return false;
        }
        bytes += n;
        left -= size_t(n);
    }
    return true;
}

bool Writer::copyEntry(const PackageFile &source, const SourceEntry &entry)
{
    std::string localHolder;
    const std::optional<std::string_view> local
            = bytesAt(source, entry.localHeaderOffset, localFixedSize, localHolder);
    if (!local || get32(*local, 0) != localSignature) {
        m_error = EIO;
        return false;
    }
    const uint64_t extraStart = entry.localHeaderOffset + localFixedSize + get16(*local, 26);
    std::string extraHolder;
    const std::optional<std::string_view> extra
            = bytesAt(source, extraStart, get16(*local, 28), extraHolder);
    if (!extra) {
        m_error = EIO;
        return false;
    }
    uint64_t length = entry.compressedSize;
    if (entry.flags & dataDescriptorFlag) {
        std::string signatureHolder;
        const std::optional<std::string_view> signature
                = bytesAt(source, extraStart + extra->size() + length, 4, signatureHolder);
        if (!signature) {
            m_error = EIO;
            return false;
        }
        length += get32(*signature, 0) == descriptorSignature ? 16 : 12;
    }
    if (m_offset > 0xFFFFFFFE) {
        m_error = EFBIG;
        return false;
    }

    // The local header is rebuilt from the central record, which is what readers trust:
    // writers whose two headers disagree (a local time a few seconds off, a central time
    // zeroed) would otherwise leave the copy as inconsistent as they left the original.
    // Its extra field, the data and any data descriptor are copied as they are.
    const std::string &central = entry.centralRecord;
    std::string &header = m_header; // reused: a save copies most entries this way
    header.clear();
    put32(header, localSignature);
    header.append(central, 6, 10); // version needed, flags, method, time, date
    if (entry.flags & dataDescriptorFlag)
        header.append(12, '\0'); // checksum and sizes follow the data
    else
        header.append(central, 16, 12);
    put16(header, uint16_t(entry.name.size()));
    put16(header, uint16_t(extra->size()));
    header += entry.name;
    header += *extra;

    const auto offset = uint32_t(m_offset);
    if (!write(header.data(), header.size()))
        return false;

    const uint64_t from = extraStart + extra->size();
    if (const char *bytes = source.view(from, size_t(length))) {
        if (!write(bytes, size_t(length)))
            return false;
    } else {
        // Large entries (pictures) of a file not held in memory go through in chunks.
        constexpr uint64_t chunk = 1 << 20;
        if (!m_copyBuffer)
            m_copyBuffer.reset(new char[chunk]); // not zero-filled: every byte used is read
        for (uint64_t done = 0; done < length; done += chunk) {
            const size_t size = size_t(std::min(chunk, length - done));
            if (!source.readAt(from + done, size, m_copyBuffer.get())) {
                m_error = EIO;
                return false;
            }
            if (!write(m_copyBuffer.get(), size))
                return false;
        }
    }
    const size_t recordAt = m_central.size();
    m_central += central;
    set32(m_central, recordAt + 42, offset);
    ++m_count;
    return true;
}

Writer::~Writer() = default;

namespace {

    struct CompressorDeleter
    {
        void operator()(libdeflate_compressor *compressor) const
        {
            libdeflate_free_compressor(compressor);
        }
    };

    // Setting up a compressor costs more than compressing a small part, so each thread
    // keeps one per level. Level 6 is zlib's default balance of size and time.
    template<int level>
    libdeflate_compressor *threadCompressor()
    {
        thread_local std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
                libdeflate_alloc_compressor(level));
        return compressor.get();
    }

    // Below this size level 1 comes within a few per cent (some bytes) of level 6 at about
    // two thirds of the cost, most of which is the compressor's fixed work per part.
    // Larger parts would grow by 8 to 50 %, so they keep level 6.
    constexpr size_t smallPartSize = 2048;

} // namespace

bool Writer::rawDeflate(const std::string &bytes)
{
    const int level = bytes.size() < smallPartSize ? 1 : 6;
    if (const std::string *known = deflatecache::find(bytes, level)) {
        if (known->size() > m_deflatedCapacity) {
            m_deflated.reset(new char[known->size()]);
            m_deflatedCapacity = known->size();
        }
        std::copy(known->begin(), known->end(), m_deflated.get());
        m_deflatedSize = known->size();
        return true;
    }
    libdeflate_compressor *compressor = level == 1 ? threadCompressor<1>() : threadCompressor<6>();
    if (!compressor)
        return false;
    const size_t bound = libdeflate_deflate_compress_bound(compressor, bytes.size());
    if (bound > m_deflatedCapacity) {
        // Not zero-filled: the compressor writes every byte that is used.
        m_deflated.reset(new char[bound]);
        m_deflatedCapacity = bound;
    }
    m_deflatedSize = libdeflate_deflate_compress(compressor, bytes.data(), bytes.size(),
                                                 m_deflated.get(), m_deflatedCapacity);
    if (m_deflatedSize == 0 && !bytes.empty())
        return false;
    deflatecache::remember(bytes, level, m_deflated.get(), m_deflatedSize);
    return true;
}

bool Writer::addEntry(const std::string &name, const std::string &bytes)
{
    if (!rawDeflate(bytes)) {
        m_error = ENOMEM;
        return false;
    }
    return addDeflatedEntry(name, bytes, m_deflated.get(), m_deflatedSize);
}

bool Writer::addDeflatedEntry(const std::string &name, const std::string &bytes,
                              const char *deflated, size_t deflatedSize)
{
    if (deflatedSize > 0xFFFFFFFE || bytes.size() > 0xFFFFFFFE || m_offset > 0xFFFFFFFE) {
        m_error = EFBIG;
        return false;
    }
    const uint32_t crc = libdeflate_crc32(0, bytes.data(), bytes.size());
    m_lastChecksum = crc;
    const auto [time, date] = m_timeAndDate;
    const uint32_t offset = uint32_t(m_offset);

    std::string header;
    put32(header, localSignature);
    put16(header, 20); // version needed: deflate
    put16(header, utf8NameFlag);
    put16(header, deflatedMethod);
    put16(header, time);
    put16(header, date);
    put32(header, crc);
    put32(header, uint32_t(deflatedSize));
    put32(header, uint32_t(bytes.size()));
    put16(header, uint16_t(name.size()));
    put16(header, 0);
    header += name;
    if (!write(header.data(), header.size()) || !write(deflated, deflatedSize))
        return false;

    std::string record;
    put32(record, centralSignature);
    put16(record, 0x0314); // made by: Unix, zip 2.0
    put16(record, 20);
    put16(record, utf8NameFlag);
    put16(record, deflatedMethod);
    put16(record, time);
    put16(record, date);
    put32(record, crc);
    put32(record, uint32_t(deflatedSize));
    put32(record, uint32_t(bytes.size()));
    put16(record, uint16_t(name.size()));
    put16(record, 0); // extra
    put16(record, 0); // comment
    put16(record, 0); // disk
    put16(record, 0); // internal attributes
    put32(record, 0100644u << 16);
    put32(record, offset);
    record += name;
    m_central += record;
    ++m_count;
    return true;
}

bool Writer::finish()
{
    if (m_count >= 0xFFFF || m_offset > 0xFFFFFFFE || m_central.size() > 0xFFFFFFFE) {
        m_error = EFBIG;
        return false;
    }
    const uint32_t centralOffset = uint32_t(m_offset);
    std::string end;
    put32(end, endSignature);
    put16(end, 0);
    put16(end, 0);
    put16(end, uint16_t(m_count));
    put16(end, uint16_t(m_count));
    put32(end, uint32_t(m_central.size()));
    put32(end, centralOffset);
    put16(end, 0);
    return write(m_central.data(), m_central.size()) && write(end.data(), end.size())
            && flushPending();
}

} // namespace zipwriter
