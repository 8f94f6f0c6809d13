// Copying a story: its blocks, the styles they use and every part they reach.
#include "storyclip.h"

#include "automationerror.h"
#include "storyblocks.h"
#include "storydocument.h"
#include "storynumbering.h"
#include "storypayload.h"
#include "wml.h"
#include "wordpackage.h"
#include "xmlio.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

namespace {
// Matches by value, not by attribute name: any attribute anywhere in the story, root included,
// whose value equals one of the part's relationship ids counts as a reference, whatever its
// namespace.
std::set<std::string> referencedIds(pugi::xml_node root, const opc::Relationships &rels)
{
    std::set<std::string> known;
    for (const auto &rel : rels.all())
        known.insert(rel.id);
    std::set<std::string> used;
    for (pugi::xpath_node found : root.select_nodes("descendant-or-self::*"))
        for (pugi::xml_attribute attribute : found.node().attributes())
            if (known.count(attribute.value()))
                used.insert(attribute.value());
    return used;
}

// Adds a part and, recursively, every part its internal relationships reach. Empty names, which
// come from dangling ids, are skipped, and so is the main part. The check against parts already
// collected runs before the recursion, so it stops cycles such as two parts relating to each
// other.
void includePart(WordPackage &package, const std::string &partName, StoryPayload &payload)
{
    if (partName.empty() || partName == package.mainPart())
        return;
    for (const auto &part : payload.parts)
        if (part.name == partName)
            return;
    StoryPayload::Part part{
            partName, package.contentTypeOf(partName), package.readPart(partName), {}};
    // The clipboard carries transitional names, whatever the dialect of either package.
    if (package.dialect() == dialect::Dialect::Strict)
        part.bytes = dialect::convertText(part.bytes, dialect::Dialect::Transitional);
    const std::string relsPart = opc::relsPartFor(partName);
    if (package.hasPart(relsPart))
        part.relationshipsXml = package.readPart(relsPart);
    payload.parts.push_back(part);
    for (const auto &rel : package.relationships(partName).all())
        if (!rel.external)
            includePart(package, package.partById(partName, rel.id), payload);
}

// Follows basedOn, link and next. The wanted check stops loops, and ids the styles part does not
// define are dropped. Example: Heading1, based on Normal and linked to Heading1Char, adds all
// three.
void collectStyleClosure(const std::map<std::string, pugi::xml_node> &styles,
                         const wml::Names &names, const std::string &id,
                         std::set<std::string> &wanted)
{
    if (id.empty() || wanted.count(id) || !styles.count(id))
        return;
    wanted.insert(id);
    const pugi::xml_node style = styles.at(id);
    for (const char *link : {"basedOn", "link", "next"})
        collectStyleClosure(
                styles, names,
                style.child(names.w(link).c_str()).attribute(names.a("val").c_str()).value(),
                wanted);
}

// Returns an empty string when the main part has no styles relationship or the story refers to no
// defined style. The styles part is read with its own prefixes, the story's references with the
// story's prefixes.
std::string usedStylesXml(WordPackage &package, const Story &story, const wml::Names &storyNames)
{
    const std::string stylesPart = package.partByType(package.mainPart(), reltype::styles);
    if (stylesPart.empty())
        return {};
    pugi::xml_node stylesRoot = package.xml(stylesPart).document_element();
    const wml::Names names(stylesRoot);
    std::map<std::string, pugi::xml_node> styles;
    const std::string styleName = names.w("style"); // the iterator keeps the pointer
    for (pugi::xml_node style : stylesRoot.children(styleName.c_str()))
        styles[style.attribute(names.a("styleId").c_str()).value()] = style;

    std::set<std::string> wanted;
    for (const char *reference : {"pStyle", "rStyle", "tblStyle"})
        for (pugi::xpath_node found :
             story.root.select_nodes(("descendant::" + storyNames.w(reference)).c_str()))
            collectStyleClosure(styles, names,
                                found.node().attribute(storyNames.a("val").c_str()).value(),
                                wanted);
    if (wanted.empty())
        return {};

    pugi::xml_document out;
    // Only namespace declarations are copied onto the new root, and only w:style elements follow,
    // in the sorted order of their ids.
    pugi::xml_node root = out.append_child(stylesRoot.name());
    for (pugi::xml_attribute attribute : stylesRoot.attributes())
        if (std::strncmp(attribute.name(), "xmlns", 5) == 0)
            root.append_attribute(attribute.name()) = attribute.value();
    for (const auto &id : wanted)
        root.append_copy(styles.at(id));
    return xmlio::serialize(out);
}

// One CRLF ends each paragraph, table paragraphs included; only w:t text and w:tab contribute
// characters.
std::string plainTextOf(pugi::xml_node root, const wml::Names &names)
{
    std::string text;
    for (pugi::xml_node paragraph : storyblocks::allParagraphs(root, names)) {
        for (pugi::xpath_node found : paragraph.select_nodes("descendant::*")) {
            pugi::xml_node node = found.node();
            if (wml::isW(node, names, "t"))
                text += node.text().get();
            else if (wml::isW(node, names, "tab"))
                text += '\t';
        }
        text += "\r\n";
    }
    return text;
}

} // namespace

// The wrapper takes the name and every attribute of the story's document element, so the copied
// blocks keep their namespace declarations. For the main story the wrapper is named like the
// document element but holds the body's children directly.
StoryPayload storyPayload(WordPackage &package, const Story &story)
{
    pugi::xml_node sourceRoot = xmlio::rootElementOf(story.root);
    const wml::Names names(sourceRoot);
    StoryPayload payload;

    pugi::xml_document wrapper;
    pugi::xml_node root = wrapper.append_child(sourceRoot.name());
    for (pugi::xml_attribute attribute : sourceRoot.attributes())
        root.append_attribute(attribute.name()) = attribute.value();
    for (pugi::xml_node child : story.root.children())
        if (!wml::isW(child, names, "sectPr"))
            root.append_copy(child);
    payload.storyXml = xmlio::serialize(wrapper);
    payload.stylesXml = usedStylesXml(package, story, names);
    // The numbering also takes the lists the copied styles use, so it must come after the styles.
    payload.numberingXml = usedNumberingXml(package, story.root, payload.stylesXml);

    const opc::Relationships &rels = package.relationships(story.partName);
    for (const auto &id : referencedIds(story.root, rels)) {
        const opc::Relationship *rel = rels.byId(id);
        // External relationships travel with their id, type and target.
        if (rel->external) {
            payload.rels.push_back({rel->id, rel->type, rel->target, true});
            continue;
        }
        const std::string part = package.partById(story.partName, id);
        if (part.empty())
            continue; // a dangling reference has nothing to carry
        includePart(package, part, payload);
        // The target recorded is the absolute part name, which the paste side looks up among the
        // parts it added.
        payload.rels.push_back({rel->id, rel->type, part, false});
    }

    return payload;
}

void copyStory(WordPackage &package, const Story &story, Clipboard &clipboard)
{
    const StoryPayload payload = storyPayload(package, story);
    const wml::Names names(xmlio::rootElementOf(story.root));
    clipboard.setData({{ClipboardMime::Story, payload.encode()},
                       {ClipboardMime::DocxPackage, storydocument::packageOf(payload)},
                       {ClipboardMime::PlainText, plainTextOf(story.root, names)}});
}
