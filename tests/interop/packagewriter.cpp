/*
 * Writes PackageEntry pairs into a new zip archive with libzip, returning an error message or an
 * empty string.
 */
#include "packagewriter.h"

#include <zip.h>

std::string writePackage(const std::string &path, const std::vector<PackageEntry> &entries)
{
    int errorCode = 0;
    // ZIP_TRUNCATE empties an existing file, so old entries never survive into the new package.
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        const std::string message = path + ": " + zip_error_strerror(&error);
        zip_error_fini(&error);
        return message;
    }
    for (const auto &[name, bytes] : entries) {
        // The buffers stay alive until zip_close, which is when libzip reads them.
        zip_source_t *source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // The final 0 above tells libzip not to free the buffer. When zip_file_add fails, the
        // source is still ours to free, and zip_discard drops the archive without writing it.
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0) {
            if (source)
                zip_source_free(source);
            const std::string message = path + ": " + name + ": " + zip_strerror(archive);
            zip_discard(archive);
            return message;
        }
    }
    // A failed zip_close leaves the archive open, so it must still be discarded.
    if (zip_close(archive) != 0) {
        const std::string message = path + ": " + zip_strerror(archive);
        zip_discard(archive);
        return message;
    }
    return {};
}
