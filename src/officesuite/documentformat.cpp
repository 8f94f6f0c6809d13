#include "documentformat.h"

#include "compoundfile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

// The FIB's flags word: fEncrypted, and fObfuscated (the XOR scheme, also behind a password).
constexpr unsigned EncryptedFlag = 0x0100;
constexpr unsigned ObfuscatedFlag = 0x8000;
constexpr unsigned WordIdent = 0xA5EC;

// Compound files are read whole, within a bound: the directory may sit anywhere in them.
constexpr std::streamsize MaxCompoundBytes = std::streamsize(512) << 20;

std::string readPrefix(std::ifstream &in, std::size_t count)
{
    std::string bytes(count, '\0');
    in.read(bytes.data(), std::streamsize(count));
    bytes.resize(std::size_t(in.gcount()));
    return bytes;
}

unsigned read16(const std::string &bytes, std::size_t at)
{
    return static_cast<unsigned char>(bytes[at])
            | unsigned(static_cast<unsigned char>(bytes[at + 1])) << 8;
}

DocumentFormat compoundFormat(std::ifstream &in)
{
    in.seekg(0, std::ios::end);
    const std::streamsize size = in.tellg();
    if (size <= 0 || size > MaxCompoundBytes)
        return DocumentFormat::Other;
    in.seekg(0);
    std::string bytes(std::size_t(size), '\0');
    if (!in.read(bytes.data(), size))
        return DocumentFormat::Other;
    const std::optional<CompoundFile> file = CompoundFile::parse(std::move(bytes));
    if (!file)
        return DocumentFormat::Other;
    // An encrypted Word package is the engine's to report.
    if (file->hasRootStream("EncryptedPackage"))
        return DocumentFormat::Other;
    const std::string fib = file->rootStreamPrefix("WordDocument", 12);
    if (fib.size() < 12)
        return DocumentFormat::OtherCompoundFile;
    if (read16(fib, 0) != WordIdent)
        return DocumentFormat::OtherCompoundFile;
    if (read16(fib, 0x0A) & (EncryptedFlag | ObfuscatedFlag))
        return DocumentFormat::WordBinaryEncrypted;
    return DocumentFormat::WordBinary;
}

bool isOpenDocumentText(const std::string &prefix)
{
    // OpenDocument puts an uncompressed "mimetype" entry first, so its content sits at a
    // fixed place in the first local header.
    static const std::string name = "mimetype";
    static const std::string text = "application/vnd.oasis.opendocument.text";
    if (prefix.size() < 30 + name.size() || prefix.compare(0, 4, "PK\x03\x04") != 0)
        return false;
    const unsigned method = read16(prefix, 8);
    const unsigned nameLength = read16(prefix, 26);
    const unsigned extraLength = read16(prefix, 28);
    if (method != 0 || nameLength != name.size() || prefix.compare(30, name.size(), name) != 0)
        return false;
    const std::size_t content = 30 + nameLength + extraLength;
    const std::size_t size = read16(prefix, 18) | std::size_t(read16(prefix, 20)) << 16;
    if (prefix.size() < content + size)
        return false;
    // application/vnd.oasis.opendocument.text or ...text-template, nothing else.
    const std::string mimeType = prefix.substr(content, size);
    return mimeType == text || mimeType == text + "-template";
}

} // namespace

DocumentFormat detectDocumentFormat(const std::string &path)
{
    // Reading a pipe or a device would wait for a writer that may never come; the engine
    // refuses what is not a regular file.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return DocumentFormat::Other;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return DocumentFormat::Other;
    const std::string prefix = readPrefix(in, 160);
    if (prefix.compare(0, 5, "{\\rtf") == 0)
        return DocumentFormat::RichText;
    if (prefix.compare(0, 8, CompoundFile::Signature, 8) == 0) {
        in.clear();
        return compoundFormat(in);
    }
    if (isOpenDocumentText(prefix))
        return DocumentFormat::OpenDocumentText;
    return DocumentFormat::Other;
}

bool editedBySuite(DocumentFormat format)
{
    return format == DocumentFormat::WordBinary || format == DocumentFormat::RichText
            || format == DocumentFormat::OpenDocumentText;
}

std::string formatDescription(DocumentFormat format)
{
    switch (format) {
    case DocumentFormat::WordBinary:
    case DocumentFormat::WordBinaryEncrypted:
        return "a Word 97-2003 document";
    case DocumentFormat::OtherCompoundFile:
        return "a compound file without a Word document";
    case DocumentFormat::RichText:
        return "an RTF document";
    case DocumentFormat::OpenDocumentText:
        return "an OpenDocument text";
    case DocumentFormat::Other:
        break;
    }
    return "a document";
}
