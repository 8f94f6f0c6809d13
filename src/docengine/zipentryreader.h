#pragma once

#include "zipwriter.h"

#include <cstddef>
#include <memory>

// Reads one entry of a plain zip straight from its file: the local header to find the
// data, one read of the compressed bytes, one whole-buffer inflate into a buffer of the
// size the central record declares, and the CRC-32 of the result. Nothing is zero-filled
// and nothing is copied twice.
namespace zipentry {

// A part's bytes. Not zero-terminated; XML is parsed in place from it.
struct Bytes
{
    std::unique_ptr<char[]> data;
    size_t size = 0;
};

enum class Status {
    Read,
    Damaged,     // the local header, the data, the size or the checksum is wrong
    Encrypted,   // the entry is encrypted
    TooLarge,    // it declares more than the caller allows
    Unsupported, // a compression method this reader does not handle
};

Status read(const PackageFile &file, const zipwriter::SourceEntry &entry,
            unsigned long long maxSize, Bytes &out);

} // namespace zipentry
