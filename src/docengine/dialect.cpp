/*
 * Maps namespace URIs and relationship types between the transitional and Strict spellings through
 * tables of twin pairs. When converting towards Strict, it also rewrites WordprocessingML's left
 * and right spellings to start and end. convert walks every element once: it rewrites namespace
 * declarations and graphicData uri attributes through twinOf, and towards Strict it finds the
 * prefix bound to WordprocessingML so useStartAndEnd can recognise its elements. convertText
 * parses a part, converts its document element and serializes it again. relationshipType works on
 * strings alone, swapping the base and the two names that differ beyond it.
 */
#include "dialect.h"

#include "xmlio.h"

#include <cstring>
#include <string_view>
#include <utility>

namespace dialect {

namespace {

    // One name in both dialects; lookups pick a column by the target dialect and return the other.
    struct Twin
    {
        const char *transitional;
        const char *strict;
    };

    // Row 0 must stay WordprocessingML's main namespace: convert looks up the w prefix through
    // namespaces[0].strict.
    constexpr Twin namespaces[] = {
            {"http://schemas.openxmlformats.org/wordprocessingml/2006/main",
             "http://purl.oclc.org/ooxml/wordprocessingml/main"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
             "http://purl.oclc.org/ooxml/officeDocument/relationships"},
            {"http://schemas.openxmlformats.org/drawingml/2006/main",
             "http://purl.oclc.org/ooxml/drawingml/main"},
            {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
             "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing"},
            {"http://schemas.openxmlformats.org/drawingml/2006/picture",
             "http://purl.oclc.org/ooxml/drawingml/picture"},
            {"http://schemas.openxmlformats.org/drawingml/2006/chart",
             "http://purl.oclc.org/ooxml/drawingml/chart"},
            {"http://schemas.openxmlformats.org/drawingml/2006/chartDrawing",
             "http://purl.oclc.org/ooxml/drawingml/chartDrawing"},
            {"http://schemas.openxmlformats.org/drawingml/2006/diagram",
             "http://purl.oclc.org/ooxml/drawingml/diagram"},
            {"http://schemas.openxmlformats.org/drawingml/2006/lockedCanvas",
             "http://purl.oclc.org/ooxml/drawingml/lockedCanvas"},
            {"http://schemas.openxmlformats.org/drawingml/2006/spreadsheetDrawing",
             "http://purl.oclc.org/ooxml/drawingml/spreadsheetDrawing"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/math",
             "http://purl.oclc.org/ooxml/officeDocument/math"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/sharedTypes",
             "http://purl.oclc.org/ooxml/officeDocument/sharedTypes"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/bibliography",
             "http://purl.oclc.org/ooxml/officeDocument/bibliography"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/customXml",
             "http://purl.oclc.org/ooxml/officeDocument/customXml"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties",
             "http://purl.oclc.org/ooxml/officeDocument/extendedProperties"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/custom-properties",
             "http://purl.oclc.org/ooxml/officeDocument/customProperties"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/docPropsVTypes",
             "http://purl.oclc.org/ooxml/officeDocument/docPropsVTypes"},
            {"http://schemas.openxmlformats.org/schemaLibrary/2006/main",
             "http://purl.oclc.org/ooxml/schemaLibrary/main"},
            {"http://schemas.openxmlformats.org/spreadsheetml/2006/main",
             "http://purl.oclc.org/ooxml/spreadsheetml/main"},
            {"http://schemas.openxmlformats.org/presentationml/2006/main",
             "http://purl.oclc.org/ooxml/presentationml/main"},
    };

    // Both bases end in a slash, so relationshipType matches them only as a whole path segment.
    constexpr const char *transitionalRelationships
            = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    constexpr const char *strictRelationships
            = "http://purl.oclc.org/ooxml/officeDocument/relationships/";

    // Relationship type names that differ beyond their base.
    constexpr Twin relationshipNames[] = {
            {"extended-properties", "extendedProperties"},
            {"custom-properties", "customProperties"},
    };

    // Searches the column of the dialect being left, by exact match. A URI already in the target
    // dialect, or in neither, gives nullptr and stays as it is; towards Strict, for example, a
    // Strict URI is not in the transitional column.
    const char *twinOf(const char *uri, Dialect to)
    {
        for (const Twin &twin : namespaces) {
            const char *from = to == Dialect::Strict ? twin.transitional : twin.strict;
            if (std::strcmp(uri, from) == 0)
                return to == Dialect::Strict ? twin.strict : twin.transitional;
        }
        return nullptr;
    }

    // Matches the default declaration and prefixed ones such as xmlns:w, but not an attribute
    // merely starting with xmlns.
    bool isNamespaceDeclaration(const char *name)
    {
        return std::strcmp(name, "xmlns") == 0 || std::strncmp(name, "xmlns:", 6) == 0;
    }

    // Transitional's left/right where Strict only knows start/end. Only elements in
    // WordprocessingML's namespace are touched (wPrefix is its prefix with colon).
    void useStartAndEnd(pugi::xml_node node, const std::string &wPrefix)
    {
        // Elements in a default namespace have no prefix and never match, so nothing is rewritten
        // for them.
        const char *name = node.name();
        if (std::strncmp(name, wPrefix.c_str(), wPrefix.size()) != 0)
            return;
        // With wPrefix "w:" and name "w:jc", local is "jc".
        const char *local = name + wPrefix.size();
        if (std::strcmp(local, "jc") == 0) {
            pugi::xml_attribute val = node.attribute((wPrefix + "val").c_str());
            // A missing w:val reads as empty and stays untouched, as do values other than left and
            // right, such as center.
            if (std::strcmp(val.value(), "left") == 0)
                val.set_value("start");
            else if (std::strcmp(val.value(), "right") == 0)
                val.set_value("end");
            return;
        }
        if (std::strcmp(local, "ind") == 0) {
            for (const auto &[from, to] :
                 {std::pair{"left", "start"}, std::pair{"right", "end"},
                  std::pair{"leftChars", "startChars"}, std::pair{"rightChars", "endChars"}}) {
                pugi::xml_attribute attribute = node.attribute((wPrefix + from).c_str());
                // A side is renamed only when its start/end twin is absent, so an element carrying
                // both keeps both rather than ending up with a duplicate attribute.
                if (attribute && !node.attribute((wPrefix + to).c_str()))
                    attribute.set_name((wPrefix + to).c_str());
            }
            return;
        }
        // left and right elements are renamed only under these four parents, matched by local name
        // alone; elsewhere they stay as they are. local[0] tells left (to start) from right (to
        // end).
        const bool isSide = std::strcmp(local, "left") == 0 || std::strcmp(local, "right") == 0;
        if (isSide
            && xmlio::isOneOf(xmlio::localName(node.parent().name()),
                              {"tblBorders", "tcBorders", "tblCellMar", "tcMar"}))
            node.set_name((wPrefix + (local[0] == 'l' ? "start" : "end")).c_str());
    }

} // namespace

bool isStrictNamespace(const char *uri)
{
    // 27 is the length of the Strict base, so any URI under it counts, whether or not it is in the
    // table.
    return std::strncmp(uri, "http://purl.oclc.org/ooxml/", 27) == 0;
}

// For example, towards Strict the transitional base plus "extended-properties" becomes the Strict
// base plus "extendedProperties", and the transitional base plus "image" becomes the Strict base
// plus "image". A type not under the base being left is returned unchanged.
std::string relationshipType(const std::string &type, Dialect to)
{
    const std::string_view from
            = to == Dialect::Strict ? transitionalRelationships : strictRelationships;
    // compare on a shorter string is simply unequal, so short types fall through to the unchanged
    // return.
    if (type.compare(0, from.size(), from) != 0)
        return type;
    const std::string_view name = std::string_view(type).substr(from.size());
    std::string_view twinName = name;
    for (const Twin &twin : relationshipNames)
        if (name == (to == Dialect::Strict ? twin.transitional : twin.strict))
            twinName = to == Dialect::Strict ? twin.strict : twin.transitional;
    std::string converted = to == Dialect::Strict ? strictRelationships : transitionalRelationships;
    converted += twinName;
    return converted;
}

// URI mapping runs in both directions, but the left/right rewrite runs only towards Strict; start
// and end are never turned back.
void convert(pugi::xml_node root, Dialect to)
{
    std::string wPrefix;
    // The node set is gathered before the loop and includes root itself, so renaming elements
    // during the walk does not change which elements are visited.
    for (pugi::xpath_node found : root.select_nodes("descendant-or-self::*")) {
        pugi::xml_node node = found.node();
        for (pugi::xml_attribute attribute : node.attributes()) {
            const char *name = attribute.name();
            // uri counts only on graphicData elements, found by local name whatever their prefix.
            const bool isUri = isNamespaceDeclaration(name)
                    || (std::strcmp(name, "uri") == 0
                        && std::strcmp(xmlio::localName(node.name()), "graphicData") == 0);
            if (!isUri)
                continue;
            if (const char *twin = twinOf(attribute.value(), to))
                attribute.set_value(twin);
        }
        if (to != Dialect::Strict)
            continue;
        // The element's own declarations were rewritten just above, so a transitional declaration
        // on it already carries the Strict URI here. After root, the lookup is retried element by
        // element until a prefix is found, then kept for the rest of the walk.
        if (node == root || wPrefix.empty()) {
            const char *prefix = xmlio::prefixOf(node, namespaces[0].strict);
            // An empty prefix (WordprocessingML as default namespace) leaves wPrefix empty, and no
            // start/end rewrite happens.
            if (prefix && *prefix)
                wPrefix = std::string(prefix) + ":";
        }
        if (!wPrefix.empty())
            useStartAndEnd(node, wPrefix);
    }
}

std::string convertText(const std::string &xml, Dialect to)
{
    pugi::xml_document doc;
    // Declaration, whitespace-only text, comments and processing instructions are kept so
    // serialize writes them back.
    constexpr unsigned flags = pugi::parse_default | pugi::parse_declaration | pugi::parse_ws_pcdata
            | pugi::parse_comments | pugi::parse_pi;
    // Unparsable text or a document without an element comes back unchanged.
    if (!doc.load_buffer(xml.data(), xml.size(), flags) || !doc.document_element())
        return xml;
    convert(doc.document_element(), to);
    return xmlio::serialize(doc);
}

} // namespace dialect
