/*
 * Finds, and when needed creates, the header and footer stories of the main document's sections. A
 * section's properties are found by walking the body's paragraphs, including those in block-level
 * content controls, and then the body's own sectPr, which closes the last section. A reference is
 * matched by its type, where a missing type reads as default. When a reference is absent, or its
 * part cannot be found, a new part holding one paragraph is added. A relationship is then added
 * for it, the reference is inserted or repaired, and both parts are marked changed. Section
 * numbers passed in here are 0-based.
 */
#include "headerfooter.h"

#include "automationerror.h"
#include "wml.h"
#include "wordautomation.h"
#include "wordpackage.h"
#include "xmlio.h"

#include <cstring>
#include <vector>

namespace {

// The names that differ between headers and footers: the reference element, the part's root, its
// relationship and content types, and the style its paragraph gets.
struct KindNames
{
    const char *reference;
    const char *root;
    const char *relType;
    const char *contentType;
    const char *style;
};

// Every kind other than Header, Main included, gets the footer names.
KindNames namesFor(StoryKind kind)
{
    if (kind == StoryKind::Header)
        return {"headerReference", "hdr", reltype::header,
                "application/vnd.openxmlformats-officedocument.wordprocessingml.header+xml",
                "Header"};
    return {"footerReference", "ftr", reltype::footer,
            "application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml", "Footer"};
}

// Section and header/footer logic looks at the blocks holding section properties only,
// and the selection at the first block: a skeleton of the body serves.
pugi::xml_node bodyOf(WordPackage &package)
{
    // The skeleton is enough here, so the full body is never parsed just to find sections.
    pugi::xml_node root = package.skeletonXml(package.mainPart()).document_element();
    wml::Names names(root);
    pugi::xml_node body = root.child(names.w("body").c_str());
    if (!body)
        throw AutomationError(AutomationErrors::NotADocument,
                              package.fileName() + " is damaged: the document has no body.");
    return body;
}

pugi::xml_node sectionPropertiesInParagraph(pugi::xml_node paragraph, const wml::Names &names)
{
    return paragraph.child(names.w("pPr").c_str()).child(names.w("sectPr").c_str());
}

// Visits the section properties of the body in document order: those kept in paragraphs
// (also inside block-level content controls), then the body's own for the last section.
template<typename Visit>
void forEachParagraphSection(pugi::xml_node body, const wml::Names &names, Visit &&visit)
{
    // Only direct children of the body and of a block-level sdtContent are looked at, so a sectPr
    // in a paragraph nested deeper, for example in a table cell, is never visited.
    for (pugi::xml_node block : body.children()) {
        if (wml::isW(block, names, "p")) {
            // A visitor returning false ends the walk at once.
            if (pugi::xml_node sect = sectionPropertiesInParagraph(block, names))
                if (!visit(sect))
                    return;
        } else if (wml::isW(block, names, "sdt")) {
            for (pugi::xml_node inner : block.child(names.w("sdtContent").c_str()).children())
                if (wml::isW(inner, names, "p"))
                    if (pugi::xml_node sect = sectionPropertiesInParagraph(inner, names))
                        if (!visit(sect))
                            return;
        }
    }
}

// The first section ends at the first paragraph carrying section properties, or at the
// body's own section properties when there is only one section.
pugi::xml_node firstSectionProperties(pugi::xml_node body, const wml::Names &names, bool &created)
{
    pugi::xml_node first;
    forEachParagraphSection(body, names, [&](pugi::xml_node sect) {
        first = sect;
        return false;
    });
    if (first)
        return first;
    if (pugi::xml_node sect = body.child(names.w("sectPr").c_str()))
        return sect;
    // With no section properties anywhere, an empty sectPr is appended to the body, and created
    // reports that this happened.
    created = true;
    return body.append_child(names.w("sectPr").c_str());
}

// Every section's properties in order; the last section's is null when the body has none.
std::vector<pugi::xml_node> allSectionProperties(pugi::xml_node body, const wml::Names &names)
{
    std::vector<pugi::xml_node> sections;
    forEachParagraphSection(body, names, [&](pugi::xml_node sect) {
        sections.push_back(sect);
        return true;
    });
    // The body's own sectPr is always added as the last entry, even when null. With two paragraph
    // sectPrs the list holds three entries; with none at all it holds a single null entry, so
    // sectionCount reports 1.
    sections.push_back(body.child(names.w("sectPr").c_str()));
    return sections;
}

pugi::xml_node findReference(pugi::xml_node sect, const wml::Names &names, const char *reference,
                             const char *type)
{
    const std::string childName = names.w(reference); // the iterator keeps the pointer
    for (pugi::xml_node child : sect.children(childName.c_str())) {
        const char *value = child.attribute(names.a("type").c_str()).value();
        // An empty or missing type attribute counts as default.
        const std::string childType = *value ? value : "default";
        if (childType == type)
            return child;
    }
    return {};
}

bool styleExists(WordPackage &package, const char *styleId)
{
    const std::string stylesPart = package.partByType(package.mainPart(), reltype::styles);
    if (stylesPart.empty())
        return false;
    // Deciding this must not cost a tree of the whole styles part, which can be large.
    if (!package.isParsed(stylesPart)) {
        // When no ids can be had from the text, this falls through to parsing the styles part.
        if (const std::set<std::string> *ids = package.styleIdsFromText(stylesPart))
            return ids->count(styleId) != 0;
    }
    pugi::xml_node root = package.xml(stylesPart).document_element();
    wml::Names names(root);
    const std::string styleName = names.w("style"); // the iterator keeps the pointer
    // The styleId is matched exactly, case included.
    for (pugi::xml_node style : root.children(styleName.c_str()))
        if (std::strcmp(style.attribute(names.a("styleId").c_str()).value(), styleId) == 0)
            return true;
    return false;
}

std::string newStoryXml(WordPackage &package, const KindNames &kindNames)
{
    // For a header whose style exists this gives the declaration, then an hdr root declaring the w
    // and r namespaces, holding one paragraph with pStyle Header.
    std::string xml = std::string(xmlio::declaration) + "<w:" + kindNames.root + " xmlns:w=\""
            + wml::ns + "\" xmlns:r=\"" + wml::relNs + "\"><w:p>";
    if (styleExists(package, kindNames.style))
        xml += std::string("<w:pPr><w:pStyle w:val=\"") + kindNames.style + "\"/></w:pPr>";
    return xml + "</w:p></w:" + kindNames.root + ">";
}

pugi::xml_node insertReference(pugi::xml_node sect, const wml::Names &names, const char *reference)
{
    // New references go after the header and footer references that lead the sectPr, before its
    // first other element. For headerReference, footerReference, pgSz, the new one lands before
    // pgSz; non-element nodes are passed over.
    pugi::xml_node after;
    for (pugi::xml_node child : sect.children()) {
        if (wml::isW(child, names, "headerReference") || wml::isW(child, names, "footerReference"))
            after = child;
        else if (child.type() == pugi::node_element)
            break;
    }
    return after ? sect.insert_child_after(names.w(reference).c_str(), after)
                 : sect.prepend_child(names.w(reference).c_str());
}

std::string createStoryPart(WordPackage &package, const KindNames &kindNames)
{
    const std::string folder = opc::folderOf(package.mainPart());
    // The name is one not yet used in the main part's folder, built from header or footer and xml.
    const std::string partName = package.unusedPartName(
            folder, kindNames.root == std::string("hdr") ? "header" : "footer", "xml");
    package.addXmlPart(partName, newStoryXml(package, kindNames), kindNames.contentType);
    return partName;
}

Story storyOf(WordPackage &package, StoryKind kind, const std::string &partName)
{
    pugi::xml_node root = package.xml(partName).document_element();
    wml::Names names(root);
    const char *expected = kind == StoryKind::Header ? "hdr" : "ftr";
    // A part that resolves but has another root element is reported as damage rather than being
    // replaced.
    if (!wml::isW(root, names, expected))
        throw AutomationError(AutomationErrors::NotADocument,
                              package.fileName() + " is damaged: " + partName + " is not a "
                                      + (kind == StoryKind::Header ? "header" : "footer") + ".");
    return {kind, partName, root};
}

} // namespace

Story mainStory(WordPackage &package)
{
    return {StoryKind::Main, package.mainPart(), bodyOf(package)};
}

namespace {

// The story of sect's reference of the given type, the part and reference created (or
// repaired when its part is missing) as needed.
Story ownStory(WordPackage &package, StoryKind kind, pugi::xml_node sect, const char *type)
{
    const KindNames kindNames = namesFor(kind);
    wml::Names names(xmlio::rootElementOf(sect));
    pugi::xml_node reference = findReference(sect, names, kindNames.reference, type);
    if (reference) {
        const std::string id = reference.attribute(names.r("id").c_str()).value();
        const std::string partName = package.partById(package.mainPart(), id);
        // An existing reference whose part resolves is used as it stands.
        if (!partName.empty())
            return storyOf(package, kind, partName);
    }

    // None, or a reference whose part is missing: create the part and point at it.
    const std::string partName = createStoryPart(package, kindNames);
    opc::Relationships &rels = package.relationships(package.mainPart());
    // The relationship target is made relative to the main part, as relationship targets are
    // resolved.
    const std::string id = rels.add(std::string(reltype::transitionalBase) + kindNames.relType,
                                    opc::relativeTarget(package.mainPart(), partName));
    package.markRelationshipsChanged(package.mainPart());
    // A reference that already exists keeps its type, and only its id is replaced below.
    if (!reference) {
        reference = insertReference(sect, names, kindNames.reference);
        reference.append_attribute(names.a("type").c_str()) = type;
    }
    const std::string idName = names.r("id");
    // The r:id attribute is created when absent, so a reference without one is repaired as well.
    if (!reference.attribute(idName.c_str()))
        reference.append_attribute(idName.c_str());
    reference.attribute(idName.c_str()).set_value(id.c_str());
    package.markChanged(package.mainPart());
    return storyOf(package, kind, partName);
}

const char *variantType(int variant)
{
    switch (variant) {
    case WordConstants::wdHeaderFooterPrimary:
        return "default";
    case WordConstants::wdHeaderFooterFirstPage:
        return "first";
    case WordConstants::wdHeaderFooterEvenPages:
        return "even";
    default:
        throw AutomationError(AutomationErrors::BadArgument,
                              "The header or footer index " + std::to_string(variant)
                                      + " is out of range.");
    }
}

// The body's sections with the names of the main part.
struct Sections
{
    // Members are initialised in declaration order, and names needs body while list needs both, so
    // reordering the fields would break the constructor.
    explicit Sections(WordPackage &package)
        : body(bodyOf(package))
        , names(xmlio::rootElementOf(body))
        , list(allSectionProperties(body, names))
    {
    }

    pugi::xml_node body;
    wml::Names names;
    std::vector<pugi::xml_node> list;
};

pugi::xml_node sectionAt(const std::vector<pugi::xml_node> &sections, int section,
                         const WordPackage &package)
{
    // The message counts sections from 1, while the argument counts from 0.
    if (section < 0 || section >= int(sections.size()))
        throw AutomationError(AutomationErrors::BadArgument,
                              package.fileName() + " has no section " + std::to_string(section + 1)
                                      + ".");
    return sections[size_t(section)];
}

bool documentHasEvenPages(WordPackage &package)
{
    const std::string settingsPart = package.partByType(package.mainPart(), reltype::settings);
    if (settingsPart.empty())
        return false;
    pugi::xml_node root = package.xml(settingsPart).document_element();
    wml::Names names(root);
    // Even-page headers and footers are a document-wide setting, not a per-section one.
    return wml::isOn(root.child(names.w("evenAndOddHeaders").c_str()), names);
}

} // namespace

Story currentPageStory(WordPackage &package, StoryKind kind)
{
    pugi::xml_node body = bodyOf(package);
    wml::Names names(xmlio::rootElementOf(body));
    bool createdSection = false;
    // Only the first section is consulted, and its title-page switch chooses between the first and
    // default references.
    pugi::xml_node sect = firstSectionProperties(body, names, createdSection);
    const char *type
            = wml::isOn(sect.child(names.w("titlePg").c_str()), names) ? "first" : "default";
    return ownStory(package, kind, sect, type);
}

int sectionCount(WordPackage &package)
{
    return int(Sections(package).list.size());
}

bool sectionShowsVariant(WordPackage &package, int section, int variant)
{
    Sections sections(package);
    pugi::xml_node sect = sectionAt(sections.list, section, package);
    const std::string type = variantType(variant);
    // The first-page variant shows only when titlePg is on, the even-page variant when the
    // settings turn it on, and the primary variant always shows.
    if (type == "first")
        return wml::isOn(sect.child(sections.names.w("titlePg").c_str()), sections.names);
    if (type == "even")
        return documentHasEvenPages(package);
    return true;
}

bool sectionInheritsStory(WordPackage &package, int section, StoryKind kind, int variant)
{
    Sections sections(package);
    pugi::xml_node sect = sectionAt(sections.list, section, package);
    const char *type = variantType(variant);
    // Section 0 never inherits; a later section inherits when it has no reference of that type.
    return section > 0 && !findReference(sect, sections.names, namesFor(kind).reference, type);
}

Story sectionStory(WordPackage &package, int section, StoryKind kind, int variant)
{
    Sections sections(package);
    sectionAt(sections.list, section, package);
    const char *type = variantType(variant);
    const char *reference = namesFor(kind).reference;
    // A linked section shows the nearest earlier one's; with none, the first section gets
    // it, so every linked section shows what is typed.
    int owner = section;
    // With only section 0 holding a default header, asking for section 2 resolves to section 0.
    // When no section holds one, the reference is created in section 0.
    while (owner > 0
           && !findReference(sections.list[size_t(owner)], sections.names, reference, type))
        --owner;
    pugi::xml_node sect = sections.list[size_t(owner)];
    if (!sect) {
        // Only a document of one section can lack section properties altogether.
        sect = sections.body.append_child(sections.names.w("sectPr").c_str());
        package.markChanged(package.mainPart());
    }
    return ownStory(package, kind, sect, type);
}
