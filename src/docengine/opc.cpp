/*
 * Implements the package helpers for part names, relationship targets, relationships parts and the
 * content types part. The path functions work on slash-separated segments: relationship targets
 * are resolved against the source part's folder, and relative targets are built back from one part
 * to another. Relationships keeps a plain list of entries and writes the part as text directly.
 * Each type is held in its transitional spelling and turned into the requested dialect only on
 * output, so lookups such as firstOfType compare a single spelling. ContentTypes keeps the content
 * types part as a pugixml tree and edits Override entries in place, matching part names in any
 * ASCII case against PartName values that carry a leading slash.
 */
#include "opc.h"

#include "xmlio.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace opc {

namespace {

    // Splits at every slash and keeps empty segments. "a//b/" gives "a", "", "b", "", and "" gives
    // one empty segment, because the loop also runs when start equals the size. Callers either
    // skip empty segments or avoid splitting "".
    std::vector<std::string> splitSegments(const std::string &path)
    {
        std::vector<std::string> segments;
        size_t start = 0;
        while (start <= path.size()) {
            const size_t end = std::min(path.find('/', start), path.size());
            segments.push_back(path.substr(start, end - start));
            start = end + 1;
        }
        return segments;
    }

    char asciiLower(char c)
    {
        return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    }

    // Part names and extensions match whatever their case (ASCII), without a lowered copy
    // of every entry that is compared: content types are looked up at every save.
    bool equalIgnoringCase(std::string_view a, std::string_view b)
    {
        // Different lengths can never match, so the per-character loop below never reads past
        // either view.
        if (a.size() != b.size())
            return false;
        for (size_t at = 0; at < a.size(); ++at)
            if (a[at] != b[at] && asciiLower(a[at]) != asciiLower(b[at]))
                return false;
        return true;
    }

    // An attribute value escaped as the XML writer escapes it: control characters as
    // two-digit references, and the characters that would end or break the value.
    void appendAttributeText(std::string &out, std::string_view value)
    {
        // Unescaped stretches are appended in one call each, up to the next character that needs a
        // reference. Bytes of 128 and above count as plain here and pass through unchanged.
        size_t plain = 0; // where the characters not yet appended begin
        for (size_t at = 0; at < value.size(); ++at) {
            const char c = value[at];
            if (c != '&' && c != '<' && c != '"' && uint8_t(c) >= 32)
                continue;
            out.append(value.data() + plain, at - plain);
            plain = at + 1;
            if (c == '&') {
                out += "&amp;";
            } else if (c == '<') {
                out += "&lt;";
            } else if (c == '"') {
                out += "&quot;";
            } else {
                // Only codes 0 to 31 reach this branch, so two decimal digits are enough: a tab
                // (9) becomes "&#09;".
                const char reference[] = {'&', '#', char('0' + c / 10), char('0' + c % 10), ';'};
                out.append(reference, sizeof reference);
            }
        }
        out.append(value.data() + plain, value.size() - plain);
    }

    // "/" + name, as a PartName attribute holds it.
    bool isPartNameOf(const char *attribute, const std::string &partName)
    {
        // The slash is checked first, so an empty attribute fails without its text being compared
        // to the part name.
        return attribute[0] == '/' && equalIgnoringCase(attribute + 1, partName);
    }

} // namespace

bool endsWith(const std::string &text, const std::string &suffix)
{
    // The size check comes first, so the subtraction below cannot wrap for a suffix longer than
    // the text.
    return text.size() >= suffix.size()
            && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool isPlainPartName(const std::string &name)
{
    // Rejects empty and absolute names, backslashes and any "..". It also rejects the content
    // types part itself; relationships parts are turned away by their extension below.
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos
        || name.find("..") != std::string::npos || name == "[Content_Types].xml")
        return false;
    return !endsWith(name, ".rels");
}

std::string relsPartFor(const std::string &partName)
{
    const std::string folder = folderOf(partName);
    // file is everything after the last slash, or the whole name when the part sits at the root.
    const std::string file = partName.substr(folder.empty() ? 0 : folder.size() + 1);
    return (folder.empty() ? "" : folder + "/") + "_rels/" + file + ".rels";
}

std::string folderOf(const std::string &partName)
{
    const auto slash = partName.find_last_of('/');
    return slash == std::string::npos ? std::string() : partName.substr(0, slash);
}

std::string resolveTarget(const std::string &sourcePart, const std::string &target)
{
    // A fragment after '#' names a place inside the target, not a part, so it is cut off before
    // resolving. A target that is only a fragment therefore resolves to the source's folder.
    std::string path = target;
    if (const auto hash = path.find('#'); hash != std::string::npos)
        path.resize(hash);
    std::vector<std::string> resolved;
    // Only a relative target starts from the source folder; an absolute one starts from the
    // package root, and its leading slash becomes an empty segment that is skipped.
    if (path.empty() || path.front() != '/') {
        const std::string folder = folderOf(sourcePart);
        if (!folder.empty())
            resolved = splitSegments(folder);
    }
    for (const auto &segment : splitSegments(path)) {
        if (segment.empty() || segment == ".")
            continue;
        if (segment == "..") {
            // With source "word/document.xml" and target "../customXml/item1.xml", ".." pops
            // "word" and the result is "customXml/item1.xml". One more ".." would find nothing
            // left to pop and return "".
            if (resolved.empty())
                return {};
            resolved.pop_back();
            continue;
        }
        resolved.push_back(segment);
    }
    std::string joined;
    for (const auto &segment : resolved)
        joined += (joined.empty() ? "" : "/") + segment;
    return joined;
}

std::string relativeTarget(const std::string &sourcePart, const std::string &targetPart)
{
    // A root-level source has no folder segments at all; splitting "" would give one empty segment
    // and add a spurious "../".
    const auto from = folderOf(sourcePart).empty() ? std::vector<std::string>{}
                                                   : splitSegments(folderOf(sourcePart));
    const auto to = splitSegments(targetPart);
    size_t common = 0;
    // common stays below the last segment of the target, so its file name is always written. From
    // "word/document.xml" to "customXml/item1.xml" nothing is shared, giving
    // "../customXml/item1.xml". To "word/media/image1.png" the target shares "word", giving
    // "media/image1.png".
    while (common < from.size() && common + 1 < to.size() && from[common] == to[common])
        ++common;
    std::string relative;
    for (size_t i = common; i < from.size(); ++i)
        relative += "../";
    for (size_t i = common; i < to.size(); ++i)
        relative += to[i] + (i + 1 < to.size() ? "/" : "");
    return relative;
}

void Relationships::parse(const std::string &xml)
{
    // The list is cleared before parsing, so damaged XML leaves it empty rather than holding the
    // previous part's entries.
    m_items.clear();
    pugi::xml_document doc;
    if (!doc.load_buffer(xml.data(), xml.size()))
        return; // a damaged relationships part reads as no relationships
    for (pugi::xml_node node : doc.document_element().children()) {
        // Entries are matched by local name, so a prefixed Relationship element is read too; other
        // children are ignored.
        if (std::strcmp(xmlio::localName(node.name()), "Relationship") != 0)
            continue;
        Relationship item;
        item.id = node.attribute("Id").value();
        item.type = dialect::relationshipType(node.attribute("Type").value(),
                                              dialect::Dialect::Transitional);
        item.target = node.attribute("Target").value();
        // Only the exact spelling "External" marks an external target; a missing TargetMode reads
        // as "" and the target is internal.
        item.external = std::strcmp(node.attribute("TargetMode").value(), "External") == 0;
        m_items.push_back(std::move(item));
    }
}

std::string Relationships::serialize(dialect::Dialect to) const
{
    // Written out directly, the same text a tree of it would save as: building that tree at
    // every save cost more than all the rest of writing the part.
    std::string out = xmlio::declaration;
    // This is only a size guess, about 160 bytes per entry, to avoid regrowing while appending.
    out.reserve(out.size() + 120 + m_items.size() * 160);
    out += "<Relationships xmlns=\"";
    out += relationshipsNs;
    out += '"';
    // With no entries the root closes itself.
    if (m_items.empty())
        return out + "/>";
    out += '>';
    // Entries are written in list order, and each type is converted back to the requested dialect
    // here.
    for (const auto &item : m_items) {
        out += "<Relationship Id=\"";
        appendAttributeText(out, item.id);
        out += "\" Type=\"";
        appendAttributeText(out, dialect::relationshipType(item.type, to));
        out += "\" Target=\"";
        appendAttributeText(out, item.target);
        out += item.external ? "\" TargetMode=\"External\"/>" : "\"/>";
    }
    return out + "</Relationships>";
}

const Relationship *Relationships::byId(const std::string &id) const
{
    // This is a linear search that returns the first entry with the id; addWithId and add keep ids
    // unique.
    for (const auto &item : m_items)
        if (item.id == id)
            return &item;
    return nullptr;
}

const Relationship *Relationships::firstOfType(const std::string &typeSuffix) const
{
    // The match is by suffix, so a caller can pass the tail of a type URI. The first entry in list
    // order wins.
    for (const auto &item : m_items)
        if (endsWith(item.type, typeSuffix))
            return &item;
    return nullptr;
}

std::string Relationships::add(const std::string &type, const std::string &target, bool external)
{
    // The search starts at one past the count and steps up until it finds an unused id. With rId1
    // and rId3 present it tries rId3, which is taken, and returns rId4.
    int number = int(m_items.size()) + 1;
    while (byId("rId" + std::to_string(number)))
        ++number;
    const std::string id = "rId" + std::to_string(number);
    m_items.push_back({id, type, target, external});
    return id;
}

void Relationships::addWithId(const std::string &id, const std::string &type,
                              const std::string &target, bool external)
{
    // Any entry already holding the id is dropped first, so the new one replaces it, moved to the
    // end of the list.
    removeId(id);
    m_items.push_back({id, type, target, external});
}

void Relationships::removeId(const std::string &id)
{
    std::erase_if(m_items, [&](const Relationship &item) { return item.id == id; });
}

void ContentTypes::parse(const std::string &xml)
{
    // On failure, or when there is no root element, the tree starts over as an empty unprefixed
    // Types root in the content types namespace. parse_declaration keeps the XML declaration in
    // the tree as a node.
    m_doc.reset();
    if (!m_doc.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_declaration)
        || !m_doc.document_element()) {
        m_doc.reset();
        m_doc.append_child("Types").append_attribute("xmlns") = contentTypesNs;
    }
}

std::string ContentTypes::serialize() const
{
    return xmlio::serialize(m_doc);
}

std::string ContentTypes::typeOf(const std::string &partName) const
{
    // Overrides are checked first because they name one part; only then does the extension's
    // Default apply. The result is "" when neither matches.
    for (pugi::xml_node node : m_doc.document_element().children())
        if (std::strcmp(xmlio::localName(node.name()), "Override") == 0
            && isPartNameOf(node.attribute("PartName").value(), partName))
            return node.attribute("ContentType").value();
    // A name with no dot looks up an empty extension.
    const auto dot = partName.find_last_of('.');
    const std::string_view extension = dot == std::string::npos
            ? std::string_view()
            : std::string_view(partName).substr(dot + 1);
    for (pugi::xml_node node : m_doc.document_element().children())
        if (std::strcmp(xmlio::localName(node.name()), "Default") == 0
            && equalIgnoringCase(node.attribute("Extension").value(), extension))
            return node.attribute("ContentType").value();
    return {};
}

void ContentTypes::setOverride(const std::string &partName, const std::string &contentType)
{
    // Any earlier override for the name is removed first, so the part has one Override, placed at
    // the end.
    removeOverride(partName);
    pugi::xml_node root = m_doc.document_element();
    // When the root's namespace is bound to a prefix, the new element takes the same prefix, so it
    // lands in that namespace.
    const char *prefix = xmlio::prefixOf(root, contentTypesNs);
    pugi::xml_node node
            = root.append_child(xmlio::qualified(prefix ? prefix : "", "Override").c_str());
    node.append_attribute("PartName") = ("/" + partName).c_str();
    node.append_attribute("ContentType") = contentType.c_str();
}

void ContentTypes::removeOverride(const std::string &partName)
{
    pugi::xml_node root = m_doc.document_element();
    for (pugi::xml_node node = root.first_child(); node;) {
        // The next sibling is fetched before the node may be removed, so the walk can go on after
        // a removal. Every matching Override is removed, duplicates included.
        pugi::xml_node next = node.next_sibling();
        if (std::strcmp(xmlio::localName(node.name()), "Override") == 0
            && isPartNameOf(node.attribute("PartName").value(), partName))
            root.remove_child(node);
        node = next;
    }
}

} // namespace opc
