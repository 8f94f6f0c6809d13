#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

// Reuses the compressed form of a text's unchanged beginning. A raw deflate stream can be
// cut after any of its symbols: the bits before the cut are kept as they are, the block
// being cut is ended there with its own end-of-block code (and loses its final mark), and
// what follows is compressed as new blocks that continue at the very bit where the kept
// bits stop, with the kept text as their history. Finding the cut decodes only the Huffman
// codes up to it, never the text.
namespace deflatesplice {

// A place in a raw deflate stream where it can be cut.
struct Cut
{
    uint64_t textOffset = 0; // bytes of text before it
    uint64_t bitOffset = 0;  // bits of the stream before it
    // The code that ends the block being cut (bit-reversed, as written); none at a block
    // boundary.
    uint32_t endCode = 0;
    unsigned endLength = 0;
    // The final mark of the block being cut, to be cleared; -1 when there is none.
    int64_t finalBit = -1;
};

// An entry as a package file holds it, kept to splice against when it is written again.
struct Origin
{
    std::shared_ptr<const std::string> text; // what the entry inflates to
    uint32_t checksum = 0;                   // its CRC-32, as the directory has it
    std::optional<Cut> boundary;             // a block boundary of its stream, when known
};

// The last cut at or before limit in stream[0, size), decoding from start, which must be
// a block boundary (the beginning of the stream by default). Nothing when the stream
// cannot be walked that far (damaged, or ending before) or the cut would keep no text.
std::optional<Cut> findCut(const unsigned char *stream, size_t size, uint64_t limit,
                           const Cut &start = {});

// The stream's bits before cut, ended there, followed by text compressed (a short text as
// one block with the fixed codes) with history (the text before the cut, its last part
// being enough) as what the new blocks may refer back to. The cut after which the next
// save may splice (a block boundary at the same text offset) is returned in boundary.
// False when the compressor fails.
bool splice(const unsigned char *stream, const Cut &cut, const char *text, size_t size,
            const char *history, size_t historySize, std::string &out, Cut &boundary);

// Whether stream, a splice of previous, decodes to text, checking only what lies after
// from: a block boundary of previous (where its new blocks began) that previous was
// decoded and compared in full across when it was written. The bits before from must be
// previous's, and the text before it is what the blocks after it refer back to.
bool continuesTo(const unsigned char *previous, size_t previousSize, const std::string &stream,
                 const Cut &from, const std::string &text);

} // namespace deflatesplice
