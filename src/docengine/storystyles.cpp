/*
 * Merges the styles of a pasted story into the target package's styles part and rewrites style
 * references through an id map. keyOf reduces each style element to its id, type and case-folded
 * name. TargetStyles indexes the target's styles by type plus name and records every id in use,
 * compared case-insensitively. mergeStyles checks each source style against that index, appends
 * the ones without a match, and afterwards rewrites the references inside the appended copies.
 */
#include "storystyles.h"

#include "wml.h"
#include "wordpackage.h"
#include "xmlio.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <set>

namespace {

std::string lowered(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

struct StyleKey
{
    std::string id;
    std::string type;
    std::string name;  // lower case; the id when the style has no name
    std::string shown; // the name as written
};

StyleKey keyOf(pugi::xml_node style, const wml::Names &names)
{
    const std::string val = names.a("val");
    // A style with no name child or no val yields an empty name, which falls back to the id below.
    StyleKey key{style.attribute(names.a("styleId").c_str()).value(),
                 style.attribute(names.a("type").c_str()).value(),
                 style.child(names.w("name").c_str()).attribute(val.c_str()).value(),
                 {}};
    key.shown = key.name.empty() ? key.id : key.name;
    key.name = lowered(key.shown);
    // A style with no type attribute counts as a paragraph style, so it matches target styles that
    // state that type explicitly.
    if (key.type.empty())
        key.type = "paragraph";
    return key;
}

// Style ids are compared without regard to case by word processors.
class TargetStyles
{
public:
    TargetStyles(pugi::xml_node root, const wml::Names &names)
    {
        const std::string styleName = names.w("style"); // the iterator keeps the pointer
        for (pugi::xml_node style : root.children(styleName.c_str())) {
            const StyleKey key = keyOf(style, names);
            m_takenIds.insert(lowered(key.id));
            // Type and name are joined with a newline so that a paragraph style and a character
            // style with the same name stay separate keys. emplace keeps the first style when the
            // target repeats a key.
            m_byName.emplace(key.type + "\n" + key.name, key.id);
        }
    }

    std::string idNamed(const StyleKey &key) const
    {
        const auto it = m_byName.find(key.type + "\n" + key.name);
        return it == m_byName.end() ? std::string() : it->second;
    }

    bool isTaken(const std::string &id) const { return m_takenIds.count(lowered(id)) > 0; }

    // A readable unused id: the name without spaces (as word processors derive ids),
    // numbered when that is taken too.
    std::string freshId(const StyleKey &key)
    {
        std::string base;
        for (char c : key.shown)
            if (std::isalnum(static_cast<unsigned char>(c)))
                base += c;
        // A base such as "2Column" from "2 Column" becomes "Style2Column", and a name with no
        // letters or digits gives plain "Style".
        if (base.empty() || std::isdigit(static_cast<unsigned char>(base.front())))
            base = "Style" + base;
        std::string id = base;
        // Numbers are appended to the whole base, so a taken "Heading1" becomes "Heading11", then
        // "Heading12".
        for (int n = 1; isTaken(id); ++n)
            id = base + std::to_string(n);
        take(id);
        return id;
    }

    void take(const std::string &id) { m_takenIds.insert(lowered(id)); }

private:
    std::set<std::string> m_takenIds;
    std::map<std::string, std::string> m_byName;
};

} // namespace

void rewriteValues(pugi::xml_node root, std::initializer_list<const char *> locals,
                   const IdMap &map)
{
    if (map.empty())
        return;
    const wml::Names names(xmlio::rootElementOf(root));
    const std::string val = names.a("val");
    // descendant-or-self also visits root itself, so an element passed directly is checked like
    // any of its descendants.
    for (pugi::xpath_node found : root.select_nodes("descendant-or-self::*")) {
        pugi::xml_node node = found.node();
        const char *local = xmlio::localName(node.name());
        if (std::none_of(locals.begin(), locals.end(),
                         [&](const char *wanted) { return std::strcmp(local, wanted) == 0; }))
            continue;
        pugi::xml_attribute attribute = node.attribute(val.c_str());
        const auto mapped = map.find(attribute.value());
        // Values the map does not contain, and elements without a val attribute, are left
        // unchanged.
        if (attribute && mapped != map.end())
            attribute.set_value(mapped->second.c_str());
    }
}

StyleMerge mergeStyles(WordPackage &package, const std::string &stylesXml)
{
    const std::string stylesPart = package.partByType(package.mainPart(), reltype::styles);
    // An empty payload or a target without a styles part returns an empty merge, so callers find
    // no ids to map.
    if (stylesXml.empty() || stylesPart.empty())
        return {};
    pugi::xml_document source;
    if (!source.load_buffer(stylesXml.data(), stylesXml.size()))
        return {};
    pugi::xml_node sourceRoot = source.document_element();
    pugi::xml_node targetRoot = package.xml(stylesPart).document_element();
    const wml::Names sourceNames(sourceRoot);
    const wml::Names targetNames(targetRoot);
    if (sourceNames.wPrefix() != targetNames.wPrefix())
        return {}; // styles written under another prefix would not be understood here

    TargetStyles target(targetRoot, targetNames);
    StyleMerge merge;
    IdMap &ids = merge.ids;
    std::vector<pugi::xml_node> &added = merge.added;
    const std::string sourceStyle = sourceNames.w("style");
    for (pugi::xml_node style : sourceRoot.children(sourceStyle.c_str())) {
        const StyleKey key = keyOf(style, sourceNames);
        // A name match takes priority over an id match: the copied style is not appended, and
        // references to it follow the target's style.
        if (const std::string existing = target.idNamed(key); !existing.empty()) {
            ids[key.id] = existing;
            continue;
        }
        ids[key.id] = target.isTaken(key.id) ? target.freshId(key) : key.id;
        // The chosen id is reserved before the next source style is processed, so two copied
        // styles can never receive the same fresh id.
        target.take(ids[key.id]);
        pugi::xml_node copy = targetRoot.append_copy(style);
        copy.attribute(targetNames.a("styleId").c_str()).set_value(ids[key.id].c_str());
        // Removing the default attribute keeps a copied style from competing with the target's own
        // default style of that type.
        copy.remove_attribute(targetNames.a("default").c_str()); // the target has its defaults
        added.push_back(copy);
    }
    // Rewriting waits until the loop has mapped every source style, so a basedOn that points to a
    // style appearing later in the source still resolves.
    for (pugi::xml_node style : added)
        rewriteValues(style, {"basedOn", "link", "next"}, ids);
    // The styles part is marked changed only when something was appended; a paste that matched
    // every style by name leaves it untouched.
    if (!added.empty())
        package.markChanged(stylesPart);
    return merge;
}
