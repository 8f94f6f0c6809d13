#pragma once

#include "dialect.h"

#include <pugixml.hpp>

#include <string>
#include <vector>

// Open Packaging Conventions: part names, relationships and content types.
namespace opc {

inline constexpr const char *relationshipsNs
        = "http://schemas.openxmlformats.org/package/2006/relationships";
inline constexpr const char *contentTypesNs
        = "http://schemas.openxmlformats.org/package/2006/content-types";
inline constexpr const char *relationshipsContentType
        = "application/vnd.openxmlformats-package.relationships+xml";

bool endsWith(const std::string &text, const std::string &suffix);

// A name another package may have given a part that is safe to take over: relative, no
// way out of the package, neither the content types nor a relationships part.
bool isPlainPartName(const std::string &name);
// "word/document.xml" -> "word/_rels/document.xml.rels"; "" (the package) -> "_rels/.rels".
std::string relsPartFor(const std::string &partName);
// The folder of a part name, without trailing slash ("" at the root).
std::string folderOf(const std::string &partName);
// Resolves a relationship target against the source part's folder. Returns "" when the
// target leaves the package.
std::string resolveTarget(const std::string &sourcePart, const std::string &target);
// The target to write in sourcePart's relationships to reach targetPart.
std::string relativeTarget(const std::string &sourcePart, const std::string &targetPart);

struct Relationship
{
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

// One relationships part, parsed. Missing parts read as empty. Types are held in their
// transitional spelling and written in the dialect asked for.
class Relationships
{
public:
    void parse(const std::string &xml);
    std::string serialize(dialect::Dialect to = dialect::Dialect::Transitional) const;

    const std::vector<Relationship> &all() const { return m_items; }
    const Relationship *byId(const std::string &id) const;
    const Relationship *firstOfType(const std::string &typeSuffix) const;
    // Adds a relationship with an id not used yet and returns that id.
    std::string add(const std::string &type, const std::string &target, bool external = false);
    void addWithId(const std::string &id, const std::string &type, const std::string &target,
                   bool external);
    void removeId(const std::string &id);

private:
    std::vector<Relationship> m_items;
};

class ContentTypes
{
public:
    void parse(const std::string &xml);
    std::string serialize() const;

    std::string typeOf(const std::string &partName) const;
    void setOverride(const std::string &partName, const std::string &contentType);
    void removeOverride(const std::string &partName);

private:
    pugi::xml_document m_doc;
};

} // namespace opc
