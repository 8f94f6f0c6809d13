/*
 * Reads a compound file held whole in memory. load collects the FAT from the header and the DIFAT
 * chain, then the directory from its own sector chain. entry decodes one 128-byte directory
 * record, rootStream searches the root's children for a stream by name, and rootStreamPrefix reads
 * that stream's first bytes from an ordinary or a mini sector. parse returns a file only when load
 * succeeded, and each chain walk keeps a set of visited sectors so that a repeat stops it.
 */
#include "compoundfile.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

constexpr std::uint32_t EndOfChain = 0xFFFFFFFE;
constexpr std::uint32_t NoStream = 0xFFFFFFFF;
constexpr int StreamEntry = 2;
constexpr std::size_t EntrySize = 128;

// Little-endian: the byte at at is the low one. Callers keep at + 1 inside bytes; no bound is
// checked here.
std::uint32_t read16(const std::string &bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at])
            | static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

std::uint32_t read32(const std::string &bytes, std::size_t at)
{
    return read16(bytes, at) | read16(bytes, at + 2) << 16;
}

} // namespace

CompoundFile::CompoundFile(std::string bytes)
    : m_bytes(std::move(bytes))
{
}

std::optional<CompoundFile> CompoundFile::parse(std::string bytes)
{
    // Every header field load reads lies in the first 512 bytes: the last of the 109 FAT numbers
    // ends exactly at 512.
    if (bytes.size() < 512 || bytes.compare(0, 8, Signature, 8) != 0)
        return std::nullopt;
    CompoundFile file(std::move(bytes));
    if (!file.load())
        return std::nullopt;
    return file;
}

bool CompoundFile::sectorInFile(std::uint32_t sector) const
{
    // Sector n occupies bytes (n+1)*size to (n+2)*size, because the first sector-sized block is
    // the header. For example, with 512-byte sectors, sector 3 spans 2048 to 2560, so the file
    // must hold at least 2560 bytes. The 64-bit sum keeps a sector number near 2^32 from wrapping.
    const std::uint64_t sectorSize = std::uint64_t(1) << m_sectorShift;
    return (std::uint64_t(sector) + 2) * sectorSize <= m_bytes.size();
}

bool CompoundFile::load()
{
    // Only 512-byte (shift 9) and 4096-byte (shift 12) sectors are accepted, which keeps every
    // shift below within those two sizes.
    m_sectorShift = read16(m_bytes, 0x1E);
    if (m_sectorShift != 9 && m_sectorShift != 12)
        return false;
    m_miniCutoff = read32(m_bytes, 0x38);
    const std::size_t sectorSize = std::size_t(1) << m_sectorShift;

    // The FAT's own sectors: 109 in the header, the rest in the DIFAT chain.
    std::vector<std::uint32_t> fatSectors;
    const std::uint32_t fatCount = read32(m_bytes, 0x2C);
    // The header holds up to 109 FAT sector numbers from 0x4C on; fewer are taken when the count
    // read at 0x2C is smaller.
    for (std::size_t i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(read32(m_bytes, 0x4C + 4 * i));
    std::uint32_t difat = read32(m_bytes, 0x44);
    std::set<std::uint32_t> seen;
    while (fatSectors.size() < fatCount && difat != EndOfChain && difat != NoStream) {
        if (!sectorInFile(difat) || !seen.insert(difat).second)
            return false;
        const std::size_t base = (std::size_t(difat) + 1) << m_sectorShift;
        // Each DIFAT sector holds sectorSize/4 - 1 FAT sector numbers and ends with the number of
        // the next DIFAT sector. With 512-byte sectors that is 127 numbers plus the link.
        for (std::size_t i = 0; i + 1 < sectorSize / 4 && fatSectors.size() < fatCount; ++i)
            fatSectors.push_back(read32(m_bytes, base + 4 * i));
        difat = read32(m_bytes, base + sectorSize - 4);
    }
    // A DIFAT chain that ends before the count is met leaves the FAT incomplete, so the file is
    // refused.
    if (fatSectors.size() < fatCount)
        return false;
    for (std::uint32_t sector : fatSectors) {
        if (!sectorInFile(sector))
            return false;
        // The FAT sectors are appended in the listed order, so 32-bit entry k of m_fat holds the
        // successor of sector k.
        m_fat.append(m_bytes, (std::size_t(sector) + 1) << m_sectorShift, sectorSize);
    }

    std::optional<std::uint32_t> sector = read32(m_bytes, 0x30);
    seen.clear();
    // The directory chain starts at the sector read from 0x30. A looping chain is refused through
    // seen, and nextSector gives empty past the FAT's end, which ends the loop and fails the check
    // below.
    while (sector && *sector != EndOfChain) {
        if (!sectorInFile(*sector) || !seen.insert(*sector).second)
            return false;
        m_directory.append(m_bytes, (std::size_t(*sector) + 1) << m_sectorShift, sectorSize);
        sector = nextSector(*sector);
    }
    // At least one 128-byte entry is required, since entry 0 is the root that rootStream and the
    // mini-stream path read.
    return sector.has_value() && m_directory.size() >= EntrySize;
}

std::optional<std::uint32_t> CompoundFile::nextSector(std::uint32_t sector) const
{
    // A sector with no FAT entry has no known successor.
    if ((std::size_t(sector) + 1) * 4 > m_fat.size())
        return std::nullopt;
    return read32(m_fat, std::size_t(sector) * 4);
}

std::optional<CompoundFile::Entry> CompoundFile::entry(std::uint32_t index) const
{
    if ((std::size_t(index) + 1) * EntrySize > m_directory.size())
        return std::nullopt;
    const std::size_t base = std::size_t(index) * EntrySize;
    Entry result;
    const std::uint32_t nameBytes = read16(m_directory, base + 0x40);
    // The length at 0x40 counts bytes including the terminating null, so i + 2 < nameBytes stops
    // before it. The 62 cap keeps reads inside the name field. For example, a length of 10 reads
    // four units.
    for (std::size_t i = 0; i + 2 < nameBytes && i < 62; i += 2) {
        const std::uint32_t unit = read16(m_directory, base + i);
        result.name.push_back(unit < 0x80 ? char(unit) : '\x7F');
    }
    result.type = static_cast<unsigned char>(m_directory[base + 0x42]);
    result.start = read32(m_directory, base + 0x74);
    result.size = read32(m_directory, base + 0x78);
    // Only files with 4096-byte sectors take the high half of the size from 0x7C; with 512-byte
    // sectors those bytes are ignored.
    if (m_sectorShift == 12)
        result.size |= std::uint64_t(read32(m_directory, base + 0x7C)) << 32;
    return result;
}

std::optional<CompoundFile::Entry> CompoundFile::rootStream(const std::string &name) const
{
    // The root's children form a tree through the left, right sibling links.
    std::vector<std::uint32_t> pending{read32(m_directory, 0x4C)};
    // The search is depth-first, using an explicit stack that starts at the root's child. seen
    // stops a cycle among the sibling links, and indexes past the directory are skipped. Only
    // sibling links are followed, so streams inside sub-storages are never found.
    std::set<std::uint32_t> seen;
    while (!pending.empty()) {
        const std::uint32_t index = pending.back();
        pending.pop_back();
        if (index == NoStream || !seen.insert(index).second)
            continue;
        const std::optional<Entry> found = entry(index);
        if (!found)
            continue;
        // An entry with the asked name that is not a stream is passed over, and its siblings are
        // still searched.
        if (found->type == StreamEntry && found->name == name)
            return found;
        const std::size_t base = std::size_t(index) * EntrySize;
        pending.push_back(read32(m_directory, base + 0x44));
        pending.push_back(read32(m_directory, base + 0x48));
    }
    return std::nullopt;
}

bool CompoundFile::hasRootStream(const std::string &name) const
{
    return rootStream(name).has_value();
}

std::string CompoundFile::rootStreamPrefix(const std::string &name, std::size_t count) const
{
    const std::optional<Entry> stream = rootStream(name);
    if (!stream)
        return {};
    const std::size_t sectorSize = std::size_t(1) << m_sectorShift;
    // Streams at or above the mini cutoff live in ordinary sectors. Only the start sector is read,
    // so the result is at most one sector long.
    if (stream->size >= m_miniCutoff) {
        if (!sectorInFile(stream->start))
            return {};
        const std::size_t wanted
                = std::size_t(std::min<std::uint64_t>({count, stream->size, sectorSize}));
        return m_bytes.substr((std::size_t(stream->start) + 1) << m_sectorShift, wanted);
    }
    // A small stream lives in the mini stream, in 64-byte sectors, which is itself a chain
    // of ordinary sectors starting where the root entry says.
    constexpr std::size_t miniSize = 64;
    const std::optional<Entry> root = entry(0);
    if (!root)
        return {};
    // For example, mini sector 10 with 512-byte sectors gives offset 640. One sector of the
    // mini-stream chain is skipped, and the read starts 128 bytes into the next.
    const std::uint64_t offset = std::uint64_t(stream->start) * miniSize;
    std::optional<std::uint32_t> sector = root->start;
    std::set<std::uint32_t> seen;
    for (std::uint64_t skipped = offset / sectorSize; sector && skipped > 0; --skipped) {
        if (!seen.insert(*sector).second)
            return {};
        sector = nextSector(*sector);
    }
    if (!sector || !sectorInFile(*sector))
        return {};
    // At most one 64-byte mini sector is returned, and never more than the stream's size or count.
    const std::size_t wanted
            = std::size_t(std::min<std::uint64_t>({count, stream->size, miniSize}));
    return m_bytes.substr(((std::size_t(*sector) + 1) << m_sectorShift) + offset % sectorSize,
                          wanted);
}
