#pragma once

#include "zipwriter.h"

#include <cstddef>
#include <memory>
#include <string>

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
// The same into a string.
Status read(const PackageFile &file, const zipwriter::SourceEntry &entry,
            unsigned long long maxSize, std::string &out);

// The compressed bytes of a deflated, unencrypted entry: a view into the file when it is
// held in memory, else read into holder. Null when the entry is anything else or its
// bytes cannot be read.
const unsigned char *deflatedData(const PackageFile &file, const zipwriter::SourceEntry &entry,
                                  std::unique_ptr<char[]> &holder, size_t &size);

// Whether a raw deflate stream decodes to exactly text, using all of its bytes.
bool inflatesTo(const std::string &deflated, const std::string &text);

} // namespace zipentry
