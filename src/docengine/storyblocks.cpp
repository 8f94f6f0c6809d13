/*
 * Finds paragraphs and runs in a story's XML. firstParagraph and lastParagraph look only at the
 * root's direct children, entering a block content control's w:sdtContent and giving up at a
 * table. allParagraphs recurses through every element except paragraphs' own contents and text box
 * content. runBefore walks back from the caret to the deepest last run.
 */
#include "storyblocks.h"

#include "xmlio.h"

#include <cstring>

namespace storyblocks {

namespace {

    // Searches depth-first from the last child, so the result is the last run in document order
    // under node. Property elements are never searched, and a run's own children are not entered.
    pugi::xml_node lastRunIn(pugi::xml_node node, const wml::Names &names)
    {
        if (wml::isW(node, names, "r"))
            return node;
        if (wml::isW(node, names, "pPr") || wml::isW(node, names, "rPr"))
            return {};
        for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
            if (pugi::xml_node run = lastRunIn(child, names))
                return run;
        return {};
    }

    bool isTextBoxContent(pugi::xml_node node)
    {
        return std::strcmp(xmlio::localName(node.name()), "txbxContent") == 0;
    }

    void collectParagraphs(pugi::xml_node node, const wml::Names &names,
                           std::vector<pugi::xml_node> &out)
    {
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element || isTextBoxContent(child))
                continue;
            if (wml::isW(child, names, "p")) {
                out.push_back(child);
                continue; // text boxes inside runs are not part of this story's flow
            }
            collectParagraphs(child, names, out);
        }
    }

} // namespace

pugi::xml_node firstParagraph(pugi::xml_node root, const wml::Names &names)
{
    for (pugi::xml_node block : root.children()) {
        if (wml::isW(block, names, "p"))
            return block;
        if (wml::isW(block, names, "sdt"))
            if (pugi::xml_node inner
                = firstParagraph(block.child(names.w("sdtContent").c_str()), names))
                return inner;
        // A table nearer the start than any paragraph means the story does not begin with one: for
        // a body [tbl, p] the result is null.
        if (wml::isW(block, names, "tbl"))
            return {};
    }
    return {};
}

pugi::xml_node lastParagraph(pugi::xml_node root, const wml::Names &names)
{
    // Elements other than p, sdt and tbl, such as a trailing w:sectPr, are passed over: [p,
    // sectPr] yields the p, while [p, tbl, sectPr] yields null.
    for (pugi::xml_node block = root.last_child(); block; block = block.previous_sibling()) {
        if (wml::isW(block, names, "p"))
            return block;
        if (wml::isW(block, names, "sdt"))
            if (pugi::xml_node inner
                = lastParagraph(block.child(names.w("sdtContent").c_str()), names))
                return inner;
        if (wml::isW(block, names, "tbl"))
            return {};
    }
    return {};
}

std::vector<pugi::xml_node> allParagraphs(pugi::xml_node root, const wml::Names &names)
{
    std::vector<pugi::xml_node> paragraphs;
    collectParagraphs(root, names, paragraphs);
    return paragraphs;
}

pugi::xml_node runBefore(const Caret &caret, const wml::Names &names)
{
    // caret.after itself counts, since the caret sits after it; a null after yields null at once.
    for (pugi::xml_node child = caret.after; child; child = child.previous_sibling())
        if (pugi::xml_node run = lastRunIn(child, names))
            return run;
    return {};
}

bool isEmptyParagraph(pugi::xml_node paragraph, const wml::Names &names)
{
    // Only w:pPr and non-element nodes may appear; a paragraph holding even an empty run is not
    // empty.
    for (pugi::xml_node child : paragraph.children())
        if (child.type() == pugi::node_element && !wml::isW(child, names, "pPr"))
            return false;
    return true;
}

} // namespace storyblocks
