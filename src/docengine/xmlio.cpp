#include "xmlio.h"

#include "automationerror.h"
#include "lanes.h"

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string_view>

namespace xmlio {

namespace {

    constexpr unsigned parseFlags = pugi::parse_default | pugi::parse_declaration
            | pugi::parse_ws_pcdata | pugi::parse_comments | pugi::parse_pi;

    struct StringWriter : pugi::xml_writer
    {
        std::string out;
        void write(const void *data, size_t size) override
        {
            out.append(static_cast<const char *>(data), size);
        }
    };

} // namespace

namespace {

    void checkParsed(pugi::xml_document &doc, const pugi::xml_parse_result &result,
                     const std::string &fileName, const std::string &partName)
    {
        if (!result || !doc.document_element())
            throw AutomationError(AutomationErrors::NotADocument,
                                  fileName + " is damaged: " + partName
                                          + " is not well-formed XML (" + result.description()
                                          + " at offset " + std::to_string(result.offset) + ").");
        if (const std::string fault = wellFormednessFault(doc); !fault.empty())
            throw AutomationError(AutomationErrors::NotADocument,
                                  fileName + " is damaged: " + partName
                                          + " is not well-formed XML (" + fault + ").");
        // We always write UTF-8; a declaration saying otherwise would mislead readers.
        pugi::xml_node first = doc.first_child();
        if (first.type() == pugi::node_declaration && first.attribute("encoding"))
            first.attribute("encoding").set_value("UTF-8");
    }

} // namespace

void parse(pugi::xml_document &doc, const std::string &xml, const std::string &fileName,
           const std::string &partName)
{
    checkParsed(doc, doc.load_buffer(xml.data(), xml.size(), parseFlags), fileName, partName);
}

void parseInPlace(pugi::xml_document &doc, char *xml, size_t size, const std::string &fileName,
                  const std::string &partName)
{
    checkParsed(doc, doc.load_buffer_inplace(xml, size, parseFlags), fileName, partName);
}

bool appendFragment(pugi::xml_node parent, const char *xml, size_t size)
{
    return bool(parent.append_buffer(xml, size, parseFlags, pugi::encoding_utf8));
}

namespace {

    // Checks each element's attributes; the library's own traversal keeps the walk cheap
    // (a tree of a large body has millions of nodes).
    class RepeatedAttributeFinder : public pugi::xml_tree_walker
    {
    public:
        std::string fault;

        bool for_each(pugi::xml_node &node) override { return check(node); }
        bool check(const pugi::xml_node &node)
        {
            const pugi::xml_attribute first = node.first_attribute();
            // Most elements carry one attribute or none: nothing to compare.
            if (!first || !first.next_attribute())
                return true;
            for (pugi::xml_attribute attribute = first; attribute;
                 attribute = attribute.next_attribute()) {
                for (pugi::xml_attribute later = attribute.next_attribute(); later;
                     later = later.next_attribute()) {
                    if (std::strcmp(attribute.name(), later.name()) == 0) {
                        fault = std::string("attribute ") + attribute.name() + " given twice on "
                                + node.name();
                        return false;
                    }
                }
            }
            return true;
        }
    };

} // namespace

std::string wellFormednessFault(const pugi::xml_node &root)
{
    RepeatedAttributeFinder finder;
    // The walk covers what lies below root; root itself is checked first.
    if (finder.check(root))
        pugi::xml_node(root).traverse(finder);
    return finder.fault;
}

unsigned long long estimatedParseCost(const char *xml, size_t size)
{
    // Each node and attribute is a record of several pointers, allocated in pages.
    constexpr unsigned long long perNode = 96;
    constexpr unsigned long long perAttribute = 48;
    // Counted sixteen bytes at a time: this runs over every part before it is parsed, and
    // a byte-by-byte loop cost more than the parse itself. Each lane of a comparison is 0
    // or -1, so subtracting counts; a lane holds at most 255 before it is summed up.
    using lanes::Lanes;
    const Lanes open = lanes::all('<');
    const Lanes equals = lanes::all('=');
    unsigned long long nodes = 0;
    unsigned long long attributes = 0;
    size_t at = 0;
    while (size - at >= lanes::count) {
        Lanes nodeLanes = {};
        Lanes attributeLanes = {};
        for (int round = 0; round < 255 && size - at >= lanes::count; ++round, at += lanes::count) {
            const Lanes chunk = lanes::load(xml + at);
            nodeLanes -= lanes::equal(chunk, open);
            attributeLanes -= lanes::equal(chunk, equals);
        }
        for (size_t lane = 0; lane < lanes::count; ++lane) {
            nodes += nodeLanes[lane];
            attributes += attributeLanes[lane];
        }
    }
    for (; at < size; ++at) {
        nodes += xml[at] == '<';
        attributes += xml[at] == '=';
    }
    return size + perNode * nodes + perAttribute * attributes;
}

std::string spaceAfterDeclaration(const char *xml, size_t size)
{
    // Only a declaration's own end counts; the parser keeps none of the space after it.
    constexpr size_t longestDeclaration = 256;
    constexpr size_t longestSpace = 16;
    const std::string_view text(xml, std::min(size, longestDeclaration + longestSpace));
    if (text.substr(0, 6) != "<?xml ")
        return {};
    const size_t end = text.find("?>");
    if (end == std::string_view::npos || end > longestDeclaration)
        return {};
    const size_t from = end + 2;
    const size_t to = text.find_first_not_of(" \t\r\n", from);
    if (to == std::string_view::npos || to - from > longestSpace)
        return {};
    return std::string(text.substr(from, to - from));
}

std::string serialize(const pugi::xml_document &doc, size_t sizeHint,
                      const std::string &afterDeclaration)
{
    StringWriter writer;
    // An edit adds a little; growing the string from empty would copy it many times.
    writer.out.reserve(sizeHint + sizeHint / 8 + 256);
    const bool hasDeclaration = doc.first_child().type() == pugi::node_declaration;
    if (!hasDeclaration)
        writer.out = declaration;
    if (!hasDeclaration || afterDeclaration.empty()) {
        doc.save(writer, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
        return writer.out;
    }
    for (pugi::xml_node child : doc.children()) {
        child.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
        if (child == doc.first_child())
            writer.out += afterDeclaration;
    }
    return writer.out;
}

std::string serialize(const pugi::xml_node &node)
{
    StringWriter writer;
    node.print(writer, "", pugi::format_raw, pugi::encoding_utf8);
    return writer.out;
}

pugi::xml_node rootElementOf(const pugi::xml_node &node)
{
    for (pugi::xml_node child : node.root().children())
        if (child.type() == pugi::node_element)
            return child;
    return {};
}

const char *prefixOf(const pugi::xml_node &root, const char *namespaceUri)
{
    for (const pugi::xml_attribute &attribute : root.attributes()) {
        const char *name = attribute.name();
        if (std::strcmp(attribute.value(), namespaceUri) != 0)
            continue;
        if (std::strcmp(name, "xmlns") == 0)
            return "";
        if (std::strncmp(name, "xmlns:", 6) == 0)
            return name + 6;
    }
    return nullptr;
}

std::string qualified(const std::string &prefix, const char *local)
{
    return prefix.empty() ? std::string(local) : prefix + ":" + local;
}

const char *localName(const char *qualifiedName)
{
    const char *colon = std::strchr(qualifiedName, ':');
    return colon ? colon + 1 : qualifiedName;
}

bool isOneOf(const char *local, std::initializer_list<const char *> names)
{
    for (const char *name : names)
        if (std::strcmp(local, name) == 0)
            return true;
    return false;
}

} // namespace xmlio
