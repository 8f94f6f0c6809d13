#include "zippackage.h"

#include "atomicfile.h"
#include "automationerror.h"
#include "filepaths.h"
#include "zipwriter.h"

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr unsigned char oleSignature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

// An entry name that could reach outside the package when unpacked.
bool isUnsafeEntryName(const std::string &name)
{
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos
        || name.find('\0') != std::string::npos)
        return true;
    size_t start = 0;
    while (start <= name.size()) {
        const size_t end = std::min(name.find('/', start), name.size());
        if (name.compare(start, end - start, "..") == 0)
            return true;
        start = end + 1;
    }
    return false;
}

// An entry whose name our own reading of the directory gives as libzip would: plain ASCII
// (libzip guesses the encoding of any other name).
bool isPlainEntry(const zipwriter::SourceEntry &entry)
{
    return std::all_of(entry.name.begin(), entry.name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Password-to-open packages are OLE compound files holding an "EncryptedPackage" stream;
// the stream name is stored in UTF-16 in the directory.
bool holdsEncryptedPackage(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string wanted = [] {
        std::string name;
        for (char c : std::string("EncryptedPackage")) {
            name.push_back(c);
            name.push_back('\0');
        }
        return name;
    }();
    std::string buffer(1 << 20, '\0');
    std::string carry;
    while (in) {
        in.read(buffer.data(), std::streamsize(buffer.size()));
        const std::string chunk = carry + buffer.substr(0, size_t(in.gcount()));
        if (chunk.find(wanted) != std::string::npos)
            return true;
        carry = chunk.size() > wanted.size() ? chunk.substr(chunk.size() - wanted.size()) : chunk;
    }
    return false;
}

// A 32-bit field of a central directory record (checksum at 16, size at 24).
uint32_t recordField(const std::string &record, size_t at)
{
    return uint32_t(uint8_t(record[at])) | uint32_t(uint8_t(record[at + 1])) << 8
            | uint32_t(uint8_t(record[at + 2])) << 16 | uint32_t(uint8_t(record[at + 3])) << 24;
}

// How many bytes two texts share at their beginning. memcmp runs many bytes at a time;
// only the block where they differ is looked at byte by byte.
size_t commonPrefix(const std::string &a, const std::string &b)
{
    // Equal blocks of shrinking sizes are skipped whole; only the last few bytes one by one.
    const size_t size = std::min(a.size(), b.size());
    size_t at = 0;
    for (const size_t block : {size_t(4096), size_t(256), size_t(16)})
        while (at + block <= size && std::memcmp(a.data() + at, b.data() + at, block) == 0)
            at += block;
    while (at < size && a[at] == b[at])
        ++at;
    return at;
}

std::string zipErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

} // namespace

ZipPackage::ZipPackage(const std::string &path)
    : m_path(path)
{
    try {
        open();
    } catch (...) {
        release();
        throw;
    }
}

void ZipPackage::release()
{
    if (m_archive)
        zip_discard(m_archive);
    m_archive = nullptr;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

void ZipPackage::open()
{
    const std::string &path = m_path;
    struct stat info
    {
    };
    if (::stat(path.c_str(), &info) != 0)
        throw AutomationError(AutomationErrors::FileNotFound,
                              errno == EACCES ? fail("cannot be read (permission denied)")
                                              : fail("could not be found"));
    if (S_ISDIR(info.st_mode))
        throw AutomationError(AutomationErrors::NotADocument, fail("is a folder, not a document"));
    // Reading a pipe or a device would wait for a writer that may never come.
    if (!S_ISREG(info.st_mode))
        throw AutomationError(AutomationErrors::NotADocument,
                              fail("is not a regular file (a pipe, device or socket)"));
    // Non-blocking, in case a pipe took the file's place since it was looked at.
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0)
        throw AutomationError(AutomationErrors::FileNotFound,
                              errno == EACCES || errno == EPERM
                                      ? fail("cannot be read (permission denied)")
                                      : fail("could not be found"));
    if (::fstat(m_fd, &m_status) != 0 || !S_ISREG(m_status.st_mode))
        throw AutomationError(AutomationErrors::NotADocument,
                              fail("is not a regular file (a pipe, device or socket)"));
    m_file = PackageFile(m_fd, uint64_t(m_status.st_size));

    char head[sizeof oleSignature] = {};
    const bool hasHead = m_file.readAt(0, sizeof head, head);
    if (hasHead && std::memcmp(head, oleSignature, sizeof head) == 0) {
        if (holdsEncryptedPackage(path))
            throw AutomationError(
                    AutomationErrors::Encrypted,
                    fail("is encrypted with a password to open and cannot be edited"));
        throw AutomationError(
                AutomationErrors::UnsupportedFormat,
                fail("is in the binary Word 97-2003 format; save it as .docx to process it"));
    }
    if (!m_file.readAt(0, 2, head) || head[0] != 'P' || head[1] != 'K')
        throw AutomationError(AutomationErrors::NotADocument,
                              fail("is not a Word document package"));

    // No whole-archive consistency check: it refuses what every other reader opens (a
    // local header time that differs from the central one, bytes after the end record).
    // What matters is checked where it matters: each part's checksum and size when it is
    // read, and every name here.
    m_directory = zipwriter::readCentralDirectory(m_file);
    if (m_directory && std::all_of(m_directory->begin(), m_directory->end(), isPlainEntry)) {
        // A plain zip with plain names: its own directory is all there is to read.
        for (size_t i = 0; i < m_directory->size(); ++i)
            addName((*m_directory)[i].name, static_cast<long long>(i));
        return;
    }
    openWithLibzip();
}

zip *ZipPackage::archive(const std::string &name, long long index) const
{
    if (m_archive)
        return m_archive;
    // Read through our own directory so far: libzip must see the same entry at index.
    m_archive = openLibzip();
    const char *raw = zip_get_name(m_archive, zip_uint64_t(index), ZIP_FL_ENC_RAW);
    if (!raw || !m_directory || (*m_directory)[size_t(index)].name != raw)
        throw AutomationError(AutomationErrors::NotADocument, fail("is damaged in " + name));
    return m_archive;
}

void ZipPackage::addName(const std::string &name, long long index)
{
    if (isUnsafeEntryName(name))
        throw AutomationError(AutomationErrors::NotADocument,
                              fail("holds an entry with an unsafe name (" + name + ")"));
    if (!name.empty() && name.back() == '/')
        return; // folder entries carry nothing
    if (!m_indexByName.emplace(name, index).second)
        throw AutomationError(AutomationErrors::NotADocument,
                              fail("holds two entries named " + name));
    m_originalNames.push_back(name);
}

zip *ZipPackage::openLibzip() const
{
    // The file already open, not the path: something may have replaced it since.
    const int fd = ::dup(m_fd);
    int errorCode = fd < 0 ? ZIP_ER_OPEN : 0;
    zip *archive = fd < 0 ? nullptr : zip_fdopen(fd, 0, &errorCode);
    if (!archive) {
        if (fd >= 0)
            ::close(fd);
        throw AutomationError(AutomationErrors::NotADocument,
                              fail("is damaged (" + zipErrorText(errorCode) + ")"));
    }
    return archive;
}

void ZipPackage::openWithLibzip()
{
    m_archive = openLibzip();
    m_indexByName.clear();
    m_originalNames.clear();
    const zip_int64_t count = zip_get_num_entries(m_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *raw = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        addName(raw ? raw : "", i);
    }
    if (m_directory && m_directory->size() != size_t(count))
        m_directory.reset();
    for (zip_int64_t i = 0; m_directory && i < count; ++i) {
        const char *raw = zip_get_name(m_archive, zip_uint64_t(i), ZIP_FL_ENC_RAW);
        if (!raw || (*m_directory)[size_t(i)].name != raw)
            m_directory.reset(); // the directory disagrees with what libzip read
    }
}

bool ZipPackage::fileStatus(struct stat &info) const
{
    info = m_status;
    return m_fd >= 0;
}

std::string ZipPackage::centralDirectory() const
{
    std::string records;
    if (m_directory)
        for (const auto &entry : *m_directory)
            records += entry.centralRecord;
    return records;
}

ZipPackage::~ZipPackage()
{
    release();
}

std::string ZipPackage::fail(const std::string &what) const
{
    return filepaths::fileName(m_path) + " " + what + ".";
}

bool ZipPackage::contains(const std::string &name) const
{
    if (m_removed.count(name))
        return false;
    return m_written.count(name) || m_indexByName.count(name);
}

std::vector<const std::string *> ZipPackage::entryNames() const
{
    std::vector<const std::string *> names;
    names.reserve(m_originalNames.size() + m_addedOrder.size());
    for (const auto &name : m_originalNames)
        if (!m_removed.count(name))
            names.push_back(&name);
    for (const auto &name : m_addedOrder)
        if (!m_removed.count(name))
            names.push_back(&name);
    return names;
}

std::string ZipPackage::read(const std::string &name) const
{
    if (m_removed.count(name))
        throw AutomationError(AutomationErrors::NotADocument, fail("has no part " + name));
    if (auto it = m_written.find(name); it != m_written.end())
        return *it->second;
    auto it = m_indexByName.find(name);
    if (it == m_indexByName.end())
        throw AutomationError(AutomationErrors::NotADocument, fail("has no part " + name));
    return inflate(it->second, name);
}

zipentry::Bytes ZipPackage::readBytes(const std::string &name) const
{
    if (m_removed.count(name))
        throw AutomationError(AutomationErrors::NotADocument, fail("has no part " + name));
    zipentry::Bytes bytes;
    if (auto it = m_written.find(name); it != m_written.end()) {
        bytes.data.reset(new char[it->second->size() + 1]);
        bytes.size = it->second->size();
        std::memcpy(bytes.data.get(), it->second->data(), bytes.size);
        return bytes;
    }
    auto it = m_indexByName.find(name);
    if (it == m_indexByName.end())
        throw AutomationError(AutomationErrors::NotADocument, fail("has no part " + name));
    return inflateBytes(it->second, name);
}

std::shared_ptr<const std::string> ZipPackage::readRetained(const std::string &name)
{
    if (m_removed.count(name))
        throw AutomationError(AutomationErrors::NotADocument, fail("has no part " + name));
    if (auto it = m_written.find(name); it != m_written.end())
        return it->second;
    if (auto it = m_origins.find(name); it != m_origins.end())
        return it->second.text;
    auto it = m_indexByName.find(name);
    if (it == m_indexByName.end())
        throw AutomationError(AutomationErrors::NotADocument, fail("has no part " + name));
    if (!m_directory)
        return std::make_shared<const std::string>(inflateWithLibzip(it->second, name));
    const zipwriter::SourceEntry &entry = (*m_directory)[size_t(it->second)];
    std::string text;
    const zipentry::Status status = zipentry::read(m_file, entry, maxInflatedEntrySize, text);
    if (status == zipentry::Status::Unsupported)
        return std::make_shared<const std::string>(inflateWithLibzip(it->second, name));
    if (status != zipentry::Status::Read)
        throwReadFailure(status, name);
    auto shared = std::make_shared<const std::string>(std::move(text));
    if (shared->size() >= spliceMinimumSize) {
        deflatesplice::Origin origin;
        origin.text = shared;
        origin.checksum = recordField(entry.centralRecord, 16);
        m_origins.emplace(name, std::move(origin));
    }
    return shared;
}

std::string_view ZipPackage::storedDeflatedBytes(const std::string &name) const
{
    const auto it = m_indexByName.find(name);
    if (!m_directory || it == m_indexByName.end() || m_written.count(name) || m_removed.count(name))
        return {};
    std::unique_ptr<char[]> holder;
    size_t size = 0;
    const unsigned char *data
            = zipentry::deflatedData(m_file, (*m_directory)[size_t(it->second)], holder, size);
    if (!data || holder)
        return {}; // not held in memory: reading it would cost what it is meant to spare
    return {reinterpret_cast<const char *>(data), size};
}

void ZipPackage::throwReadFailure(zipentry::Status status, const std::string &name) const
{
    switch (status) {
    case zipentry::Status::Encrypted:
        throw AutomationError(AutomationErrors::Encrypted, fail("holds an encrypted part " + name));
    case zipentry::Status::TooLarge:
        throw AutomationError(AutomationErrors::NotADocument,
                              fail("holds a part that inflates beyond a sane size (" + name + ")"));
    default:
        throw AutomationError(AutomationErrors::NotADocument, fail("is damaged in " + name));
    }
}

zipentry::Bytes ZipPackage::inflateBytes(long long index, const std::string &name) const
{
    zipentry::Bytes bytes;
    if (m_directory) {
        const zipentry::Status status = zipentry::read(m_file, (*m_directory)[size_t(index)],
                                                       maxInflatedEntrySize, bytes);
        if (status == zipentry::Status::Read)
            return bytes;
        if (status != zipentry::Status::Unsupported) // libzip knows more methods
            throwReadFailure(status, name);
    }
    const std::string text = inflateWithLibzip(index, name);
    bytes.data.reset(new char[text.size() + 1]);
    bytes.size = text.size();
    std::memcpy(bytes.data.get(), text.data(), text.size());
    return bytes;
}

std::string ZipPackage::inflate(long long index, const std::string &name) const
{
    if (m_directory) {
        const zipentry::Bytes bytes = inflateBytes(index, name);
        return std::string(bytes.data.get(), bytes.size);
    }
    return inflateWithLibzip(index, name);
}

std::string ZipPackage::inflateWithLibzip(long long index, const std::string &name) const
{
    zip *const source = archive(name, index);
    zip_stat_t info;
    if (zip_stat_index(source, zip_uint64_t(index), 0, &info) != 0)
        throw AutomationError(AutomationErrors::NotADocument, fail("is damaged in " + name));
    if ((info.valid & ZIP_STAT_ENCRYPTION_METHOD) && info.encryption_method != ZIP_EM_NONE)
        throw AutomationError(AutomationErrors::Encrypted, fail("holds an encrypted part " + name));
    if (info.size > maxInflatedEntrySize)
        throw AutomationError(AutomationErrors::NotADocument,
                              fail("holds a part that inflates beyond a sane size (" + name + ")"));
    // Each part on its own may be fine while together they exhaust the memory.
    if (m_inflatedTotal + info.size > maxInflatedTotal)
        throw AutomationError(AutomationErrors::NotADocument,
                              fail("is too large to process: its parts inflate to more than "
                                   + std::to_string(maxInflatedTotal >> 20) + " MB in all (at "
                                   + name + ")"));

    zip_file_t *file = zip_fopen_index(source, zip_uint64_t(index), 0);
    if (!file)
        throw AutomationError(AutomationErrors::NotADocument,
                              fail("is damaged in " + name + " (" + zip_strerror(source) + ")"));
    // One byte more than declared reveals a size field that lies. libzip compares the
    // checksum only on the read that finds the end, so read until it does.
    std::string bytes(size_t(info.size) + 1, '\0');
    zip_int64_t n = zip_fread(file, bytes.data(), bytes.size());
    if (n >= 0 && zip_uint64_t(n) == info.size) {
        const zip_int64_t more = zip_fread(file, bytes.data() + n, 1);
        n = more < 0 ? more : n + more;
    }
    const std::string fileError = n < 0 ? zip_file_strerror(file) : "";
    zip_fclose(file);
    if (n < 0 || zip_uint64_t(n) != info.size)
        throw AutomationError(
                AutomationErrors::NotADocument,
                fail("is damaged in " + name + (fileError.empty() ? "" : " (" + fileError + ")")));
    bytes.resize(size_t(n));
    m_inflatedTotal += bytes.size();
    return bytes;
}

void ZipPackage::write(const std::string &name, std::string bytes)
{
    write(name, std::make_shared<const std::string>(std::move(bytes)));
}

void ZipPackage::write(const std::string &name, std::shared_ptr<const std::string> bytes)
{
    m_removed.erase(name);
    if (!m_indexByName.count(name) && !m_written.count(name))
        m_addedOrder.push_back(name);
    m_written[name] = std::move(bytes);
}

void ZipPackage::remove(const std::string &name)
{
    m_written.erase(name);
    m_removed.insert(name);
}

void ZipPackage::writeWithLibzip(const AtomicFileWriter &file, const std::string &target) const
{
    int errorCode = 0;
    zip_t *out = zip_open(file.temporaryPath().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &errorCode);
    if (!out)
        throw AutomationError(AutomationErrors::SaveFailed,
                              "Could not save " + target + ": " + zipErrorText(errorCode) + ".");

    auto abandon = [&](const std::string &why) {
        zip_discard(out);
        throw AutomationError(AutomationErrors::SaveFailed,
                              "Could not save " + target + ": " + why + ".");
    };
    auto addEntry = [&](const std::string &name, zip_source_t *source) -> zip_uint64_t {
        if (!source)
            abandon("cannot read " + name);
        const zip_int64_t index = zip_file_add(out, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            abandon("cannot add " + name);
        }
        return zip_uint64_t(index);
    };

    for (const std::string *entry : entryNames()) {
        const std::string &name = *entry;
        if (auto it = m_written.find(name); it != m_written.end()) {
            const zip_uint64_t index = addEntry(
                    name, zip_source_buffer(out, it->second->data(), it->second->size(), 0));
            zip_set_file_compression(out, index, ZIP_CM_DEFLATE, 6);
            continue;
        }
        // Unchanged: copy the compressed bytes, no inflate and no deflate. The entry keeps
        // its own method; left at the default, libzip would deflate a stored entry.
        const auto source = zip_uint64_t(m_indexByName.at(name));
        zip_stat_t info;
        zip_stat_init(&info);
        zip_stat_index(m_archive, source, 0, &info);
        const zip_uint64_t index
                = addEntry(name, zip_source_zip(out, m_archive, source, ZIP_FL_COMPRESSED, 0, -1));
        if (info.valid & ZIP_STAT_COMP_METHOD)
            zip_set_file_compression(out, index, info.comp_method, 0);
    }

    // libzip writes beside the temporary file and renames over it when complete.
    if (zip_close(out) != 0) {
        const int systemError = zip_error_code_system(zip_get_error(out));
        const std::string why = zip_strerror(out);
        zip_discard(out);
        if (systemError == ENOSPC || systemError == EFBIG || systemError == EDQUOT)
            file.fail(systemError);
        throw AutomationError(AutomationErrors::SaveFailed,
                              "Could not save " + target + ": " + why + ".");
    }
}

bool ZipPackage::writeByCopying(const AtomicFileWriter &file, std::string &directory) const
{
    const auto &source = m_directory;
    if (!source)
        return false; // not a plain zip, or its directory disagrees: let libzip write

    zipwriter::Writer writer(file.descriptor());
    m_savedOrigins.clear();
    bool written = true;
    for (const std::string *entry : entryNames()) {
        const std::string &name = *entry;
        auto it = m_written.find(name);
        if (it == m_written.end()) {
            written = writer.copyEntry(m_file, (*source)[size_t(m_indexByName.at(name))]);
            // The same stream in the new file: what is known of it still holds.
            if (const auto origin = m_origins.find(name); written && origin != m_origins.end())
                m_savedOrigins.insert(*origin);
        } else {
            const std::string &text = *it->second;
            deflatesplice::Cut boundary;
            const std::optional<std::string> deflated = spliced(name, text, boundary);
            written = deflated
                    ? writer.addDeflatedEntry(name, text, deflated->data(), deflated->size())
                    : writer.addEntry(name, text);
            if (written && text.size() >= spliceMinimumSize) {
                deflatesplice::Origin &origin = m_savedOrigins[name];
                origin.text = it->second;
                origin.checksum = writer.lastChecksum();
                if (deflated)
                    origin.boundary = boundary;
            }
        }
        if (!written)
            break;
    }
    if (!(written && writer.finish()))
        file.fail(writer.error());
    directory = writer.centralDirectory();
    return true;
}

std::optional<std::string> ZipPackage::spliced(const std::string &name, const std::string &text,
                                               deflatesplice::Cut &boundary) const
{
    // Below this share of the text kept, compressing it all costs about the same.
    constexpr size_t minimumShare = 2;
    // What the new blocks may refer back to; a smaller window compresses a little worse
    // and costs less to set up.
    constexpr size_t historySize = 2 << 10;

    const auto origin = m_origins.find(name);
    const auto index = m_indexByName.find(name);
    if (origin == m_origins.end() || index == m_indexByName.end() || !m_directory
        || text.size() < spliceMinimumSize)
        return std::nullopt;
    const size_t common = commonPrefix(*origin->second.text, text);
    if (common < text.size() / minimumShare)
        return std::nullopt;

    std::unique_ptr<char[]> holder;
    size_t size = 0;
    const unsigned char *stream
            = zipentry::deflatedData(m_file, (*m_directory)[size_t(index->second)], holder, size);
    if (!stream)
        return std::nullopt;
    // A boundary the save that wrote this file left spares decoding what comes before it.
    const std::optional<deflatesplice::Cut> &known = origin->second.boundary;
    const bool fromKnown = known && known->textOffset <= common;
    const std::optional<deflatesplice::Cut> cut = deflatesplice::findCut(
            stream, size, common, fromKnown ? *known : deflatesplice::Cut{});
    if (!cut || cut->textOffset < text.size() / minimumShare)
        return std::nullopt;

    const size_t at = size_t(cut->textOffset);
    const size_t history = std::min(at, historySize);
    std::string deflated;
    if (!deflatesplice::splice(stream, *cut, text.data() + at, text.size() - at,
                               text.data() + at - history, history, deflated, boundary))
        return std::nullopt;
    // Decoded before it is trusted, anything amiss and the text is compressed anew: in full,
    // or from the boundary that save left, which decoded and compared its stream in full
    // (the text before the boundary is unchanged since).
    if (!(fromKnown ? deflatesplice::continuesTo(stream, size, deflated, *known, text)
                    : zipentry::inflatesTo(deflated, text)))
        return std::nullopt;
    return deflated;
}

void ZipPackage::adoptOrigins(Origins origins)
{
    if (!m_directory)
        return;
    for (auto &[name, origin] : origins) {
        const auto index = m_indexByName.find(name);
        if (index == m_indexByName.end() || !origin.text)
            continue;
        const std::string &record = (*m_directory)[size_t(index->second)].centralRecord;
        if (recordField(record, 16) == origin.checksum
            && recordField(record, 24) == origin.text->size())
            m_origins[name] = std::move(origin);
    }
}

void ZipPackage::saveAs(const std::string &target) const
{
    struct stat written
    {
    };
    std::string directory;
    saveAs(target, written, directory);
}

bool ZipPackage::saveAs(const std::string &target, struct stat &written,
                        std::string &directory) const
{
    // Written through its descriptor when the entries can be copied; libzip writes by path.
    AtomicFileWriter file(target,
                          m_directory ? AtomicFileWriter::Temporary::Unnamed
                                      : AtomicFileWriter::Temporary::Named);
    directory.clear();
    if (!writeByCopying(file, directory))
        writeWithLibzip(file, target);
    // Read from the file this save wrote, even if something replaces the target at once.
    written = {};
    file.commit(&written);
    return written.st_ino != 0 && !directory.empty();
}
