/*
 * Drops relationships of a part whose ids appear as no attribute value anywhere in the part's XML,
 * then deletes the internal parts those relationships led to when no relationships part in the
 * package still targets them. attributeValues gathers the values once into a set, so each
 * relationship is checked by a single lookup. isStillReferenced rebuilds each relationships part's
 * source part name from its path and resolves every internal target against that source.
 */
#include "relationshipcleanup.h"

#include "wordpackage.h"

#include <set>

namespace {

// Takes the value of every attribute on root and all its descendants, whatever the attribute's
// name, so an id counts as used wherever it appears as a whole value.
std::set<std::string> attributeValues(pugi::xml_node root)
{
    std::set<std::string> values;
    for (pugi::xpath_node found : root.select_nodes("descendant-or-self::*"))
        for (pugi::xml_attribute attribute : found.node().attributes())
            values.insert(attribute.value());
    return values;
}

bool isStillReferenced(WordPackage &package, const std::string &partName)
{
    for (const auto &relsPart : package.relationshipsParts()) {
        // "_rels/x.xml.rels" belongs to source "x.xml" in the folder above.
        const auto relsFolder = opc::folderOf(relsPart);
        // Per the rule above, "word/_rels/document.xml.rels" gives relsFolder "word/_rels",
        // sourceFolder "word", and source "word/document.xml".
        const auto sourceFolder = opc::folderOf(relsFolder);
        std::string sourceFile = relsPart.substr(relsFolder.size() + 1);
        // Cuts the five characters of ".rels" off the file name.
        sourceFile.resize(sourceFile.size() - 5);
        const std::string source = (sourceFolder.empty() ? "" : sourceFolder + "/") + sourceFile;
        for (const auto &rel : package.relationships(source == ".rels" ? "" : source).all())
            if (!rel.external && opc::resolveTarget(source, rel.target) == partName)
                return true;
    }
    return false;
}

} // namespace

void removeUnusedRelationships(WordPackage &package, const std::string &partName)
{
    // A part that is not in the package has nothing to clean.
    if (!package.hasPart(partName))
        return;
    const std::set<std::string> values = attributeValues(package.xml(partName).document_element());
    opc::Relationships &rels = package.relationships(partName);
    std::vector<opc::Relationship> unused;
    for (const auto &rel : rels.all())
        if (!values.count(rel.id))
            unused.push_back(rel);
    // Returning here leaves the relationships unmarked when nothing was removed.
    if (unused.empty())
        return;
    // The ids go first, so the scan below no longer counts this part's dropped relationships as
    // references.
    for (const auto &rel : unused)
        rels.removeId(rel.id);
    package.markRelationshipsChanged(partName);
    for (const auto &rel : unused) {
        // External targets are addresses outside the package, not parts.
        if (rel.external)
            continue;
        const std::string target = opc::resolveTarget(partName, rel.target);
        if (!target.empty() && package.hasPart(target) && !isStillReferenced(package, target))
            package.removePart(target);
    }
}
