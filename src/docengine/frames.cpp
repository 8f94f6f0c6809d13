/*
 * Finds the framed paragraphs of the main story and groups them into frames, then hands out
 * automation objects over one group. EngineFrames::collect walks the body afresh on every Count
 * and Item call, so nothing about the grouping is cached between calls. Item wraps the chosen
 * group in an EngineFrame, which is at once frame, range, table and rows and answers for the table
 * around its first paragraph. Every edit an EngineFrame makes goes straight into the pugixml tree
 * and then calls the changed callback it was given. When the body is only a skeleton and a
 * placeholder could hide a paragraph, collect loads the full part and starts over.
 */
#include "frames.h"

#include "automationerror.h"
#include "headerfooter.h"
#include "partskeleton.h"
#include "wml.h"
#include "wordpackage.h"
#include "xmlio.h"

#include <cstring>

namespace {

// The error number that both collection lookups throw when the requested member does not exist.
constexpr long noSuchMember = 5941;

// The search starts at the parent, so node itself never matches; a null node comes back when no
// ancestor has that name.
pugi::xml_node nearestAncestor(pugi::xml_node node, const wml::Names &names, const char *local)
{
    for (pugi::xml_node up = node.parent(); up; up = up.parent())
        if (wml::isW(up, names, local))
            return up;
    return {};
}

// The sibling before paragraph of the given name, as previous_sibling(name) finds it in
// the whole tree; false when a skeleton's placeholder lies between, which may hide one.
bool previousSiblingNamed(pugi::xml_node paragraph, const char *name, bool inSkeleton,
                          pugi::xml_node &found)
{
    // Reset first, so a paragraph with no earlier sibling of that name reports true with a null
    // found.
    found = {};
    for (pugi::xml_node node = paragraph.previous_sibling(); node; node = node.previous_sibling()) {
        if (inSkeleton && PartSkeleton::isPlaceholder(node))
            return false;
        if (std::strcmp(node.name(), name) == 0) {
            found = node;
            return true;
        }
    }
    return true;
}

bool insideTextBox(pugi::xml_node node)
{
    for (pugi::xml_node up = node.parent(); up; up = up.parent())
        if (std::string(xmlio::localName(up.name())) == "txbxContent")
            return true;
    return false;
}

// One object implements four interfaces; Range, Tables and Rows all return this same object.
class EngineFrame : public WordFrame, public WordRange, public WordTable, public WordRows
{
public:
    EngineFrame(std::vector<pugi::xml_node> paragraphs, wml::Names names,
                std::function<void()> changed)
        : m_paragraphs(std::move(paragraphs))
        , m_names(std::move(names))
        , m_changed(std::move(changed))
    {
    }

    WordRange &Range() override { return *this; }

    // Only the frame properties go; the paragraphs and their text stay. A paragraph without pPr
    // gives a null node, on which pugixml's remove_child does nothing.
    void Delete() override
    {
        for (pugi::xml_node paragraph : m_paragraphs) {
            pugi::xml_node pPr = paragraph.child(m_names.w("pPr").c_str());
            pPr.remove_child(m_names.w("framePr").c_str());
        }
        m_changed();
    }

    bool Information(int type) override
    {
        // The only item answered is whether the frame lies in a table.
        if (type != WordConstants::wdWithInTable)
            throw AutomationError(AutomationErrors::BadArgument,
                                  "Information item " + std::to_string(type)
                                          + " is not supported.");
        return bool(table());
    }

    WordTable &Tables(int index) override
    {
        // A frame lies in at most one table, so 1 is the only valid index, and only when that
        // table exists.
        if (index != 1 || !table())
            throw AutomationError(noSuchMember,
                                  "The requested member of the collection does not exist.");
        return *this;
    }

    WordRows &Rows() override { return *this; }

    // Removing tblpPr stops the table floating, and collect then skips the framed paragraphs in
    // it. Wrapping prepends a tblpPr anchored to text at tblpY 1, and it keeps any tblpPr already
    // present unchanged.
    void setWrapAroundText(bool wrap) override
    {
        pugi::xml_node tblPr = wml::ensureProperties(table(), m_names, "tblPr");
        if (!wrap) {
            tblPr.remove_child(m_names.w("tblpPr").c_str());
        } else if (!tblPr.child(m_names.w("tblpPr").c_str())) {
            pugi::xml_node position = tblPr.prepend_child(m_names.w("tblpPr").c_str());
            position.append_attribute(m_names.a("vertAnchor").c_str()) = "text";
            position.append_attribute(m_names.a("tblpY").c_str()) = "1";
        }
        m_changed();
    }

private:
    // Only the first paragraph decides the table; the other paragraphs of the group are not
    // checked.
    pugi::xml_node table() const { return nearestAncestor(m_paragraphs.front(), m_names, "tbl"); }

    std::vector<pugi::xml_node> m_paragraphs;
    wml::Names m_names;
    std::function<void()> m_changed;
};

} // namespace

EngineFrames::EngineFrames(WordPackage &package, std::function<void()> changed)
    : m_package(package)
    , m_changed(std::move(changed))
{
}

EngineFrames::~EngineFrames() = default;

std::vector<std::vector<pugi::xml_node>> EngineFrames::collect()
{
    const Story body = mainStory(m_package);
    // Unparsed text left on the main part means the body tree is a skeleton, in which placeholders
    // may stand for content.
    const bool inSkeleton = !m_package.unparsedText(m_package.mainPart()).empty();
    const wml::Names names(xmlio::rootElementOf(body.root));
    const std::string pName = names.w("p");
    const std::string framePrPath = names.w("pPr");
    std::vector<std::vector<pugi::xml_node>> frames;
    std::string lastFrameProperties;
    pugi::xml_node lastParagraph;

    // A walk in document order that never enters a paragraph: the only paragraphs inside
    // one are in text boxes, which hold no frames. Visiting every run and text node, as a
    // query over all descendants does, costs most of the time on a long body.
    std::vector<pugi::xml_node> paragraphs;
    // The walk descends into everything except paragraphs. For body > tbl > tr > tc > p, the
    // paragraph is recorded and the walk then climbs back until some ancestor has a next sibling.
    for (pugi::xml_node node = body.root.first_child(); node;) {
        const bool isParagraph
                = node.type() == pugi::node_element && std::strcmp(node.name(), pName.c_str()) == 0;
        if (isParagraph)
            paragraphs.push_back(node);
        if (!isParagraph && node.first_child()) {
            node = node.first_child();
            continue;
        }
        // The climb stops at the body root, so the walk never leaves the body.
        while (node && !node.next_sibling() && node != body.root)
            node = node.parent();
        if (!node || node == body.root)
            break;
        node = node.next_sibling();
    }
    for (const pugi::xml_node paragraph : paragraphs) {
        const pugi::xml_node framePr
                = paragraph.child(framePrPath.c_str()).child(names.w("framePr").c_str());
        // Paragraphs with no framePr, and those under a txbxContent element, are never part of a
        // frame.
        if (!framePr || insideTextBox(paragraph))
            continue;
        const pugi::xml_node table = nearestAncestor(paragraph, names, "tbl");
        // A framed paragraph inside a table counts only while that table has tblpPr, that is while
        // the table floats.
        if (table && !table.child(names.w("tblPr").c_str()).child(names.w("tblpPr").c_str()))
            continue;
        // The frame properties are compared as serialized text, so the same attributes written in
        // another order start a new frame.
        const std::string properties = xmlio::serialize(framePr);
        pugi::xml_node previous;
        // A paragraph continues the current frame only when the nearest earlier paragraph sibling
        // is the last framed paragraph. For framed A, a table, then framed B, B joins A's frame;
        // for framed A, unframed C, then framed B, B starts a new one.
        const bool mayContinue = lastParagraph && properties == lastFrameProperties;
        if (mayContinue && !previousSiblingNamed(paragraph, pName.c_str(), inSkeleton, previous)) {
            // This loads the full tree of the main part; the walk then restarts and discards the
            // frames gathered so far.
            m_package.xml(m_package.mainPart()); // what lies between decides
            return collect();
        }
        const bool continues = mayContinue && previous == lastParagraph;
        if (continues)
            frames.back().push_back(paragraph);
        else
            frames.push_back({paragraph});
        lastParagraph = paragraph;
        lastFrameProperties = properties;
    }
    return frames;
}

// Each call walks the whole body again.
int EngineFrames::Count()
{
    return int(collect().size());
}

WordFrame &EngineFrames::Item(int index)
{
    // The index is 1-based; the groups are collected afresh, so earlier edits are already
    // reflected in them.
    auto frames = collect();
    if (index < 1 || index > int(frames.size()))
        throw AutomationError(noSuchMember,
                              "The requested member of the collection does not exist.");
    const wml::Names names(m_package.skeletonXml(m_package.mainPart()).document_element());
    // Each Item call adds a new object to the deque, so the reference returned stays valid while
    // the collection lives.
    m_issued.push_back(
            std::make_unique<EngineFrame>(std::move(frames[size_t(index - 1)]), names, m_changed));
    return *m_issued.back();
}
