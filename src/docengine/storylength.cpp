#include "storylength.h"

#include "storyblocks.h"
#include "xmlio.h"

#include <cstring>

namespace {

long utf16Units(const char *utf8)
{
    long units = 0;
    for (const unsigned char *c = reinterpret_cast<const unsigned char *>(utf8); *c; ++c) {
        if ((*c & 0xC0) == 0x80)
            continue;                // continuation byte
        units += *c >= 0xF0 ? 2 : 1; // four-byte sequences need a surrogate pair
    }
    return units;
}

long countIn(pugi::xml_node node, const wml::Names &names)
{
    long count = 0;
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element)
            continue;
        const char *local = xmlio::localName(child.name());
        if (xmlio::isOneOf(local, {"t", "delText", "instrText", "delInstrText"})) {
            count += utf16Units(child.text().get());
            continue;
        }
        // One character each; a shape's own text is another story, and the choices of
        // alternate content are one object written twice.
        if (xmlio::isOneOf(local,
                           {"tab", "ptab", "br", "cr", "sym", "noBreakHyphen", "softHyphen",
                            "fldChar", "drawing", "pict", "object", "AlternateContent",
                            "footnoteReference", "endnoteReference"})) {
            ++count;
            continue;
        }
        if (xmlio::isOneOf(local, {"pPr", "rPr", "sectPr", "tblPr", "tblGrid", "trPr", "tcPr"}))
            continue;
        if (std::strcmp(local, "fldSimple") == 0) // begin, separator and end around its code
            count += 3 + utf16Units(child.attribute(names.a("instr").c_str()).value());
        count += countIn(child, names);
        if (xmlio::isOneOf(local, {"p", "tr"})) // paragraph mark, end-of-row mark
            ++count;
    }
    return count;
}

} // namespace

long storyLength(pugi::xml_node root, const wml::Names &names)
{
    const long count = countIn(root, names);
    // Without a paragraph at its end (empty, or ending in a table) the story still has its
    // final paragraph mark.
    return storyblocks::lastParagraph(root, names) ? count : count + 1;
}
