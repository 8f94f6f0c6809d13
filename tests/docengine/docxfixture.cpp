/*
 * Builds, patches and inspects DOCX zip packages for tests. A package is an Entries value mapping
 * part names to bytes: document() makes a minimal one, addStory, addDocumentRel and addOverride
 * grow it with header and footer parts, and toStrict moves it to the strict namespaces. The header
 * and footer parts are wired in through relationships, content types and a section reference.
 * write serializes through libzip, and writeStreamed does it by hand with data descriptors.
 * setEntryTimes and setCentralChecksum then patch the written archive in place, while read,
 * rawEntries, readFile and zipProblems inspect it.
 */
#include "docxfixture.h"

#include <zip.h>
#include <zlib.h>

#include <QFileInfo>
#include <QProcess>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace fixture {

namespace {

    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

    // Declares the w and r prefixes; it starts with a space so it can follow an element name
    // directly.
    std::string rootAttributes()
    {
        return " xmlns:w=\"" + wNs + "\" xmlns:r=\"" + rNs + "\"";
    }

} // namespace

// bodyXml goes inside w:body as given, and settingsInner inside w:settings. Document relationships
// take rId1 for styles and rId2 for settings, styles defines Normal plus Header and Footer based
// on it, and parts ending in .png need no override because of the png default.
Entries document(const std::string &bodyXml, const std::string &settingsInner)
{
    Entries entries;
    entries["[Content_Types].xml"] = declaration
            + R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
              R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
              R"(<Default Extension="xml" ContentType="application/xml"/>)"
              R"(<Default Extension="png" ContentType="image/png"/>)"
              R"(<Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/>)"
              R"(<Override PartName="/word/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>)"
              R"(<Override PartName="/word/settings.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml"/>)"
              R"(</Types>)";
    entries["_rels/.rels"] = declaration
            + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rId1" Type=")"
            + relBase + R"(officeDocument" Target="word/document.xml"/></Relationships>)";
    entries["word/document.xml"] = declaration + "<w:document" + rootAttributes() + "><w:body>"
            + bodyXml + "</w:body></w:document>";
    entries["word/_rels/document.xml.rels"] = declaration
            + R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rId1" Type=")"
            + relBase + R"(styles" Target="styles.xml"/><Relationship Id="rId2" Type=")" + relBase
            + R"(settings" Target="settings.xml"/></Relationships>)";
    entries["word/styles.xml"] = declaration + "<w:styles" + rootAttributes() + ">"
            + R"(<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>)"
              R"(<w:style w:type="paragraph" w:styleId="Header"><w:name w:val="header"/><w:basedOn w:val="Normal"/></w:style>)"
              R"(<w:style w:type="paragraph" w:styleId="Footer"><w:name w:val="footer"/><w:basedOn w:val="Normal"/></w:style>)"
              R"(</w:styles>)";
    entries["word/settings.xml"] = declaration + "<w:settings" + rootAttributes() + ">"
            + settingsInner + "</w:settings>";
    return entries;
}

// Picks the first rId number not yet present in the document relationships and inserts the new one
// before the closing tag, so on a package straight from document() the result is rId3. type is
// appended to relBase.
std::string addDocumentRel(Entries &entries, const std::string &type, const std::string &target)
{
    std::string &rels = entries["word/_rels/document.xml.rels"];
    int number = 1;
    while (rels.find("Id=\"rId" + std::to_string(number) + "\"") != std::string::npos)
        ++number;
    const std::string id = "rId" + std::to_string(number);
    rels.insert(rels.find("</Relationships>"),
                "<Relationship Id=\"" + id + "\" Type=\"" + relBase + type + "\" Target=\"" + target
                        + "\"/>");
    return id;
}

// Inserts before </Types>; partName is given without the leading slash, which this adds.
void addOverride(Entries &entries, const std::string &partName, const std::string &contentType)
{
    std::string &types = entries["[Content_Types].xml"];
    types.insert(types.find("</Types>"),
                 "<Override PartName=\"/" + partName + "\" ContentType=\"" + contentType + "\"/>");
}

// Names the part with the first free number, so a second header becomes header2.xml. Its root
// declares wp, a and pic besides w and r, so inlineImage runs can go inside, and a non-empty
// partRelsXml becomes the part's own relationships. The reference goes first inside the body's
// last <w:sectPr>, 10 being that tag's length, and std::logic_error is thrown if there is none.
void addStory(Entries &entries, const std::string &kind, const std::string &type,
              const std::string &innerXml, const std::string &partRelsXml)
{
    int number = 1;
    while (entries.count("word/" + kind + std::to_string(number) + ".xml"))
        ++number;
    const std::string file = kind + std::to_string(number) + ".xml";
    const std::string root = kind == "header" ? "w:hdr" : "w:ftr";
    entries["word/" + file] = declaration + "<" + root + rootAttributes()
            + R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
              R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
              R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
            + innerXml + "</" + root + ">";
    if (!partRelsXml.empty())
        entries["word/_rels/" + file + ".rels"] = partRelsXml;
    addOverride(entries, "word/" + file,
                "application/vnd.openxmlformats-officedocument.wordprocessingml." + kind + "+xml");
    const std::string id = addDocumentRel(entries, kind, file);
    std::string &body = entries["word/document.xml"];
    const auto sect = body.rfind("<w:sectPr>");
    if (sect == std::string::npos)
        throw std::logic_error("the body needs a <w:sectPr> for a header or footer reference");
    body.insert(sect + 10,
                "<w:" + kind + "Reference w:type=\"" + type + "\" r:id=\"" + id + "\"/>");
}

// Every occurrence of each transitional namespace in every part is replaced. The search resumes
// after the inserted text, so a replacement is never scanned again. The conformance attribute goes
// right after '<w:document ', whose length is 12.
void toStrict(Entries &entries)
{
    static const std::pair<std::string, std::string> twins[] = {
            {wNs, "http://purl.oclc.org/ooxml/wordprocessingml/main"},
            {rNs, "http://purl.oclc.org/ooxml/officeDocument/relationships"}, // types too
            {"http://schemas.openxmlformats.org/drawingml/2006/main",
             "http://purl.oclc.org/ooxml/drawingml/main"},
            {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
             "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing"},
            {"http://schemas.openxmlformats.org/drawingml/2006/picture",
             "http://purl.oclc.org/ooxml/drawingml/picture"},
    };
    for (auto &[name, bytes] : entries)
        for (const auto &[transitional, strict] : twins)
            for (auto at = bytes.find(transitional); at != std::string::npos;
                 at = bytes.find(transitional, at + strict.size()))
                bytes.replace(at, transitional.size(), strict);
    std::string &document = entries["word/document.xml"];
    document.insert(document.find("<w:document ") + 12, "w:conformance=\"strict\" ");
}

// Same as the three-argument form with no compression overrides.
void write(const Entries &entries, const std::string &path)
{
    write(entries, path, {});
}

// An existing file at path is replaced. Entries not named in methods keep libzip's default
// compression, and a named entry whose method libzip rejects throws. The buffers are not copied
// but read when zip_close writes the archive, so entries must stay unchanged until then.
void write(const Entries &entries, const std::string &path,
           const std::map<std::string, int> &methods)
{
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create " + path);
    for (const auto &[name, bytes] : entries) {
        zip_source_t *source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        if (const auto method = methods.find(name); method != methods.end())
            if (index < 0
                || zip_set_file_compression(archive, zip_uint64_t(index),
                                            zip_int32_t(method->second), 0)
                        != 0)
                throw std::runtime_error("cannot compress " + name + " that way");
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write " + path);
}

// Stores every entry uncompressed with the data-descriptor flag set. The central record holds the
// real checksum and sizes together with the offset of the local header. The whole file is built in
// memory and written once.
void writeStreamed(const Entries &entries, const std::string &path)
{
    // Little-endian: put16(0x0201) appends 0x01 then 0x02, and put32 writes the low half first.
    const auto put16 = [](std::string &out, unsigned value) {
        out.push_back(char(value & 0xFF));
        out.push_back(char((value >> 8) & 0xFF));
    };
    const auto put32 = [&](std::string &out, unsigned long value) {
        put16(out, unsigned(value & 0xFFFF));
        put16(out, unsigned(value >> 16));
    };
    std::string file;
    std::string central;
    for (const auto &[name, bytes] : entries) {
        const unsigned long crc
                = crc32(0, reinterpret_cast<const Bytef *>(bytes.data()), uInt(bytes.size()));
        const unsigned long offset = file.size();
        put32(file, 0x04034b50);
        for (unsigned value : {20u, 8u, 0u, 0u, 0x21u})
            put16(file, value); // version, flags (descriptor), stored, time, date
        // Checksum and both sizes stay zero in the local header; the descriptor after the data
        // gives them.
        put32(file, 0);
        put32(file, 0);
        put32(file, 0);
        put16(file, unsigned(name.size()));
        put16(file, 0);
        file += name + bytes;
        // Descriptor signature, checksum and both sizes, which are equal since nothing is
        // compressed.
        put32(file, 0x08074b50);
        put32(file, crc);
        put32(file, bytes.size());
        put32(file, bytes.size());

        put32(central, 0x02014b50);
        // Version made by, version needed, flags, method stored, time and date, matching the local
        // header.
        for (unsigned value : {20u, 20u, 8u, 0u, 0u, 0x21u})
            put16(central, value);
        put32(central, crc);
        put32(central, bytes.size());
        put32(central, bytes.size());
        put16(central, unsigned(name.size()));
        for (int i = 0; i < 4; ++i)
            put16(central, 0); // extra, comment, disk, internal attributes
        // External attributes, then the offset of this entry's local header.
        put32(central, 0);
        put32(central, offset);
        central += name;
    }
    // The central records follow the last entry's data, starting at this offset.
    const unsigned long centralOffset = file.size();
    file += central;
    // End record: disk numbers 0, the entry count on this disk and in total, the central
    // directory's size and offset, and an empty comment.
    put32(file, 0x06054b50);
    put16(file, 0);
    put16(file, 0);
    put16(file, unsigned(entries.size()));
    put16(file, unsigned(entries.size()));
    put32(file, central.size());
    put32(file, centralOffset);
    put16(file, 0);
    writeFile(path, file);
}

namespace {

    // Little-endian reader and writer helpers for the zip fields patched below.
    unsigned get16(const std::string &bytes, size_t at)
    {
        return unsigned(uint8_t(bytes[at])) | unsigned(uint8_t(bytes[at + 1])) << 8;
    }

    unsigned long get32(const std::string &bytes, size_t at)
    {
        return get16(bytes, at) | static_cast<unsigned long>(get16(bytes, at + 2)) << 16;
    }

    void set16(std::string &bytes, size_t at, unsigned value)
    {
        bytes[at] = char(value & 0xFF);
        bytes[at + 1] = char((value >> 8) & 0xFF);
    }

    // Calls visit(archive bytes, central record offset, name) for every entry of a plain
    // zip (no comment, no ZIP64), then writes the bytes back.
    template<typename Visit>
    void editCentralRecords(const std::string &path, Visit visit)
    {
        std::string bytes = readFile(path);
        // The end record is read from the last 22 bytes, where it sits only when the archive has
        // no comment. Its offset 16 holds the central directory's start and its offset 10 the
        // entry count.
        const size_t end = bytes.size() - 22;
        if (bytes.size() < 22 || get32(bytes, end) != 0x06054b50)
            throw std::runtime_error(path + " is not a plain zip");
        size_t at = get32(bytes, end + 16);
        for (unsigned i = 0; i < get16(bytes, end + 10); ++i) {
            // Each central record is 46 fixed bytes followed by the name, extra field and comment,
            // whose lengths sit at offsets 28, 30 and 32.
            const size_t nameLength = get16(bytes, at + 28);
            visit(bytes, at, bytes.substr(at + 46, nameLength));
            at += 46 + nameLength + get16(bytes, at + 30) + get16(bytes, at + 32);
        }
        // visit edits bytes in place, and the whole archive is written back even when nothing
        // changed.
        writeFile(path, bytes);
    }

    // Output and exit status of a program; a program that cannot start reads as failed.
    std::string problemsOf(const QString &program, const QStringList &arguments)
    {
        // Standard error is merged into standard output so both appear in the problem text.
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        // Failing to finish within 60 seconds, or failing to start, reads as did not run.
        if (!process.waitForFinished(60000))
            return program.toStdString() + " did not run\n";
        if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
            return {};
        return program.toStdString() + ": " + process.readAll().toStdString() + "\n";
    }

} // namespace

// ZipHeader::Central patches the central record, whose time is at offset 12. Otherwise the local
// header is found through the offset stored at 42 of the central record and patched at its own
// offset 10. Date always follows time, and every entry is changed.
void setEntryTimes(const std::string &path, ZipHeader which, unsigned time, unsigned date)
{
    editCentralRecords(path, [&](std::string &bytes, size_t record, const std::string &) {
        const size_t at
                = which == ZipHeader::Central ? record + 12 : get32(bytes, record + 42) + 10;
        set16(bytes, at, time);
        set16(bytes, at + 2, date);
    });
}

// Only the central record's copy of the named entry's checksum changes, written low half first at
// offset 16. The local header and data keep theirs, and a name that matches no entry changes
// nothing.
void setCentralChecksum(const std::string &path, const std::string &entry, unsigned long crc)
{
    editCentralRecords(path, [&](std::string &bytes, size_t record, const std::string &name) {
        if (name != entry)
            return;
        set16(bytes, record + 16, unsigned(crc & 0xFFFF));
        set16(bytes, record + 18, unsigned(crc >> 16));
    });
}

// Collects complaints from three readers: libzip with consistency checks, unzip -tq and Python's
// zipfile.testzip. An empty string means all three accepted the file.
std::string zipProblems(const std::string &path)
{
    std::string problems;
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (archive)
        zip_discard(archive);
    else
        problems += "libzip consistency check: error " + std::to_string(error) + "\n";
    const QString file = QString::fromStdString(path);
    problems += problemsOf(QStringLiteral("unzip"), {QStringLiteral("-tq"), file});
    // Prefers /usr/bin/python3 when it exists, else python3 from the search path.
    const QString python = QFileInfo::exists(QStringLiteral("/usr/bin/python3"))
            ? QStringLiteral("/usr/bin/python3")
            : QStringLiteral("python3");
    // testzip returns the first entry whose checksum fails, or None. Exiting with a message makes
    // the script print it and return a failure status.
    problems += problemsOf(python,
                           {QStringLiteral("-c"),
                            QStringLiteral("import sys, zipfile\n"
                                           "bad = zipfile.ZipFile(sys.argv[1]).testzip()\n"
                                           "sys.exit(bad and 'testzip: bad entry ' + bad)"),
                            file});
    return problems;
}

// Returns each entry's uncompressed bytes under its name. Throws std::runtime_error if libzip
// cannot open the file.
Entries read(const std::string &path)
{
    Entries entries;
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    if (!archive)
        throw std::runtime_error("cannot open " + path);
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t info;
        zip_stat_index(archive, zip_uint64_t(i), 0, &info);
        std::string bytes(size_t(info.size), '\0');
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        entries[info.name] = bytes;
    }
    zip_discard(archive);
    return entries;
}

// Unlike read, keeps each entry as stored, as its checksum, method number and compressed bytes
// joined by colons. Two archives therefore compare equal only if their stored forms match. A file
// libzip cannot open gives an empty map instead of an exception.
std::map<std::string, std::string> rawEntries(const std::string &path)
{
    std::map<std::string, std::string> entries;
    int error = 0;
    zip_t *archive = zip_open(path.c_str(), ZIP_RDONLY, &error);
    for (zip_int64_t i = 0; archive && i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t info;
        zip_stat_index(archive, zip_uint64_t(i), 0, &info);
        std::string bytes(size_t(info.comp_size), '\0');
        zip_file_t *file = zip_fopen_index(archive, zip_uint64_t(i), ZIP_FL_COMPRESSED);
        zip_fread(file, bytes.data(), bytes.size());
        zip_fclose(file);
        entries[info.name]
                = std::to_string(info.crc) + ":" + std::to_string(info.comp_method) + ":" + bytes;
    }
    if (archive)
        zip_discard(archive);
    return entries;
}

// A file that cannot be opened reads as an empty string.
std::string readFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Creates or truncates the file and writes the bytes unchanged.
void writeFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// One run holding an inline picture whose blip embeds relId, which must name an image relationship
// of the part holding the run. drawingId becomes the docPr id. It uses the wp, a and pic prefixes
// that addStory declares.
std::string inlineImage(const std::string &relId, int drawingId)
{
    return R"(<w:r><w:drawing><wp:inline><wp:extent cx="9525" cy="9525"/><wp:docPr id=")"
            + std::to_string(drawingId)
            + R"(" name="Logo"/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture">)"
              R"(<pic:pic><pic:nvPicPr><pic:cNvPr id="0" name="logo.png"/><pic:cNvPicPr/></pic:nvPicPr>)"
              R"(<pic:blipFill><a:blip r:embed=")"
            + relId
            + R"("/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm><a:off x="0" y="0"/>)"
              R"(<a:ext cx="9525" cy="9525"/></a:xfrm><a:prstGeom prst="rect"><a:avLst/></a:prstGeom></pic:spPr>)"
              R"(</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>)";
}

// Returns the table's bytes unchanged as a std::string of sizeof bytes characters.
std::string png()
{
    static const unsigned char bytes[]
            = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
               0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
               0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
               0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xF0, 0x1F, 0x00, 0x05, 0x00, 0x01, 0xFF, 0x89, 0x99,
               0x3D, 0x1D, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    return std::string(reinterpret_cast<const char *>(bytes), sizeof bytes);
}

} // namespace fixture
