// A mutator that knows the input is a zip: most mutations change the inflated content of
// one entry and zip the package up again, so they reach the XML and the edits instead of
// dying at a checksum; the rest mutate the raw bytes, for the zip reader itself.
#include <zip.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

extern "C" size_t LLVMFuzzerMutate(uint8_t *data, size_t size, size_t maxSize);

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

constexpr zip_uint64_t entryBound = 1u << 20;

bool unzip(const uint8_t *data, size_t size, Entries &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *source = zip_source_buffer_create(data, size, 0, &error);
    zip_t *archive = source ? zip_open_from_source(source, ZIP_RDONLY, &error) : nullptr;
    if (!archive) {
        zip_source_free(source);
        return false;
    }
    bool ok = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; ok && i < count; ++i) {
        zip_stat_t info;
        const char *name = zip_get_name(archive, zip_uint64_t(i), 0);
        zip_file_t *file = nullptr;
        ok = name && zip_stat_index(archive, zip_uint64_t(i), 0, &info) == 0
                && (info.valid & ZIP_STAT_SIZE) && info.size <= entryBound
                && (file = zip_fopen_index(archive, zip_uint64_t(i), 0));
        if (!ok)
            break;
        std::string bytes(size_t(info.size), '\0');
        ok = zip_fread(file, bytes.data(), bytes.size()) == zip_int64_t(bytes.size());
        zip_fclose(file);
        entries.emplace_back(name, std::move(bytes));
    }
    zip_discard(archive);
    return ok && !entries.empty();
}

std::string zipUp(const Entries &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer)
        return {};
    zip_source_keep(buffer);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    std::string bytes;
    if (archive) {
        for (const auto &[name, content] : entries) {
            zip_source_t *part = zip_source_buffer(archive, content.data(), content.size(), 0);
            const zip_int64_t index = part ? zip_file_add(archive, name.c_str(), part, 0) : -1;
            if (index < 0)
                zip_source_free(part);
            else
                zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 1);
        }
        zip_stat_t info;
        if (zip_close(archive) != 0)
            zip_discard(archive);
        else if (zip_source_stat(buffer, &info) == 0 && zip_source_open(buffer) == 0) {
            bytes.resize(size_t(info.size));
            if (zip_source_read(buffer, bytes.data(), bytes.size()) != zip_int64_t(bytes.size()))
                bytes.clear();
            zip_source_close(buffer);
        }
    }
    zip_source_free(buffer);
    return bytes;
}

} // namespace

extern "C" size_t LLVMFuzzerCustomMutator(uint8_t *data, size_t size, size_t maxSize,
                                          unsigned int seed)
{
    std::minstd_rand random(seed);
    Entries entries;
    if (random() % 5 == 0 || !unzip(data, size, entries))
        return LLVMFuzzerMutate(data, size, maxSize);

    std::string &content = entries[random() % entries.size()].second;
    const size_t used = content.size();
    content.resize(used * 2 + 64);
    content.resize(
            LLVMFuzzerMutate(reinterpret_cast<uint8_t *>(content.data()), used, content.size()));
    const std::string zipped = zipUp(entries);
    if (zipped.empty() || zipped.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, zipped.data(), zipped.size());
    return zipped.size();
}
