#pragma once

#include <pugixml.hpp>

#include <string>

// WordprocessingML names, resolved against the prefixes a part actually declares:
// documents come from many writers and not all of them use "w:".
namespace wml {

inline constexpr const char *ns = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";
inline constexpr const char *relNs
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

class Names
{
public:
    // Reads the prefixes declared on root; declares the relationships prefix on demand.
    explicit Names(pugi::xml_node root);

    // Element names: the part's own binding, which may be the default namespace.
    std::string w(const char *local) const { return m_w.empty() ? local : m_w + ":" + local; }
    // Attribute names: unprefixed attributes belong to no namespace, so these always carry
    // a prefix, declared on the root when the part has none.
    std::string a(const char *local) const { return m_attributePrefix + ":" + local; }
    // Qualified name of a relationships-namespace attribute, declaring the prefix on the
    // root when the part lacks it.
    std::string r(const char *local);
    const std::string &wPrefix() const { return m_w; }

private:
    pugi::xml_node m_root;
    std::string m_w;
    std::string m_attributePrefix;
};

bool isW(const pugi::xml_node &node, const Names &names, const char *local);
// w:val style on/off attribute: absent, "1", "true", "on" are on.
bool isOn(const pugi::xml_node &toggle, const Names &names);

// Adds or replaces a property child keeping the schema order of rPr/pPr/sectPr/tblPr,
// which strict readers insist on. Returns the property element.
pugi::xml_node setProperty(pugi::xml_node properties, const Names &names, const char *local);
// The existing property child, or a new one at its schema position.
pugi::xml_node ensureProperty(pugi::xml_node properties, const Names &names, const char *local);
// The properties container (rPr/pPr) of a run or paragraph, created first when missing.
pugi::xml_node ensureProperties(pugi::xml_node owner, const Names &names, const char *local);

} // namespace wml
