#pragma once

#include "dialect.h"
#include "opc.h"
#include "savedpackages.h"
#include "zippackage.h"

#include <pugixml.hpp>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// A WordprocessingML package: the zip, its content types, and every XML part and
// relationships part parsed on first use and written back only when changed.
class WordPackage
{
public:
    // Opens and validates the package: a zip with a WordprocessingML main document part,
    // transitional or Strict. Throws AutomationError otherwise.
    explicit WordPackage(const std::string &path);
    // Hands what was parsed on to the next opening of the file it was last saved as, when
    // nothing changed since that save.
    ~WordPackage();
    WordPackage(const WordPackage &) = delete;
    WordPackage &operator=(const WordPackage &) = delete;

    // Most memory the parsed parts of one document may take (estimated before parsing);
    // a document beyond it is refused rather than let exhaust the machine.
    static constexpr unsigned long long maxParseCost = 1ull << 30;

    // The dialect parts are written in; parts are read into transitional names.
    dialect::Dialect dialect() const { return m_dialect; }

    const std::string &path() const { return m_zip.path(); }
    std::string fileName() const;
    const std::string &mainPart() const { return m_mainPart; }

    bool hasPart(const std::string &partName) const { return m_zip.contains(partName); }
    std::string readPart(const std::string &partName) const { return m_zip.read(partName); }
    std::string contentTypeOf(const std::string &partName) const
    {
        return m_contentTypes.typeOf(partName);
    }

    // The part's whole tree; a skeleton parsed before is expanded in place, so node
    // handles taken from it stay valid.
    pugi::xml_document &xml(const std::string &partName);
    // For code that looks at nothing of the main part's body but its first block and the
    // blocks holding section or frame properties: the main part's tree may then be a
    // skeleton, the other blocks standing as placeholders. Other parts come whole.
    pugi::xml_document &skeletonXml(const std::string &partName);
    // What of the part's text its tree still holds as placeholders; none for a whole tree.
    std::vector<std::string_view> unparsedText(const std::string &partName) const;
    // Skeletons are on by default; without them every tree is whole, which must give the
    // same documents (comparisons of the two switch them off).
    static void setSkeletonsAllowed(bool allowed);
    bool isParsed(const std::string &partName) const { return m_xml.count(partName) != 0; }
    // The part's tree when it has been parsed already (perhaps a skeleton: see
    // unparsedText), else null.
    const pugi::xml_document *parsedXml(const std::string &partName) const;
    void markChanged(const std::string &partName);
    // The ids of the styles a styles part defines, read from its text in one pass (no
    // tree) and kept while the part is unchanged; null when only a full parse can tell.
    const std::set<std::string> *styleIdsFromText(const std::string &stylesPart);

    opc::Relationships &relationships(const std::string &sourcePart);
    void markRelationshipsChanged(const std::string &sourcePart);

    // The part a relationship of the given type leads to from sourcePart, or "" when
    // there is none or its target is missing.
    std::string partByType(const std::string &sourcePart, const char *typeSuffix);
    std::string partById(const std::string &sourcePart, const std::string &id);

    // A part name not used yet: folder/stem<N>.extension with the smallest N from 1.
    std::string unusedPartName(const std::string &folder, const std::string &stem,
                               const std::string &extension) const;
    // An XML part given in either dialect is written in the package's.
    void addPart(const std::string &partName, std::string bytes, const std::string &contentType);
    void addXmlPart(const std::string &partName, const std::string &xml,
                    const std::string &contentType);
    void removePart(const std::string &partName);

    // Every relationships part in the package (for reference checks before removal).
    std::vector<std::string> relationshipsParts() const;

    void saveAs(const std::string &target);

private:
    ParsedPart &parse(const std::string &partName, bool skeletonWanted);
    void expand(const std::string &partName, ParsedPart &part);
    void chargeParseCost(const std::string &partName, unsigned long long cost);
    void flush();
    void validate();
    // Any change after a save: what is in memory is no longer what is on disk.
    void touched() { m_savedAs.reset(); }

    ZipPackage m_zip;
    opc::ContentTypes m_contentTypes;
    std::string m_mainPart;
    dialect::Dialect m_dialect = dialect::Dialect::Transitional;
    std::map<std::string, std::unique_ptr<ParsedPart>> m_xml;
    std::map<std::string, opc::Relationships> m_rels;
    std::map<std::string, std::optional<std::set<std::string>>> m_styleIds;
    unsigned long long m_parseCost = 0;
    std::set<std::string> m_changedXml;
    std::set<std::string> m_changedRels;
    bool m_contentTypesChanged = false;
    std::optional<FileIdentity> m_savedAs; // the file last saved, while nothing changed since
};

namespace reltype {
inline constexpr const char *officeDocument = "/officeDocument";
inline constexpr const char *header = "/header";
inline constexpr const char *footer = "/footer";
inline constexpr const char *styles = "/styles";
inline constexpr const char *settings = "/settings";
inline constexpr const char *numbering = "/numbering";
inline constexpr const char *footnotes = "/footnotes";
inline constexpr const char *endnotes = "/endnotes";
inline constexpr const char *comments = "/comments";
inline constexpr const char *transitionalBase
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
} // namespace reltype
