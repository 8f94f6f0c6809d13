#pragma once

#include <cstdint>
#include <optional>
#include <string>

// Just enough of the compound file format (the container of binary 97-2003 documents) to
// tell what a file is before anything is handed to another program: the names of the
// root storage's streams and the first bytes of one of them. Every offset and chain is
// checked against the file's size, so a damaged or hostile file cannot loop or read
// outside its bytes.
class CompoundFile
{
public:
    static constexpr char Signature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";

    // Empty when bytes is not a readable compound file.
    static std::optional<CompoundFile> parse(std::string bytes);

    bool hasRootStream(const std::string &name) const;
    // Up to count bytes from the start of a stream of the root storage; empty when absent.
    std::string rootStreamPrefix(const std::string &name, std::size_t count) const;

private:
    struct Entry
    {
        std::string name; // ASCII names only; others never match what is asked for
        int type = 0;
        std::uint32_t start = 0;
        std::uint64_t size = 0;
    };

    explicit CompoundFile(std::string bytes);
    bool load();
    std::optional<std::uint32_t> nextSector(std::uint32_t sector) const;
    std::optional<Entry> rootStream(const std::string &name) const;
    std::optional<Entry> entry(std::uint32_t index) const;
    bool sectorInFile(std::uint32_t sector) const;

    std::string m_bytes;
    unsigned m_sectorShift = 9;
    std::uint32_t m_miniCutoff = 4096;
    std::string m_fat;       // little-endian 32-bit entries
    std::string m_directory; // the directory chain's bytes, 128 per entry
};
