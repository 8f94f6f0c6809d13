/*
 * Carries list definitions from a copied story into another package. On the copy side,
 * usedNumberingXml collects the numIds that the story and its copied styles use. It writes each
 * matching w:num, after the w:abstractNum definitions those nums point to, into a fresh numbering
 * root. On the paste side, carryNumbering inserts those definitions into the target's numbering
 * part under new abstractNumId and numId values, with unused nsids and renamed style references.
 * It returns the numId map that the caller applies to the pasted paragraphs and the added styles.
 */
#include "storynumbering.h"

#include "wml.h"
#include "wordpackage.h"
#include "xmlio.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

constexpr const char *numberingContentType
        = "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";

std::string valueOf(pugi::xml_node node, const wml::Names &names)
{
    return node.attribute(names.a("val").c_str()).value();
}

// Every numId value below root, except 0 ("no list").
void collectNumIds(pugi::xml_node root, std::set<std::string> &ids)
{
    // The element is matched by local name under any prefix, and its val attribute with the prefix
    // of root's document; root itself is not searched.
    const wml::Names names(xmlio::rootElementOf(root));
    for (pugi::xpath_node found : root.select_nodes("descendant::*[local-name()='numId']")) {
        const std::string id = valueOf(found.node(), names);
        if (!id.empty() && id != "0")
            ids.insert(id);
    }
}

// Ids that are missing or not numbers read as 0, and with no elements the result is 0.
unsigned long largestId(pugi::xml_node root, const std::string &element, const std::string &idName)
{
    unsigned long largest = 0;
    for (pugi::xml_node node : root.children(element.c_str()))
        largest = std::max<unsigned long>(largest, node.attribute(idName.c_str()).as_uint());
    return largest;
}

// The target's numbering root, created with its part, relationship and content type.
pugi::xml_node targetNumbering(WordPackage &package)
{
    // The part is marked changed whether it was found or created, since the caller edits it.
    std::string part = package.partByType(package.mainPart(), reltype::numbering);
    if (part.empty()) {
        // The new part goes next to the main part, so word/document.xml gives word/numbering.xml.
        // A part of that name that exists without the relationship gets an unused name instead.
        // The new root uses the w prefix, which is what carryNumbering assumes when the target had
        // no numbering part.
        const std::string folder = opc::folderOf(package.mainPart());
        part = (folder.empty() ? "" : folder + "/") + "numbering.xml";
        if (package.hasPart(part))
            part = package.unusedPartName(folder, "numbering", "xml");
        package.addXmlPart(part,
                           std::string(xmlio::declaration) + "<w:numbering xmlns:w=\"" + wml::ns
                                   + "\"/>",
                           numberingContentType);
        package.relationships(package.mainPart())
                .add(std::string(reltype::transitionalBase) + reltype::numbering,
                     opc::relativeTarget(package.mainPart(), part));
        package.markRelationshipsChanged(package.mainPart());
    }
    package.markChanged(part);
    return package.xml(part).document_element();
}

// w:abstractNum elements come before the w:num elements, which come before
// w:numIdMacAtCleanup.
pugi::xml_node insertInOrder(pugi::xml_node root, pugi::xml_node copied, const wml::Names &names,
                             bool isAbstract)
{
    // An abstractNum goes before the first w:num or w:numIdMacAtCleanup, a num only before
    // w:numIdMacAtCleanup; with neither present the copy is appended.
    pugi::xml_node before;
    for (pugi::xml_node child : root.children()) {
        if ((isAbstract && wml::isW(child, names, "num"))
            || wml::isW(child, names, "numIdMacAtCleanup")) {
            before = child;
            break;
        }
    }
    return before ? root.insert_copy_before(copied, before) : root.append_copy(copied);
}

// A list's nsid identifies it across documents; one the target already uses would join
// the pasted list to the target's.
void freshenNsid(pugi::xml_node abstractNum, const wml::Names &names, std::set<std::string> &used)
{
    pugi::xml_node nsid = abstractNum.child(names.w("nsid").c_str());
    if (!nsid)
        return;
    std::string value = valueOf(nsid, names);
    // A value nobody uses is kept as it is. Otherwise the old value, read as hex, seeds a linear
    // congruential step, repeated until the eight uppercase hex digits are unused. The result is
    // added to used, so later copies in the same paste differ too.
    for (unsigned long n = std::strtoul(value.c_str(), nullptr, 16); used.count(value);) {
        char text[9];
        std::snprintf(text, sizeof text, "%08lX",
                      (n = (n * 1103515245ul + 12345ul) & 0xFFFFFFFFul));
        value = text;
    }
    nsid.attribute(names.a("val").c_str()).set_value(value.c_str());
    used.insert(value);
}

} // namespace

std::string usedNumberingXml(WordPackage &package, pugi::xml_node storyRoot,
                             const std::string &stylesXml)
{
    std::set<std::string> numIds;
    collectNumIds(storyRoot, numIds);
    pugi::xml_document styles;
    // Styles can hold w:numPr in their paragraph properties, so their numIds count as well.
    if (!stylesXml.empty() && styles.load_buffer(stylesXml.data(), stylesXml.size()))
        collectNumIds(styles.document_element(), numIds);
    const std::string part = package.partByType(package.mainPart(), reltype::numbering);
    // The result is empty when nothing refers to a list, the package has no numbering part, or no
    // w:num matches.
    if (numIds.empty() || part.empty())
        return {};

    pugi::xml_node root = package.xml(part).document_element();
    const wml::Names names(root);
    const std::string numName = names.w("num"), abstractName = names.w("abstractNum");
    const std::string numIdName = names.a("numId"), abstractIdName = names.a("abstractNumId");
    std::vector<pugi::xml_node> nums;
    std::set<std::string> abstractIds;
    for (pugi::xml_node num : root.children(numName.c_str()))
        if (numIds.count(num.attribute(numIdName.c_str()).value())) {
            nums.push_back(num);
            abstractIds.insert(valueOf(num.child(names.w("abstractNumId").c_str()), names));
        }
    if (nums.empty())
        return {};

    pugi::xml_document out;
    pugi::xml_node outRoot = out.append_child(root.name());
    for (pugi::xml_attribute attribute : root.attributes())
        if (std::strncmp(attribute.name(), "xmlns", 5) == 0)
            outRoot.append_attribute(attribute.name()) = attribute.value();
    // The abstract definitions are written before the nums, in the same order that insertInOrder
    // keeps in the target.
    for (pugi::xml_node abstractNum : root.children(abstractName.c_str()))
        if (abstractIds.count(abstractNum.attribute(abstractIdName.c_str()).value()))
            outRoot.append_copy(abstractNum);
    for (pugi::xml_node num : nums)
        outRoot.append_copy(num);
    return xmlio::serialize(out);
}

IdMap carryNumbering(WordPackage &package, const std::string &numberingXml, const IdMap &styleIds)
{
    pugi::xml_document source;
    if (numberingXml.empty() || !source.load_buffer(numberingXml.data(), numberingXml.size()))
        return {};
    pugi::xml_node sourceRoot = source.document_element();
    const wml::Names sourceNames(sourceRoot);
    // Definitions written under another prefix would not be understood here.
    const std::string existing = package.partByType(package.mainPart(), reltype::numbering);
    const std::string targetPrefix = existing.empty()
            ? std::string("w")
            : wml::Names(package.xml(existing).document_element()).wPrefix();
    // A prefix mismatch carries nothing and returns an empty map, so the pasted numIds keep their
    // copied values.
    if (sourceNames.wPrefix() != targetPrefix)
        return {};
    pugi::xml_node target = targetNumbering(package);
    const wml::Names names(target);

    const std::string numName = names.w("num"), abstractName = names.w("abstractNum");
    const std::string numIdName = names.a("numId"), abstractIdName = names.a("abstractNumId");
    std::set<std::string> nsids;
    for (pugi::xml_node abstractNum : target.children(abstractName.c_str()))
        nsids.insert(valueOf(abstractNum.child(names.w("nsid").c_str()), names));

    IdMap abstractIds;
    // abstractNumId counts from 0, so the first new id is 0 in a target without any and the
    // largest plus one otherwise: target ids 0 and 3 give 4. numId counts from 1, since 0 means no
    // list, so its next id is the largest plus one even when there is none.
    unsigned long nextAbstract = largestId(target, abstractName, abstractIdName);
    if (target.child(abstractName.c_str()))
        ++nextAbstract;
    for (pugi::xml_node abstractNum : sourceRoot.children(abstractName.c_str())) {
        pugi::xml_node copy = insertInOrder(target, abstractNum, names, true);
        const std::string fresh = std::to_string(nextAbstract++);
        abstractIds[abstractNum.attribute(abstractIdName.c_str()).value()] = fresh;
        copy.attribute(abstractIdName.c_str()).set_value(fresh.c_str());
        freshenNsid(copy, names, nsids);
        // Style references inside the definition follow the pasted styles' new ids; ids missing
        // from the map stay unchanged.
        rewriteValues(copy, {"pStyle", "styleLink", "numStyleLink"}, styleIds);
    }

    IdMap numIds;
    unsigned long nextNum = largestId(target, numName, numIdName) + 1;
    // Nums are copied only after every abstract, so their abstractNumId references can follow the
    // map just built.
    for (pugi::xml_node num : sourceRoot.children(numName.c_str())) {
        pugi::xml_node copy = insertInOrder(target, num, names, false);
        const std::string fresh = std::to_string(nextNum++);
        numIds[num.attribute(numIdName.c_str()).value()] = fresh;
        copy.attribute(numIdName.c_str()).set_value(fresh.c_str());
        rewriteValues(copy, {"abstractNumId"}, abstractIds);
    }
    return numIds;
}
