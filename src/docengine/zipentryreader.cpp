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

    libdeflate_decompressor *threadDecompressor()
    {
        thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> decompressor(
                libdeflate_alloc_decompressor());
        return decompressor.get();
    }

} // namespace

Status read(const PackageFile &file, const zipwriter::SourceEntry &entry,
            unsigned long long maxSize, Bytes &out)
{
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
    if (size > maxSize)
        return Status::TooLarge;
    if (method == storedMethod && compressedSize != size)
        return Status::Damaged;

    unsigned char local[localFixedSize];
    if (!file.readAt(entry.localHeaderOffset, localFixedSize, reinterpret_cast<char *>(local))
        || get32(local) != localSignature)
        return Status::Damaged;
    const uint64_t dataStart
            = entry.localHeaderOffset + localFixedSize + get16(local + 26) + get16(local + 28);
    // A compressed size that runs past the end of the file is a lie; it must not decide
    // how much memory a tiny file makes us take.
    if (dataStart + compressedSize > file.size())
        return Status::Damaged;

    // One byte more than declared would not fit: the inflate then reports a size that lies.
    out.data.reset(new char[size_t(size) + 1]);
    out.size = size;
    if (method == storedMethod) {
        if (!file.readAt(dataStart, size, out.data.get()))
            return Status::Damaged;
    } else {
        const char *compressed = file.view(dataStart, compressedSize);
        std::unique_ptr<char[]> copy;
        if (!compressed) {
            copy.reset(new char[compressedSize]);
            if (!file.readAt(dataStart, compressedSize, copy.get()))
                return Status::Damaged;
            compressed = copy.get();
        }
        libdeflate_decompressor *decompressor = threadDecompressor();
        if (!decompressor)
            return Status::Unsupported;
        size_t produced = 0;
        const libdeflate_result result
                = libdeflate_deflate_decompress(decompressor, compressed, compressedSize,
                                                out.data.get(), size_t(size) + 1, &produced);
        if (result != LIBDEFLATE_SUCCESS || produced != size)
            return Status::Damaged;
    }
    if (libdeflate_crc32(0, out.data.get(), size) != crc)
        return Status::Damaged;
    return Status::Read;
}

} // namespace zipentry
