#include "fixedblock.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <utility>

namespace fixedblock {

namespace {

    constexpr size_t window = 32 << 10;
    // How far back the block refers: markup repeats itself within a KB, and each byte of
    // history looked back at costs its hash.
    constexpr size_t reach = 1 << 10;
    constexpr size_t minimumMatch = 4; // what the hash looks at
    constexpr size_t maximumMatch = 258;
    constexpr unsigned hashBits = 12;
    constexpr unsigned endOfBlock = 256;

    constexpr std::array<uint16_t, 29> lengthBase
            = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr std::array<uint8_t, 29> lengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                     2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    constexpr std::array<uint16_t, 30> distanceBase = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    constexpr std::array<uint8_t, 30> distanceExtra
            = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
               6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

    // Bits least significant first, as deflate packs them, into room made beforehand.
    class BitWriter
    {
    public:
        BitWriter(unsigned char *out, uint32_t pending, unsigned count)
            : m_next(out)
            , m_buffer(pending & ((1u << count) - 1))
            , m_count(count)
        {
        }

        void put(uint32_t value, unsigned length)
        {
            m_buffer |= uint64_t(value) << m_count;
            m_count += length;
            for (; m_count >= 8; m_count -= 8, m_buffer >>= 8)
                *m_next++ = uint8_t(m_buffer);
        }

        // Past the last byte written, the partial one included.
        unsigned char *finish()
        {
            if (m_count > 0)
                *m_next++ = uint8_t(m_buffer);
            return m_next;
        }

    private:
        unsigned char *m_next;
        uint64_t m_buffer;
        unsigned m_count;
    };

    // Huffman codes go most significant bit first.
    constexpr uint32_t reversed(uint32_t code, unsigned length)
    {
        uint32_t result = 0;
        for (unsigned i = 0; i < length; ++i, code >>= 1)
            result = (result << 1) | (code & 1);
        return result;
    }

    struct Code
    {
        uint16_t bits = 0; // as written
        uint8_t length = 0;
    };

    // The fixed literal/length codes, as the format defines them.
    constexpr std::array<Code, 288> fixedCodes = [] {
        std::array<Code, 288> codes{};
        for (unsigned symbol = 0; symbol < 288; ++symbol) {
            const auto [code, length] = symbol < 144 ? std::pair{0x30 + symbol, 8u}
                    : symbol < 256                   ? std::pair{0x190 + symbol - 144, 9u}
                    : symbol < 280                   ? std::pair{symbol - 256, 7u}
                                                     : std::pair{0xC0 + symbol - 280, 8u};
            codes[symbol] = {uint16_t(reversed(code, length)), uint8_t(length)};
        }
        return codes;
    }();

    void putSymbol(BitWriter &bits, unsigned symbol)
    {
        bits.put(fixedCodes[symbol].bits, fixedCodes[symbol].length);
    }

    // The index of the last base at or below value.
    template<size_t N>
    size_t slotOf(const std::array<uint16_t, N> &base, size_t value)
    {
        return size_t(std::upper_bound(base.begin(), base.end(), value) - base.begin()) - 1;
    }

    void putMatch(BitWriter &bits, size_t length, size_t distance)
    {
        const size_t lengthSlot = slotOf(lengthBase, length);
        putSymbol(bits, unsigned(257 + lengthSlot));
        bits.put(uint32_t(length - lengthBase[lengthSlot]), lengthExtra[lengthSlot]);
        const size_t distanceSlot = slotOf(distanceBase, distance);
        bits.put(reversed(uint32_t(distanceSlot), 5), 5);
        bits.put(uint32_t(distance - distanceBase[distanceSlot]), distanceExtra[distanceSlot]);
    }

    uint32_t hashAt(const unsigned char *data)
    {
        uint32_t word = 0;
        std::memcpy(&word, data, sizeof word);
        return (word * 2654435761u) >> (32 - hashBits);
    }

    // The latest place each hashed 4-byte string was seen. Entries of earlier calls count
    // as empty: the table is kept per thread and never cleared but when the call number
    // wraps, which spares clearing it on every call.
    class Latest
    {
    public:
        static Latest &forThisThread()
        {
            thread_local Latest table;
            if (++table.m_call == 0) {
                table.m_entries.fill({});
                table.m_call = 1;
            }
            return table;
        }

        // The place last recorded under hash, or -1.
        int64_t exchange(uint32_t hash, size_t at)
        {
            Entry &entry = m_entries[hash];
            const int64_t before = entry.call == m_call ? int64_t(entry.at) : -1;
            entry = {m_call, uint32_t(at)};
            return before;
        }
        void record(uint32_t hash, size_t at) { m_entries[hash] = {m_call, uint32_t(at)}; }

    private:
        struct Entry
        {
            uint32_t call = 0;
            uint32_t at = 0;
        };
        std::array<Entry, size_t(1) << hashBits> m_entries{};
        uint32_t m_call = 0;
    };

} // namespace

void append(std::string &out, uint32_t pending, unsigned count, const char *text, size_t size,
            const char *history, size_t historySize)
{
    if (historySize > reach) {
        history += historySize - reach;
        historySize = reach;
    }
    // History and text side by side, so matches may run from one into the other.
    const size_t total = historySize + size;
    const std::unique_ptr<unsigned char[]> data(new unsigned char[total]);
    std::memcpy(data.get(), history, historySize);
    std::memcpy(data.get() + historySize, text, size);
    // The last place a 4-byte string starts.
    const size_t hashable = total >= minimumMatch ? total - minimumMatch + 1 : 0;

    // Greedy matching against the latest place alone finds most of what markup repeats.
    Latest &latest = Latest::forThisThread();
    for (size_t at = 0; at < std::min(historySize, hashable); ++at)
        latest.record(hashAt(&data[at]), at);

    // Nine bits a byte at most (a literal above 143), plus the block's header and end.
    const size_t kept = out.size();
    out.resize(kept + size + size / 8 + 4);
    BitWriter bits(reinterpret_cast<unsigned char *>(out.data() + kept), pending, count);
    bits.put(1, 1); // final block
    bits.put(1, 2); // fixed codes
    for (size_t at = historySize; at < total;) {
        size_t length = 0;
        size_t distance = 0;
        if (at < hashable) {
            const int64_t before = latest.exchange(hashAt(&data[at]), at);
            if (before >= 0 && at - size_t(before) <= window) {
                const size_t from = size_t(before);
                const size_t limit = std::min(maximumMatch, total - at);
                size_t n = 0;
                while (n < limit && data[from + n] == data[at + n])
                    ++n;
                if (n >= minimumMatch) {
                    length = n;
                    distance = at - from;
                }
            }
        }
        if (length == 0) {
            putSymbol(bits, data[at]);
            ++at;
            continue;
        }
        putMatch(bits, length, distance);
        for (size_t next = at + 1; next < std::min(at + length, hashable); ++next)
            latest.record(hashAt(&data[next]), next);
        at += length;
    }
    putSymbol(bits, endOfBlock);
    out.resize(size_t(bits.finish() - reinterpret_cast<unsigned char *>(out.data())));
}

} // namespace fixedblock
