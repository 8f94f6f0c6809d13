/*
 * Reads one zip entry's bytes directly from a PackageFile, using the entry's central directory
 * record for flags, method, sizes and checksum. dataStart uses the local header to find where the
 * data begin, and readEntry then copies stored data or inflates deflated data with one libdeflate
 * call into a buffer the caller supplies, checking the CRC-32 at the end. The two read overloads
 * differ only in where that buffer lives. deflatedData and inflatesTo give the compressed stream
 * and a full-decode check, both drawing on one cached decompressor per thread.
 */
#include "zipentryreader.h"

#include "packagefile.h"

#include <libdeflate.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace zipentry {

namespace {

    constexpr uint32_t localSignature = 0x04034b50;
    constexpr size_t localFixedSize = 30;
    constexpr uint16_t encryptedFlag = 0x0001;
    constexpr uint16_t storedMethod = 0;
    constexpr uint16_t deflatedMethod = 8;

    // Zip fields are little-endian: the bytes {0x50, 0x4b} give 0x4b50.
    uint16_t get16(const unsigned char *bytes)
    {
        return uint16_t(bytes[0] | bytes[1] << 8);
    }

    uint32_t get32(const unsigned char *bytes)
    {
        return uint32_t(get16(bytes)) | uint32_t(get16(bytes + 2)) << 16;
    }

    struct DecompressorDeleter
    {
        void operator()(libdeflate_decompressor *decompressor) const
        {
            libdeflate_free_decompressor(decompressor);
        }
    };

    // One decompressor is allocated per thread on first use and freed when the thread ends. It is
    // null if that allocation failed, and callers must check for that.
    libdeflate_decompressor *threadDecompressor()
    {
        thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
                libdeflate_alloc_decompressor());
        return decompressor.get();
    }

} // namespace

namespace {

    // Where an entry's data start, from its local header; false when that is damaged or
    // the data run past the end of the file.
    bool dataStart(const PackageFile &file, const zipwriter::SourceEntry &entry,
                   uint32_t compressedSize, uint64_t &start)
    {
        unsigned char local[localFixedSize];
        if (!file.readAt(entry.localHeaderOffset, localFixedSize, reinterpret_cast<char *>(local))
            || get32(local) != localSignature)
            return false;
        // The data follow the 30 fixed bytes, then the name (length at offset 26) and the extra
        // field (length at 28). For a header at 100 with a 19-byte name and no extra field, start
        // is 100 + 30 + 19 + 0 = 149.
        start = entry.localHeaderOffset + localFixedSize + get16(local + 26) + get16(local + 28);
        // A compressed size that runs past the end of the file is a lie; it must not decide
        // how much memory a tiny file makes us take.
        return start + compressedSize <= file.size();
    }

    // Reads into the buffer allocate gives for the declared size (one byte more must fit:
    // the inflate then reports a size that lies).
    template<typename Allocate>
    Status readEntry(const PackageFile &file, const zipwriter::SourceEntry &entry,
                     unsigned long long maxSize, Allocate allocate)
    {
        // All sizes and the checksum come from the central record, not the local header: flags at
        // 8, method at 10, CRC at 16, compressed size at 20, size at 24.
        const auto *central = reinterpret_cast<const unsigned char *>(entry.centralRecord.data());
        const uint16_t flags = get16(central + 8);
        const uint16_t method = get16(central + 10);
        const uint32_t crc = get32(central + 16);
        const uint32_t compressedSize = get32(central + 20);
        const uint32_t size = get32(central + 24);
        if (flags & encryptedFlag)
            return Status::Encrypted;
        if (method != storedMethod && method != deflatedMethod)
            return Status::Unsupported;
        // This limit is checked before anything is allocated, so a declared size decides the
        // allocation only once it is within the caller's bound.
        if (size > maxSize)
            return Status::TooLarge;
        if (method == storedMethod && compressedSize != size)
            return Status::Damaged;

        uint64_t start = 0;
        if (!dataStart(file, entry, compressedSize, start))
            return Status::Damaged;
        // Every allocate lambda here returns at least size + 1 bytes, which the inflate below
        // depends on.
        char *const out = allocate(size_t(size));
        if (method == storedMethod) {
            if (!file.readAt(start, size, out))
                return Status::Damaged;
        } else {
            // view may return null when the file is not held in memory. The compressed bytes are
            // then read into a temporary copy.
            const char *compressed = file.view(start, compressedSize);
            std::unique_ptr<char[]> copy;
            if (!compressed) {
                copy.reset(new char[compressedSize]);
                if (!file.readAt(start, compressedSize, copy.get()))
                    return Status::Damaged;
                compressed = copy.get();
            }
            libdeflate_decompressor *decompressor = threadDecompressor();
            if (!decompressor)
                return Status::Unsupported;
            size_t produced = 0;
            // The output limit is size + 1. A stream that inflates to more than its declared size
            // therefore either fails or produces more than size, and both are reported as Damaged.
            const libdeflate_result result = libdeflate_deflate_decompress(
                    decompressor, compressed, compressedSize, out, size_t(size) + 1, &produced);
            if (result != LIBDEFLATE_SUCCESS || produced != size)
                return Status::Damaged;
        }
        // The checksum covers both methods, so stored data that was read intact but is wrong is
        // also caught.
        if (libdeflate_crc32(0, out, size) != crc)
            return Status::Damaged;
        return Status::Read;
    }

} // namespace

Status read(const PackageFile &file, const zipwriter::SourceEntry &entry,
            unsigned long long maxSize, Bytes &out)
{
    return readEntry(file, entry, maxSize, [&](size_t size) {
        // The extra byte is the spare space readEntry's inflate needs; size stays the declared
        // length.
        out.data.reset(new char[size + 1]);
        out.size = size;
        return out.data.get();
    });
}

Status read(const PackageFile &file, const zipwriter::SourceEntry &entry,
            unsigned long long maxSize, std::string &out)
{
    const Status status = readEntry(file, entry, maxSize, [&](size_t size) {
        out.resize(size + 1);
        return out.data();
    });
    // This removes the spare byte from the string so its length matches the part.
    if (!out.empty())
        out.pop_back();
    return status;
}

const unsigned char *deflatedData(const PackageFile &file, const zipwriter::SourceEntry &entry,
                                  std::unique_ptr<char[]> &holder, size_t &size)
{
    const auto *central = reinterpret_cast<const unsigned char *>(entry.centralRecord.data());
    const uint32_t compressedSize = get32(central + 20);
    uint64_t start = 0;
    // Only deflated, unencrypted entries whose local header is sound qualify; stored entries give
    // null.
    if ((get16(central + 8) & encryptedFlag) || get16(central + 10) != deflatedMethod
        || !dataStart(file, entry, compressedSize, start))
        return nullptr;
    size = compressedSize;
    // The view case leaves holder empty, which lets callers tell whether the bytes were copied.
    if (const char *view = file.view(start, compressedSize))
        return reinterpret_cast<const unsigned char *>(view);
    holder.reset(new char[compressedSize]);
    if (!file.readAt(start, compressedSize, holder.get()))
        return nullptr;
    return reinterpret_cast<const unsigned char *>(holder.get());
}

bool inflatesTo(const std::string &deflated, const std::string &text)
{
    libdeflate_decompressor *decompressor = threadDecompressor();
    if (!decompressor)
        return false;
    // One spare byte lets output longer than text show up as a size mismatch instead of being cut
    // off.
    const std::unique_ptr<char[]> out(new char[text.size() + 1]);
    size_t consumed = 0;
    size_t produced = 0;
    const libdeflate_result result
            = libdeflate_deflate_decompress_ex(decompressor, deflated.data(), deflated.size(),
                                               out.get(), text.size() + 1, &consumed, &produced);
    // Requiring consumed to equal the input size rejects streams followed by trailing bytes.
    return result == LIBDEFLATE_SUCCESS && consumed == deflated.size() && produced == text.size()
            && std::memcmp(out.get(), text.data(), text.size()) == 0;
}

} // namespace zipentry
