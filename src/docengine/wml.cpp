/*
 * Resolves WordprocessingML element and attribute names against the prefixes declared on a part's
 * root, and inserts run, paragraph and section properties at their schema positions. Names reads
 * the root's declarations once, declaring the main namespace for attributes when needed and the
 * relationships namespace when r() first asks. Every other function takes a Names to build
 * qualified names. setProperty ranks a property by its index in its container's order list;
 * ensureProperty and ensureProperties reuse an existing child before creating one.
 */
#include "wml.h"

#include "xmlio.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace wml {

namespace {

    const std::vector<std::string> &orderFor(const std::string &container)
    {
        // Run properties in schema order; a child's rank is its index here, from rStyle at 0 to
        // oMath at 38.
        static const std::vector<std::string> rPr = {"rStyle",
                                                     "rFonts",
                                                     "b",
                                                     "bCs",
                                                     "i",
                                                     "iCs",
                                                     "caps",
                                                     "smallCaps",
                                                     "strike",
                                                     "dstrike",
                                                     "outline",
                                                     "shadow",
                                                     "emboss",
                                                     "imprint",
                                                     "noProof",
                                                     "snapToGrid",
                                                     "vanish",
                                                     "webHidden",
                                                     "color",
                                                     "spacing",
                                                     "w",
                                                     "kern",
                                                     "position",
                                                     "sz",
                                                     "szCs",
                                                     "highlight",
                                                     "u",
                                                     "effect",
                                                     "bdr",
                                                     "shd",
                                                     "fitText",
                                                     "vertAlign",
                                                     "rtl",
                                                     "cs",
                                                     "em",
                                                     "lang",
                                                     "eastAsianLayout",
                                                     "specVanish",
                                                     "oMath"};
        // Paragraph properties in schema order, with rPr, sectPr and pPrChange last.
        static const std::vector<std::string> pPr = {"pStyle",
                                                     "keepNext",
                                                     "keepLines",
                                                     "pageBreakBefore",
                                                     "framePr",
                                                     "widowControl",
                                                     "numPr",
                                                     "suppressLineNumbers",
                                                     "pBdr",
                                                     "shd",
                                                     "tabs",
                                                     "suppressAutoHyphens",
                                                     "kinsoku",
                                                     "wordWrap",
                                                     "overflowPunct",
                                                     "topLinePunct",
                                                     "autoSpaceDE",
                                                     "autoSpaceDN",
                                                     "bidi",
                                                     "adjustRightInd",
                                                     "snapToGrid",
                                                     "spacing",
                                                     "ind",
                                                     "contextualSpacing",
                                                     "mirrorIndents",
                                                     "suppressOverlap",
                                                     "jc",
                                                     "textDirection",
                                                     "textAlignment",
                                                     "textboxTightWrap",
                                                     "outlineLvl",
                                                     "divId",
                                                     "cnfStyle",
                                                     "rPr",
                                                     "sectPr",
                                                     "pPrChange"};
        // Section properties in schema order, header and footer references first.
        static const std::vector<std::string> sectPr = {"headerReference",
                                                        "footerReference",
                                                        "footnotePr",
                                                        "endnotePr",
                                                        "type",
                                                        "pgSz",
                                                        "pgMar",
                                                        "paperSrc",
                                                        "pgBorders",
                                                        "lnNumType",
                                                        "pgNumType",
                                                        "cols",
                                                        "formProt",
                                                        "vAlign",
                                                        "noEndnote",
                                                        "titlePg",
                                                        "textDirection",
                                                        "bidi",
                                                        "rtlGutter",
                                                        "docGrid",
                                                        "printerSettings",
                                                        "sectPrChange"};
        // Any other container name gets this empty order, so rankOf gives 0 to every name and
        // setProperty appends new properties at the end.
        static const std::vector<std::string> none;
        if (container == "rPr")
            return rPr;
        if (container == "pPr")
            return pPr;
        if (container == "sectPr")
            return sectPr;
        return none;
    }

    long rankOf(const std::vector<std::string> &order, const char *local)
    {
        const auto it = std::find(order.begin(), order.end(), local);
        // A name missing from the order ranks as the order's size, after every known name: in rPr
        // an unknown child ranks 39.
        return it == order.end() ? long(order.size()) : long(it - order.begin());
    }

} // namespace

Names::Names(pugi::xml_node root)
    : m_root(root)
{
    bool defaultNamespace = false;
    // Only root declarations whose value is the main namespace count: xmlns gives the default
    // binding, and the first xmlns:X gives the attribute prefix.
    for (const pugi::xml_attribute &attribute : root.attributes()) {
        if (std::strcmp(attribute.value(), ns) != 0)
            continue;
        if (std::strcmp(attribute.name(), "xmlns") == 0)
            defaultNamespace = true;
        else if (std::strncmp(attribute.name(), "xmlns:", 6) == 0 && m_attributePrefix.empty())
            m_attributePrefix = attribute.name() + 6;
    }
    // With no prefixed declaration, this picks the first of w, w1, w2... not already declared on
    // the root with any URI and declares it for the main namespace: if xmlns:w is bound elsewhere,
    // the prefix becomes w1.
    if (m_attributePrefix.empty()) {
        m_attributePrefix = "w";
        for (int n = 1; root.attribute(("xmlns:" + m_attributePrefix).c_str()); ++n)
            m_attributePrefix = "w" + std::to_string(n);
        root.append_attribute(("xmlns:" + m_attributePrefix).c_str()) = ns;
    }
    // Elements follow the root: unprefixed when it uses the default namespace.
    const bool rootUnprefixed = std::strchr(root.name(), ':') == nullptr;
    // Elements go unprefixed only when the namespace is the default and the root has no prefix.
    // For a root "document" with only xmlns bound, m_w is empty, so w("body") is "body" while
    // a("val") is "w:val".
    m_w = defaultNamespace && rootUnprefixed ? std::string() : m_attributePrefix;
}

std::string Names::r(const char *local)
{
    // A non-empty prefix that xmlio::prefixOf reports for the relationships namespace is reused.
    const char *prefix = xmlio::prefixOf(m_root, relNs);
    if (prefix && *prefix)
        return std::string(prefix) + ":" + local;
    // Otherwise the first free one of r, r1, r2... is declared on the root, changing the document.
    std::string candidate = "r";
    for (int n = 1; m_root.attribute(("xmlns:" + candidate).c_str()); ++n)
        candidate = "r" + std::to_string(n);
    m_root.append_attribute(("xmlns:" + candidate).c_str()) = relNs;
    return candidate + ":" + local;
}

bool isW(const pugi::xml_node &node, const Names &names, const char *local)
{
    // Compares the full qualified name, so a node that uses another prefix for the same namespace
    // does not match; non-elements never match.
    return node.type() == pugi::node_element && names.w(local) == node.name();
}

bool isOn(const pugi::xml_node &toggle, const Names &names)
{
    if (!toggle)
        return false;
    // Read through the attribute prefix, so an unprefixed val counts as absent and the toggle as
    // on.
    const pugi::xml_attribute val = toggle.attribute(names.a("val").c_str());
    if (!val)
        return true;
    const std::string v = val.value();
    // Any other value, including "0", "false", "off" and the empty string, is off.
    return v == "1" || v == "true" || v == "on";
}

pugi::xml_node setProperty(pugi::xml_node properties, const Names &names, const char *local)
{
    const std::string qualified = names.w(local);
    // Only the first matching child is replaced, by a new empty element at the same position; its
    // attributes and children are dropped.
    if (pugi::xml_node existing = properties.child(qualified.c_str())) {
        pugi::xml_node fresh = properties.insert_child_before(qualified.c_str(), existing);
        properties.remove_child(existing);
        return fresh;
    }
    // Otherwise the new child goes before the first element child that ranks after local, skipping
    // text and comments. In an rPr holding b (rank 2) and sz (rank 23), setting i (rank 4) inserts
    // before sz.
    const auto &order = orderFor(xmlio::localName(properties.name()));
    const long rank = rankOf(order, local);
    for (pugi::xml_node child : properties.children()) {
        if (child.type() != pugi::node_element)
            continue;
        if (rankOf(order, xmlio::localName(child.name())) > rank)
            return properties.insert_child_before(qualified.c_str(), child);
    }
    // Nothing ranks after it, or the container has no order, so it goes at the end.
    return properties.append_child(qualified.c_str());
}

pugi::xml_node ensureProperty(pugi::xml_node properties, const Names &names, const char *local)
{
    // Unlike setProperty, this keeps an existing child with its attributes and children.
    if (pugi::xml_node existing = properties.child(names.w(local).c_str()))
        return existing;
    return setProperty(properties, names, local);
}

pugi::xml_node ensureProperties(pugi::xml_node owner, const Names &names, const char *local)
{
    const std::string qualified = names.w(local);
    if (pugi::xml_node existing = owner.child(qualified.c_str()))
        return existing;
    // Prepended: a run's rPr and a paragraph's pPr come first among their children.
    return owner.prepend_child(qualified.c_str());
}

} // namespace wml
