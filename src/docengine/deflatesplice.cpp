/*
 * Replaces the tail of a raw deflate stream without recompressing its head. findCut decodes the
 * stream from a known block boundary, counting the bytes it expands to, and returns the last point
 * at or before a text offset where the stream can be cut: either a block boundary, or a point
 * inside a block together with the end-of-block code that closes the block there. splice keeps the
 * stream's bits up to such a cut, clears the final-block flag when the cut block was last, writes
 * the end-of-block code and compresses new text after it, then hands back the resulting block
 * boundary. continuesTo checks that a stream matches another up to a boundary and that what
 * follows inflates to exactly the rest of a text. Compressor and decompressor states are kept per
 * thread and reset for each call.
 */
#include "deflatesplice.h"

#include "fixedblock.h"

#include <zlib.h>

#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <memory>

namespace deflatesplice {

namespace {

    // Deflate codes are at most 15 bits long, so the low 4 bits of a table entry can hold any code
    // length.
    constexpr unsigned maxCodeLength = 15;
    // Codes of up to 10 bits are decoded with one lookup in a 1024-entry table; longer ones take
    // the bit-by-bit path.
    constexpr unsigned fastBits = 10;
    constexpr unsigned endOfBlock = 256;

    // The stream's bits, least significant first, through a 64-bit buffer. Reading past
    // the end yields zeros and is remembered; the caller checks once per symbol.
    class BitReader
    {
    public:
        BitReader(const unsigned char *data, size_t size, uint64_t position)
            : m_data(data)
            , m_size(size)
        {
            seek(position);
        }

        // Bits consumed are the bytes loaded, less the bits still buffered, plus the bits read
        // past the end: m_next 10 with m_count 20 and nothing missing gives bit 60.
        uint64_t position() const { return uint64_t(m_next) * 8 - m_count + m_missing; }
        bool overrun() const { return m_missing > 0; }

        // count: at most 16.
        uint32_t peek(unsigned count)
        {
            // After a refill at least 56 bits are buffered unless the stream is nearly used up, so
            // any count up to 16 is met, or the missing high bits read as zero.
            if (m_count < count)
                refill();
            return uint32_t(m_buffer) & ((1u << count) - 1);
        }

        void skip(uint64_t count)
        {
            if (count <= m_count) { // the bits are in the buffer: nothing to check
                m_buffer = count < 64 ? m_buffer >> count : 0;
                m_count -= unsigned(count);
            } else {
                // Beyond the buffer, as when a stored block's bytes are skipped: repositioning
                // directly also records a skip past the end as missing bits.
                seek(position() + count);
            }
        }

        uint32_t take(unsigned count)
        {
            const uint32_t value = peek(count);
            drop(count);
            return value;
        }

        // The buffer always ends on a byte of the stream.
        void alignToByte() { drop(m_count & 7); }

    private:
        void seek(uint64_t position)
        {
            m_buffer = 0;
            m_count = 0;
            m_missing = 0;
            // A position past the end loads nothing and counts the whole excess as missing, so
            // overrun() reports it and position() still returns the requested bit.
            if (position > uint64_t(m_size) * 8) {
                m_next = m_size;
                m_missing = position - uint64_t(m_size) * 8;
                return;
            }
            m_next = size_t(position / 8);
            // A position inside a byte loads from that byte and discards the low bits that lie
            // before it.
            if (position % 8) {
                refill();
                drop(unsigned(position % 8));
            }
        }

        void refill()
        {
            // Fast path: one unaligned 8-byte load, of which only the whole bytes that fit above
            // the buffered bits are counted. With m_count 5, (63 - 5) / 8 = 7 bytes join to make
            // 61 bits, and the mask clears the bits of the eighth byte that the shift left above
            // them.
            if (m_next + 8 <= m_size) {
                uint64_t word;
                std::memcpy(&word, m_data + m_next, 8);
                // Deflate streams pack their bits little-endian, so the loaded word is
                // byte-swapped on big-endian hosts.
                if constexpr (std::endian::native == std::endian::big)
                    word = __builtin_bswap64(word);
                const unsigned bytes = (63 - m_count) / 8;
                m_buffer |= word << m_count;
                m_next += bytes;
                m_count += bytes * 8;
                m_buffer &= ~uint64_t(0) >> (64 - m_count);
                return;
            }
            // Near the end the buffer is filled byte by byte, while another byte still fits under
            // 64 bits.
            for (; m_count <= 56 && m_next < m_size; m_count += 8)
                m_buffer |= uint64_t(m_data[m_next++]) << m_count;
        }

        void drop(unsigned count)
        {
            if (count > m_count) { // only at the end of the stream
                m_missing += count - m_count;
                m_buffer = 0;
                m_count = 0;
                return;
            }
            m_buffer = count < 64 ? m_buffer >> count : 0;
            m_count -= count;
        }

        const unsigned char *m_data;
        size_t m_size;
        size_t m_next = 0;     // the first byte not in the buffer
        uint64_t m_buffer = 0; // m_count bits, the next one lowest
        unsigned m_count = 0;
        uint64_t m_missing = 0; // bits read past the end
    };

    // A canonical Huffman code: a table for codes of up to fastBits bits, and the counts
    // per length for the rare longer ones.
    class Huffman
    {
    public:
        // False when the lengths over-subscribe the code.
        bool build(const uint8_t *lengths, unsigned count)
        {
            // Both tables are cleared because one Huffman object is rebuilt for each dynamic
            // block.
            m_fast.fill(0);
            m_counts.fill(0);
            for (unsigned symbol = 0; symbol < count; ++symbol)
                ++m_counts[lengths[symbol]];
            // Symbols of length zero get no code and must not count against the code space.
            m_counts[0] = 0;
            // Code-space check: one code at the root doubles at each length, and going negative
            // means more codes of some length than remain. An incomplete code, where left stays
            // above zero, is accepted.
            int left = 1;
            for (unsigned length = 1; length <= maxCodeLength; ++length) {
                left = left * 2 - m_counts[length];
                if (left < 0)
                    return false;
            }
            // offsets[length] is where symbols of that length start in m_sorted, which lists
            // symbols by length and then by value, the order decodeLong relies on.
            std::array<uint16_t, maxCodeLength + 2> offsets{};
            for (unsigned length = 1; length <= maxCodeLength; ++length)
                offsets[length + 1] = uint16_t(offsets[length] + m_counts[length]);
            std::array<uint32_t, maxCodeLength + 1> next{};
            uint32_t code = 0;
            // This is the first canonical code of each length: the previous length's first code
            // plus that length's count, shifted left. With counts 0, 1, 2 at lengths 1 to 3, the
            // first codes are 0, 00 and 010.
            for (unsigned length = 1; length <= maxCodeLength; ++length) {
                code = (code + m_counts[length - 1]) << 1;
                next[length] = code;
            }
            for (unsigned symbol = 0; symbol < count; ++symbol) {
                const unsigned length = lengths[symbol];
                m_lengths[symbol] = uint8_t(length);
                if (length == 0)
                    continue;
                m_sorted[offsets[length]++] = uint16_t(symbol);
                // Deflate sends code bits most significant first while the reader takes bits
                // lowest first, so each code is stored reversed; findCut hands the reversed
                // end-of-block code to splice in that same sent form.
                const uint32_t reversed = reverse(next[length]++, length);
                m_reversed[symbol] = uint16_t(reversed);
                // A short code fills every slot whose low bits equal it: the 3-bit code 101 fills
                // slots 5, 13, 21 and onward, 128 slots in all. An entry packs symbol << 4 |
                // length, and 0 marks a slot that no short code fills.
                if (length <= fastBits)
                    for (uint32_t at = reversed; at < (1u << fastBits); at += 1u << length)
                        m_fast[at] = uint16_t(symbol << 4 | length);
            }
            return true;
        }

        // The next symbol, or -1 when the bits are no code. Inlined for the codes the table
        // holds, which are nearly all of them.
        [[gnu::always_inline]] int decode(BitReader &in) const
        {
            // Past the end peek yields zeros, so the symbol may be decoded from them; the caller's
            // overrun check catches that.
            const uint16_t entry = m_fast[in.peek(fastBits)];
            if (entry & 15) [[likely]] {
                in.skip(entry & 15);
                return entry >> 4;
            }
            return decodeLong(in);
        }

        // Longer than the table: one bit at a time, as the code is canonical.
        [[gnu::noinline]] int decodeLong(BitReader &in) const
        {
            // Canonical decoding: first is the first code of the current length and index is where
            // that length's symbols start in m_sorted; a code below first + count belongs to this
            // length.
            int code = 0;
            int first = 0;
            int index = 0;
            for (unsigned length = 1; length <= maxCodeLength; ++length) {
                code |= int(in.take(1));
                const int count = m_counts[length];
                if (code - count < first)
                    return m_sorted[size_t(index + (code - first))];
                index += count;
                first = (first + count) << 1;
                code <<= 1;
            }
            // No length up to 15 matched, so the bits lie in the unused part of an incomplete
            // code.
            return -1;
        }

        unsigned lengthOf(unsigned symbol) const { return m_lengths[symbol]; }
        uint32_t reversedCodeOf(unsigned symbol) const { return m_reversed[symbol]; }

    private:
        static uint32_t reverse(uint32_t code, unsigned length)
        {
            uint32_t reversed = 0;
            for (unsigned i = 0; i < length; ++i, code >>= 1)
                reversed = reversed << 1 | (code & 1);
            return reversed;
        }

        std::array<uint16_t, 1u << fastBits> m_fast{};
        std::array<uint16_t, maxCodeLength + 1> m_counts{};
        std::array<uint16_t, 288> m_sorted{};
        std::array<uint8_t, 288> m_lengths{};
        std::array<uint16_t, 288> m_reversed{};
    };

    // Base lengths and their extra bits for length symbols 257 to 285, as deflate defines them;
    // symbol 285 means 258 with no extra bits.
    constexpr uint16_t lengthBase[29]
            = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
               31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    constexpr uint8_t lengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                         2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    // Base distances and their extra bits for distance codes 0 to 29.
    constexpr uint16_t distanceBase[30] = {
            1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
            193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
    constexpr uint8_t distanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                           6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

    // These are deflate's fixed codes: symbols 0–143 take 8 bits, 144–255 take 9, 256–279 take 7
    // and 280–287 take 8, while all 30 distance codes take 5 bits.
    struct FixedCodes
    {
        Huffman literals;
        Huffman distances;
        FixedCodes()
        {
            uint8_t lengths[288];
            std::memset(lengths, 8, 144);
            std::memset(lengths + 144, 9, 112);
            std::memset(lengths + 256, 7, 24);
            std::memset(lengths + 280, 8, 8);
            literals.build(lengths, 288);
            std::memset(lengths, 5, 30);
            distances.build(lengths, 30);
        }
    };

    // The code lengths of a dynamic block's header; false when they are not a valid code.
    bool readDynamicCodes(BitReader &in, Huffman &literals, Huffman &distances)
    {
        // The order in which the header sends the lengths of the code-length code.
        static constexpr uint8_t order[19]
                = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        // HLIT, HDIST and HCLEN are 5, 5 and 4 bits, plus their minimums of 257, 1 and 4.
        const unsigned literalCount = in.take(5) + 257;
        const unsigned distanceCount = in.take(5) + 1;
        const unsigned lengthCount = in.take(4) + 4;
        // More than 286 literal or 30 distance codes is invalid, and the fixed-size arrays below
        // depend on that bound.
        if (literalCount > 286 || distanceCount > 30)
            return false;
        uint8_t lengthLengths[19] = {};
        for (unsigned i = 0; i < lengthCount; ++i)
            lengthLengths[order[i]] = uint8_t(in.take(3));
        Huffman lengthCode;
        if (!lengthCode.build(lengthLengths, 19))
            return false;
        uint8_t lengths[286 + 30] = {};
        const unsigned total = literalCount + distanceCount;
        // Literal and distance lengths are read as one run, so a repeat may cross from one set
        // into the other.
        for (unsigned at = 0; at < total;) {
            const int symbol = lengthCode.decode(in);
            if (symbol < 0 || in.overrun())
                return false;
            if (symbol < 16) {
                lengths[at++] = uint8_t(symbol);
                continue;
            }
            uint8_t value = 0;
            unsigned repeat = 0;
            // Symbol 16 repeats the previous length 3 to 6 times, 17 writes 3 to 10 zeros and 18
            // writes 11 to 138 zeros.
            if (symbol == 16) {
                if (at == 0)
                    return false;
                value = lengths[at - 1];
                repeat = 3 + in.take(2);
            } else if (symbol == 17) {
                repeat = 3 + in.take(3);
            } else {
                repeat = 11 + in.take(7);
            }
            // A repeat that runs past the declared count is rejected, not truncated.
            if (at + repeat > total)
                return false;
            std::memset(lengths + at, value, repeat);
            at += repeat;
        }
        // Without a code for end-of-block the block could never end, and findCut needs that code
        // to close a block it cuts.
        if (lengths[endOfBlock] == 0)
            return false;
        return literals.build(lengths, literalCount)
                && distances.build(lengths + literalCount, distanceCount);
    }

    // Below this many bytes to compress, a small hash table (cleared on every reset) and
    // shorter blocks cost less than they lose; larger texts get zlib's defaults.
    constexpr size_t smallText = 16 << 10;

    // Raw deflate, with negative window bits and no zlib header, at level 6; memoryLevel sizes the
    // hash table.
    template<int memoryLevel>
    struct Deflater
    {
        z_stream stream{};
        bool ready = false;
        Deflater()
        {
            ready = deflateInit2(&stream, 6, Z_DEFLATED, -15, memoryLevel, Z_DEFAULT_STRATEGY)
                    == Z_OK;
        }
        ~Deflater()
        {
            if (ready)
                deflateEnd(&stream);
        }
        Deflater(const Deflater &) = delete;
        Deflater &operator=(const Deflater &) = delete;
    };

    // Setting up zlib's compressor allocates and clears its tables; each thread keeps one
    // per size and resets it.
    template<int memoryLevel>
    z_stream *threadDeflater()
    {
        // One deflater per thread and per memory level, set up on first use and ended when the
        // thread exits; deflateReset makes it a fresh stream for each splice.
        thread_local Deflater<memoryLevel> deflater;
        if (!deflater.ready || deflateReset(&deflater.stream) != Z_OK)
            return nullptr;
        return &deflater.stream;
    }

    struct Inflater
    {
        z_stream stream{};
        bool ready = false;
        // Raw inflate with a 32 KB window, the same form the deflaters write.
        Inflater() { ready = inflateInit2(&stream, -15) == Z_OK; }
        ~Inflater()
        {
            if (ready)
                inflateEnd(&stream);
        }
        Inflater(const Inflater &) = delete;
        Inflater &operator=(const Inflater &) = delete;
    };

    z_stream *threadInflater()
    {
        thread_local Inflater inflater;
        if (!inflater.ready || inflateReset(&inflater.stream) != Z_OK)
            return nullptr;
        return &inflater.stream;
    }

} // namespace

// Walks the stream from start, which must be a block boundary (endLength 0) at or before limit,
// with text counting the expanded bytes. best holds the latest usable cut not past limit. The
// result is null when the stream is malformed, ends before limit or holds a block of type 3.
std::optional<Cut> findCut(const unsigned char *stream, size_t size, uint64_t limit,
                           const Cut &start)
{
    static const FixedCodes fixed;
    if (start.endLength != 0 || start.bitOffset > uint64_t(size) * 8 || start.textOffset > limit)
        return std::nullopt;
    BitReader in(stream, size, start.bitOffset);
    uint64_t text = start.textOffset;
    std::optional<Cut> best;
    Huffman literals;
    Huffman distances;
    for (;;) {
        // A block boundary: cut here with nothing to end.
        const uint64_t blockStart = in.position();
        // A boundary is offered as a cut only once some text lies before it.
        if (text > 0) {
            best = Cut{};
            best->textOffset = text;
            best->bitOffset = blockStart;
        }
        const bool final = in.take(1) != 0;
        const unsigned type = in.take(2);
        if (in.overrun())
            return std::nullopt;
        // A stored block holds LEN, its complement NLEN and then LEN raw bytes, which are skipped.
        // It cannot be cut inside, so when its bytes pass limit the previous cut stands.
        if (type == 0) {
            in.alignToByte();
            const uint32_t length = in.take(16);
            const uint32_t check = in.take(16);
            if (in.overrun() || (length ^ 0xFFFF) != check)
                return std::nullopt;
            in.skip(uint64_t(length) * 8);
            if (in.overrun())
                return std::nullopt;
            if (text + length > limit)
                return best;
            text += length;
        } else if (type == 3) {
            return std::nullopt;
        } else {
            const Huffman *lit = &fixed.literals;
            const Huffman *dist = &fixed.distances;
            if (type == 2) {
                if (!readDynamicCodes(in, literals, distances))
                    return std::nullopt;
                lit = &literals;
                dist = &distances;
            }
            // inside is the cut just after the latest symbol. It carries the end-of-block code in
            // sent form and, for a final block, the bit position of its final flag so that splice
            // can clear it.
            Cut inside;
            inside.endCode = lit->reversedCodeOf(endOfBlock);
            inside.endLength = lit->lengthOf(endOfBlock);
            inside.finalBit = final ? int64_t(blockStart) : -1;
            bool advanced = false; // past a symbol of this block
            for (;;) {
                const int symbol = lit->decode(in);
                if (symbol < 0 || in.overrun())
                    return std::nullopt;
                if (symbol == int(endOfBlock))
                    break;
                if (symbol < 256) {
                    ++text;
                } else {
                    const unsigned code = unsigned(symbol) - 257;
                    if (code >= 29)
                        return std::nullopt;
                    const unsigned length = lengthBase[code] + in.take(lengthExtra[code]);
                    const int distanceCode = dist->decode(in);
                    if (distanceCode < 0 || distanceCode >= 30)
                        return std::nullopt;
                    const unsigned distance
                            = distanceBase[distanceCode] + in.take(distanceExtra[distanceCode]);
                    // distance is checked against text, which includes start.textOffset, so a
                    // reference before the first byte of text is rejected.
                    if (in.overrun() || distance > text)
                        return std::nullopt;
                    text += length;
                }
                // A match cannot be split, so once a symbol passes limit the cut before it is
                // returned. With limit 100, a length-5 match at text 98 returns the cut at 98. If
                // the block had no symbol yet, the boundary in best stands.
                if (text > limit)
                    return advanced ? inside : best;
                inside.textOffset = text;
                inside.bitOffset = in.position();
                advanced = true;
            }
            // For a final block this is the cut returned below, at its last symbol; after any
            // other block, the boundary at the top of the loop replaces it.
            if (advanced)
                best = inside;
        }
        // A stream that ends before the limit is not the text it was taken for.
        if (final)
            return text >= limit ? best : std::nullopt;
    }
}

bool splice(const unsigned char *stream, const Cut &cut, const char *text, size_t size,
            const char *history, size_t historySize, std::string &out, Cut &boundary)
{
    // bitOffset 803 keeps 100 whole bytes plus the low 3 bits of byte 100, which carry on in bits.
    const uint64_t whole = cut.bitOffset / 8;
    const unsigned partial = unsigned(cut.bitOffset % 8);
    out.assign(reinterpret_cast<const char *>(stream), size_t(whole));
    uint32_t bits = partial ? stream[whole] & ((1u << partial) - 1) : 0;
    // The cut block was marked final, so its flag bit is cleared, in the copied bytes or among the
    // kept partial bits, leaving the new blocks to end the stream.
    if (cut.finalBit >= 0) {
        const auto byte = uint64_t(cut.finalBit) / 8;
        const auto mask = ~(1u << (cut.finalBit % 8));
        if (byte < whole)
            out[size_t(byte)] = char(uint8_t(out[size_t(byte)]) & mask);
        else
            bits &= mask;
    }
    // The end-of-block code follows the kept bits; whole bytes go out and fewer than 8 bits stay
    // pending. With 3 kept bits and a 7-bit code, one byte goes out and 2 bits remain.
    bits |= cut.endCode << partial;
    unsigned pending = partial + cut.endLength;
    for (; pending >= 8; pending -= 8, bits >>= 8)
        out.push_back(char(bits & 0xFF));

    // boundary lies just after the end-of-block code, a cut with nothing left to end, at the text
    // offset where the new text begins.
    boundary = Cut{};
    boundary.textOffset = cut.textOffset;
    boundary.bitOffset = cut.bitOffset + cut.endLength;
    // Small texts go to fixedblock::append, which takes the pending bits along with them.
    if (size <= fixedblock::worthwhileSize) {
        fixedblock::append(out, bits, pending, text, size, history, historySize);
        return true;
    }

    // zlib counts input and output as uInt, so larger sizes are refused.
    z_stream *deflater = size < smallText ? threadDeflater<4>() : threadDeflater<8>();
    if (!deflater || size > std::numeric_limits<uInt>::max()
        || historySize > std::numeric_limits<uInt>::max())
        return false;
    // The text before the cut becomes the compressor's window, so the new blocks may refer back
    // into it.
    if (historySize > 0
        && deflateSetDictionary(deflater, reinterpret_cast<const Bytef *>(history),
                                uInt(historySize))
                != Z_OK)
        return false;
    // deflatePrime puts the leftover bits ahead of the compressor's first block, so that block
    // starts right after the end-of-block code.
    if (pending > 0 && deflatePrime(deflater, int(pending), int(bits)) != Z_OK)
        return false;

    const size_t kept = out.size();
    // The output is sized to deflateBound plus 8 bytes of slack and trimmed to what deflate wrote;
    // Z_FINISH with that room completes in one call.
    const size_t bound = deflateBound(deflater, uLong(size)) + 8;
    out.resize(kept + bound);
    deflater->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text));
    deflater->avail_in = uInt(size);
    deflater->next_out = reinterpret_cast<Bytef *>(out.data() + kept);
    deflater->avail_out = uInt(bound);
    if (deflate(deflater, Z_FINISH) != Z_STREAM_END)
        return false;
    out.resize(kept + bound - deflater->avail_out);
    return true;
}

// True when stream matches previous up to the boundary from and, decoded from there, gives exactly
// text's bytes from from.textOffset on, with no input left over.
bool continuesTo(const unsigned char *previous, size_t previousSize, const std::string &stream,
                 const Cut &from, const std::string &text)
{
    // How far before the boundary the blocks after it may refer: splices give new blocks
    // 2 KB of history. A reference further back fails the check; it never passes it.
    constexpr size_t reach = 4 << 10;
    // start is the first byte wholly after the boundary; a boundary inside a byte compares only
    // that byte's low bits, the ones before it.
    const size_t whole = size_t(from.bitOffset / 8);
    const unsigned partial = unsigned(from.bitOffset % 8);
    const size_t start = whole + (partial ? 1 : 0);
    if (from.endLength != 0 || start > previousSize || start > stream.size()
        || from.textOffset > text.size() || std::memcmp(previous, stream.data(), whole) != 0
        || (partial && ((previous[whole] ^ uint8_t(stream[whole])) & ((1u << partial) - 1)) != 0))
        return false;

    z_stream *inflater = threadInflater();
    const size_t at = size_t(from.textOffset);
    const size_t rest = text.size() - at;
    const size_t history = std::min(at, reach);
    if (!inflater || stream.size() - start > std::numeric_limits<uInt>::max()
        || rest >= std::numeric_limits<uInt>::max())
        return false;
    // Up to reach bytes of text before the boundary form the window that the blocks after it may
    // refer to.
    if (history > 0
        && inflateSetDictionary(inflater,
                                reinterpret_cast<const Bytef *>(text.data() + at - history),
                                uInt(history))
                != Z_OK)
        return false;
    // The boundary byte's high 8 - partial bits are the first bits after the boundary, fed in
    // before the remaining bytes: partial 3 feeds 5 bits, the byte shifted right by 3.
    if (partial
        && inflatePrime(inflater, int(8 - partial), int(uint8_t(stream[whole]) >> partial)) != Z_OK)
        return false;
    // One spare byte of room: exactly rest bytes of output leave avail_out at 1, and any more
    // leave it at 0. For rest 10 the buffer is 11 bytes.
    const std::unique_ptr<char[]> out(new char[rest + 1]);
    inflater->next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data() + start));
    inflater->avail_in = uInt(stream.size() - start);
    inflater->next_out = reinterpret_cast<Bytef *>(out.get());
    inflater->avail_out = uInt(rest + 1);
    return inflate(inflater, Z_FINISH) == Z_STREAM_END && inflater->avail_in == 0
            && inflater->avail_out == 1 && std::memcmp(out.get(), text.data() + at, rest) == 0;
}

} // namespace deflatesplice
