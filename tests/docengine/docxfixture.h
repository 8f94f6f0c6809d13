#pragma once

#include <map>
#include <string>

// Small .docx packages built from inline XML, so each test shows the markup it is about.
namespace fixture {

using Entries = std::map<std::string, std::string>;

inline const std::string wNs = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline const std::string rNs
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline const std::string relBase
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// A document whose body holds bodyXml (blocks plus an optional final sectPr).
// Holds styles (with Header and Footer styles) and settings parts.
Entries document(const std::string &bodyXml, const std::string &settingsInner = {});

// Adds a header or footer part ("header"/"footer", type default/first/even) and its
// reference into the body's final sectPr (which must exist in bodyXml as "<w:sectPr>").
void addStory(Entries &entries, const std::string &kind, const std::string &type,
              const std::string &innerXml, const std::string &partRelsXml = {});

// Adds a relationship to the package's document rels and returns its id.
std::string addDocumentRel(Entries &entries, const std::string &type, const std::string &target);
void addOverride(Entries &entries, const std::string &partName, const std::string &contentType);

// Turns a transitional package into an ISO Strict one, as a word processor saves it
// with "Strict Open XML": the Strict namespaces and relationship types throughout.
void toStrict(Entries &entries);

// Writes a zip with the entries (deflated) to path.
void write(const Entries &entries, const std::string &path);
// The same, with the compression method (the zip format's numbers, as libzip takes them) of some
// entries given.
void write(const Entries &entries, const std::string &path,
           const std::map<std::string, int> &methods);
// Writes a zip the way streaming writers do: entries stored, sizes and checksum in a data
// descriptor after each entry's data instead of its local header.
void writeStreamed(const Entries &entries, const std::string &path);
// Sets the modification time and date (MS-DOS format) of every entry, in the central
// directory or in the local headers only, as writers that disagree with themselves do.
enum class ZipHeader { Local, Central };
void setEntryTimes(const std::string &path, ZipHeader which, unsigned time, unsigned date);
// Sets the checksum the central directory records for one entry.
void setCentralChecksum(const std::string &path, const std::string &entry, unsigned long crc);

// What three independent zip readers find wrong with the archive at path (libzip with its
// whole-archive consistency check, Info-ZIP's unzip -t, Python's zipfile.testzip());
// empty when all of them accept it.
std::string zipProblems(const std::string &path);

// Reads every entry of a zip (inflated).
Entries read(const std::string &path);
// The raw (compressed) bytes and CRC of each entry, to prove entries were copied as-is.
std::map<std::string, std::string> rawEntries(const std::string &path);

std::string readFile(const std::string &path);
void writeFile(const std::string &path, const std::string &bytes);

// An inline picture run showing the image of relationship relId.
std::string inlineImage(const std::string &relId, int drawingId);

// A tiny valid PNG.
std::string png();

} // namespace fixture
