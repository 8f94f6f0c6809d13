// Pasting a story: fresh part names and relationship ids, namespaces and styles merged.
#include "storyclip.h"

#include "automationerror.h"
#include "storyblocks.h"
#include "storynumbering.h"
#include "storypayload.h"
#include "storystyles.h"
#include "wml.h"
#include "wordpackage.h"
#include "xmlio.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string_view>

namespace {

constexpr const char *mcNs = "http://schemas.openxmlformats.org/markup-compatibility/2006";

// Keeps the folder and extension and drops trailing digits, so the package numbers the name
// afresh. Example: word/media/image12.png asks for an unused name from folder word/media, stem
// image and extension png. An empty stem becomes part, and a missing extension becomes bin.
std::string freshNameFor(WordPackage &package, const std::string &sourceName)
{
    const std::string folder = opc::folderOf(sourceName);
    std::string file = sourceName.substr(folder.empty() ? 0 : folder.size() + 1);
    std::string extension;
    if (const auto dot = file.find_last_of('.'); dot != std::string::npos) {
        extension = file.substr(dot + 1);
        file.resize(dot);
    }
    while (!file.empty() && std::isdigit(static_cast<unsigned char>(file.back())))
        file.pop_back();
    return package.unusedPartName(folder, file.empty() ? "part" : file,
                                  extension.empty() ? "bin" : extension);
}

std::map<std::string, std::string> addParts(WordPackage &package, const StoryPayload &payload)
{
    std::map<std::string, std::string> newNames;
    // In the first pass every part with a plain name is added under a fresh name, and the
    // old-to-new map is complete before any relationship is rebuilt.
    for (const auto &part : payload.parts) {
        if (!opc::isPlainPartName(part.name))
            continue;
        const std::string name = freshNameFor(package, part.name);
        newNames[part.name] = name;
        package.addPart(name, part.bytes,
                        part.contentType.empty() ? "application/octet-stream" : part.contentType);
    }

    // Parts that relate to each other (a chart and its workbook) are re-linked by their
    // new names; ids stay as the parts' XML refers to them.
    for (const auto &part : payload.parts) {
        // Parts without relationships, and parts skipped above, get no relationships part.
        if (part.relationshipsXml.empty() || !newNames.count(part.name))
            continue;
        const std::string &newName = newNames.at(part.name);
        opc::Relationships source;
        source.parse(part.relationshipsXml);
        opc::Relationships rebuilt;
        for (const auto &rel : source.all()) {
            if (rel.external) {
                rebuilt.addWithId(rel.id, rel.type, rel.target, true);
                continue;
            }
            // Targets are relative to the old name; resolving them gives the absolute old name
            // used as the map key. Relationships to parts that were not carried are dropped.
            const auto target = newNames.find(opc::resolveTarget(part.name, rel.target));
            if (target != newNames.end())
                rebuilt.addWithId(rel.id, rel.type, opc::relativeTarget(newName, target->second),
                                  false);
        }
        package.addPart(opc::relsPartFor(newName), rebuilt.serialize(package.dialect()),
                        opc::relationshipsContentType);
    }
    return newNames;
}

// References are the attributes under the prefix the root binds to the relationships namespace,
// plus any attribute whose local name is relid. With no prefix bound, the prefix test uses a
// string that no attribute name starts with. Values absent from the map, which are ids whose
// relationship was not carried, are left unchanged.
void rewriteRelationshipIds(pugi::xml_node root, const std::map<std::string, std::string> &ids)
{
    const char *relPrefix = xmlio::prefixOf(root, wml::relNs);
    const std::string wantedPrefix = relPrefix ? std::string(relPrefix) + ":" : "\x01";
    for (pugi::xpath_node found : root.select_nodes("descendant-or-self::*")) {
        for (pugi::xml_attribute attribute : found.node().attributes()) {
            const std::string name = attribute.name();
            const bool isReference = name.rfind(wantedPrefix, 0) == 0
                    || std::strcmp(xmlio::localName(name.c_str()), "relid") == 0;
            if (!isReference)
                continue;
            const auto mapped = ids.find(attribute.value());
            if (mapped != ids.end())
                attribute.set_value(mapped->second.c_str());
        }
    }
}

// Where the value of the attribute id of the tag from at to end starts, or npos.
size_t idValueIn(std::string_view xml, size_t at, size_t end)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    // A match counts only when whitespace precedes it, which rules out names such as r:id or
    // paraId. It must also be followed by optional spaces, an equals sign, more spaces and a
    // quote. Example: in <wp:docPr id="7" the result indexes the 7.
    for (size_t id = xml.find("id", at); id != std::string_view::npos && id < end;
         id = xml.find("id", id + 2)) {
        if (!isSpace(xml[id - 1]))
            continue;
        size_t value = id + 2;
        while (value < end && isSpace(xml[value]))
            ++value;
        if (value >= end || xml[value] != '=')
            continue;
        ++value;
        while (value < end && isSpace(xml[value]))
            ++value;
        if (value < end && (xml[value] == '"' || xml[value] == '\''))
            return value + 1;
    }
    return std::string_view::npos;
}

// The largest number in id="..." of the docPr elements of a part's text, without a DOM.
unsigned long largestDrawingIdIn(std::string_view xml)
{
    unsigned long largest = 0;
    for (size_t at = xml.find("docPr"); at != std::string_view::npos;
         at = xml.find("docPr", at + 5)) {
        // docPr must follow ':' or '<', so a longer name ending in it does not match. A closing
        // tag has no id and idValueIn skips it. The tag ends at the next '>', or at the end of the
        // text.
        if (at == 0 || (xml[at - 1] != ':' && xml[at - 1] != '<'))
            continue;
        const size_t value = idValueIn(xml, at + 5, std::min(xml.find('>', at), xml.size()));
        if (value == std::string_view::npos)
            continue;
        // The text need not end in a NUL: the number is read from a copy.
        const std::string number(xml.substr(value, 24));
        // strtoul stops at the closing quote; a value that is not a number counts as 0.
        largest = std::max(largest, std::strtoul(number.c_str(), nullptr, 10));
    }
    return largest;
}

// Drawing ids are unique across the whole document, so every story that can hold a
// drawing counts, not only the one pasted into.
unsigned long largestDrawingId(WordPackage &package, const Story &story)
{
    // The set drops a story part that is also the main part or one of the related parts; partById
    // may give an empty name, which is skipped below.
    std::set<std::string> parts{package.mainPart(), story.partName};
    for (const auto &rel : package.relationships(package.mainPart()).all())
        for (const char *type : {reltype::header, reltype::footer, reltype::footnotes,
                                 reltype::endnotes, reltype::comments})
            if (opc::endsWith(rel.type, type))
                parts.insert(package.partById(package.mainPart(), rel.id));
    unsigned long largest = 0;
    for (const auto &part : parts) {
        if (part.empty())
            continue;
        // A parsed part is searched in its DOM, a part never parsed in its raw text.
        if (const pugi::xml_document *parsed = package.parsedXml(part)) {
            for (pugi::xpath_node found :
                 parsed->select_nodes("descendant::*[local-name()='docPr']"))
                largest = std::max<unsigned long>(largest, found.node().attribute("id").as_uint());
            // A skeleton's placeholders hold the rest of the part's drawings.
            for (const std::string_view hidden : package.unparsedText(part))
                largest = std::max(largest, largestDrawingIdIn(hidden));
        } else {
            largest = std::max(largest, largestDrawingIdIn(package.readPart(part)));
        }
    }
    return largest;
}

// Drawing ids must be unique in a document; paragraph ids are optional and would clash.
void renumberIds(pugi::xml_node pasted, unsigned long nextDrawingId)
{
    // Each docPr with an id gets the next number after the document's largest: with a largest of
    // 12, the pasted drawings get 13, 14 and so on. Only prefixed paraId and textId attributes are
    // removed.
    for (pugi::xpath_node found : pasted.select_nodes("descendant-or-self::*")) {
        pugi::xml_node node = found.node();
        if (std::strcmp(xmlio::localName(node.name()), "docPr") == 0 && node.attribute("id"))
            node.attribute("id").set_value(static_cast<unsigned long long>(++nextDrawingId));
        for (pugi::xml_attribute attribute = node.first_attribute(); attribute;) {
            // The next attribute is taken before the removal, since a removed attribute can no
            // longer be advanced from.
            pugi::xml_attribute next = attribute.next_attribute();
            const char *local = xmlio::localName(attribute.name());
            if (std::strchr(attribute.name(), ':')
                && (std::strcmp(local, "paraId") == 0 || std::strcmp(local, "textId") == 0))
                node.remove_attribute(attribute);
            attribute = next;
        }
    }
}

std::vector<std::string> tokens(const std::string &text)
{
    // Splits on single spaces and drops empty pieces, so "a  b" gives a and b.
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find(' ', start), text.size());
        if (end > start)
            out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

// Declares on the target root what the pasted markup needs; a prefix the target binds
// to another namespace is declared on the pasted blocks instead.
std::vector<std::pair<std::string, std::string>> mergeNamespaces(pugi::xml_node source,
                                                                 pugi::xml_node target)
{
    // Returns the declarations whose prefix the target binds to another URI; insertBlocks puts
    // them on each pasted top-level block.
    std::vector<std::pair<std::string, std::string>> conflicts;
    for (pugi::xml_attribute attribute : source.attributes()) {
        const std::string name = attribute.name();
        if (name.rfind("xmlns", 0) != 0)
            continue;
        pugi::xml_attribute existing = target.attribute(name.c_str());
        if (!existing)
            target.append_attribute(name.c_str()) = attribute.value();
        else if (std::strcmp(existing.value(), attribute.value()) != 0)
            conflicts.emplace_back(name, attribute.value());
    }
    // Ignorable prefixes are merged only when both roots bind the markup compatibility namespace
    // to a non-empty prefix. A source prefix is added when the target does not list it yet but
    // declares it, which the merge above may just have done.
    const char *sourceMc = xmlio::prefixOf(source, mcNs);
    const char *targetMc = xmlio::prefixOf(target, mcNs);
    if (!sourceMc || !targetMc || !*sourceMc || !*targetMc)
        return conflicts;
    const std::string ignorableName = std::string(targetMc) + ":Ignorable";
    std::vector<std::string> ignorable = tokens(target.attribute(ignorableName.c_str()).value());
    for (const auto &prefix :
         tokens(source.attribute((std::string(sourceMc) + ":Ignorable").c_str()).value()))
        if (std::find(ignorable.begin(), ignorable.end(), prefix) == ignorable.end()
            && target.attribute(("xmlns:" + prefix).c_str()))
            ignorable.push_back(prefix);
    std::string joined;
    for (const auto &prefix : ignorable)
        joined += (joined.empty() ? "" : " ") + prefix;
    // The attribute is created if needed and set to the whole list.
    if (!joined.empty()) {
        if (!target.attribute(ignorableName.c_str()))
            target.append_attribute(ignorableName.c_str());
        target.attribute(ignorableName.c_str()).set_value(joined.c_str());
    }
    return conflicts;
}

Caret insertBlocks(const Story &story, const Caret &caret, pugi::xml_node pastedRoot,
                   const std::vector<std::pair<std::string, std::string>> &conflicts)
{
    const wml::Names names(xmlio::rootElementOf(story.root));
    std::vector<pugi::xml_node> blocks;
    for (pugi::xml_node child : pastedRoot.children())
        if (child.type() == pugi::node_element && !wml::isW(child, names, "sectPr"))
            blocks.push_back(child);
    // With no blocks nothing changes, not even an empty caret paragraph.
    if (blocks.empty())
        return caret;

    // An empty caret paragraph is replaced: each copy is inserted before it, in order, and it is
    // removed at the end. Otherwise each copy follows the previous one, starting after the caret's
    // paragraph, so the copied order is kept either way.
    const bool replaceCaretParagraph = storyblocks::isEmptyParagraph(caret.paragraph, names);
    pugi::xml_node anchor = caret.paragraph;
    pugi::xml_node last;
    for (pugi::xml_node block : blocks) {
        last = replaceCaretParagraph ? anchor.parent().insert_copy_before(block, caret.paragraph)
                                     : anchor.parent().insert_copy_after(block, anchor);
        for (const auto &[name, uri] : conflicts)
            last.append_attribute(name.c_str()) = uri.c_str();
        if (!replaceCaretParagraph)
            anchor = last;
    }
    if (replaceCaretParagraph)
        caret.paragraph.parent().remove_child(caret.paragraph);
    // The caret goes after the last paragraph's last child; a paragraph with no children gives its
    // start.
    if (wml::isW(last, names, "p"))
        return {last, last.last_child()};
    return {last, {}}; // a trailing table: the next typing needs a paragraph after it
}

} // namespace

Caret pasteStory(WordPackage &package, const Story &story, const Caret &caret, Clipboard &clipboard)
{
    // Only the engine's own payload is read here; without it the call throws ClipboardEmpty.
    const std::optional<std::string> bytes = clipboard.data(ClipboardMime::Story);
    if (!bytes)
        throw AutomationError(AutomationErrors::ClipboardEmpty,
                              "This method or property is not available because the clipboard is "
                              "empty or not valid.");
    const StoryPayload payload = StoryPayload::decode(*bytes);

    pugi::xml_document pasted;
    // parse_ws_pcdata keeps whitespace-only text. XML that cannot be parsed, has no root or is not
    // well formed throws.
    if (!pasted.load_buffer(payload.storyXml.data(), payload.storyXml.size(),
                            pugi::parse_default | pugi::parse_ws_pcdata)
        || !pasted.document_element() || !xmlio::wellFormednessFault(pasted).empty())
        throw AutomationError(AutomationErrors::ClipboardEmpty,
                              "The clipboard holds damaged header or footer data; copy it again.");
    pugi::xml_node pastedRoot = pasted.document_element();

    // Parts go in first, since the relationships below point to their new names.
    const std::map<std::string, std::string> newNames = addParts(package, payload);
    opc::Relationships &rels = package.relationships(story.partName);
    std::map<std::string, std::string> newIds;
    // Each relationship gets a new id from the story part's relationships. Internal ones are added
    // only when their part was added, and they point relative to the story part. Ids left out of
    // newIds keep their copied value in the markup.
    for (const auto &rel : payload.rels) {
        if (rel.external) {
            newIds[rel.id] = rels.add(rel.type, rel.target, true);
            continue;
        }
        const auto part = newNames.find(rel.target);
        if (part != newNames.end())
            newIds[rel.id] = rels.add(rel.type, opc::relativeTarget(story.partName, part->second));
    }
    if (!newIds.empty())
        package.markRelationshipsChanged(story.partName);

    rewriteRelationshipIds(pastedRoot, newIds);
    // Drawing ids are counted before the blocks are inserted, so only the document's existing
    // drawings set the start.
    renumberIds(pastedRoot, largestDrawingId(package, story));
    // Styles and lists are matched and renumbered before the blocks are copied in.
    const StyleMerge styles = mergeStyles(package, payload.stylesXml);
    // Numbering needs the style map, since its definitions name styles; the added styles then get
    // the new numIds.
    const IdMap numIds = carryNumbering(package, payload.numberingXml, styles.ids);
    for (pugi::xml_node style : styles.added)
        rewriteValues(style, {"numId"}, numIds);
    rewriteValues(pastedRoot, styleReferences, styles.ids);
    rewriteValues(pastedRoot, {"numId"}, numIds);
    // Namespaces are merged into the story's document element, and the part is marked changed
    // before the blocks go in.
    const auto conflicts = mergeNamespaces(pastedRoot, xmlio::rootElementOf(story.root));
    package.markChanged(story.partName);
    return insertBlocks(story, caret, pastedRoot, conflicts);
}
