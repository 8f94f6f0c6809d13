/*
 * Exposes a document's sections, each with header and footer collections, as automation objects
 * built on first request and kept for the document's life. Every query reads the package through
 * the header/footer functions at call time, passing a zero-based section index and a variant
 * number. Select hands the variant's story to the SelectStory held by EngineSections, which every
 * object refers to by reference.
 */
#include "enginesections.h"

#include "automationerror.h"
#include "headerfooter.h"
#include "wml.h"
#include "wordpackage.h"
#include "xmlio.h"

namespace {

// One variant of one section's header or footer, and the range of its story.
class EngineHeaderFooter : public WordHeaderFooter, public WordRange
{
public:
    // m_select refers to the EngineSections' own function; these objects are owned, through
    // m_issued, by that same object, so the reference outlives them.
    EngineHeaderFooter(WordPackage &package, const EngineSections::SelectStory &select, int section,
                       StoryKind kind, int variant)
        : m_package(package)
        , m_select(select)
        , m_section(section)
        , m_kind(kind)
        , m_variant(variant)
    {
    }

    bool Exists() override { return sectionShowsVariant(m_package, m_section, m_variant); }
    bool LinkToPrevious() override
    {
        return sectionInheritsStory(m_package, m_section, m_kind, m_variant);
    }
    WordRange &Range() override { return *this; }

    // Checks only the first element child; whitespace and other non-element nodes are skipped, and
    // an empty story gives false.
    bool Information(int type) override
    {
        if (type != WordConstants::wdWithInTable)
            throw AutomationError(AutomationErrors::BadArgument,
                                  "Only wdWithInTable is supported.");
        // The range starts in a table when the story's first block is one.
        const Story story = sectionStory(m_package, m_section, m_kind, m_variant);
        const wml::Names names(xmlio::rootElementOf(story.root));
        for (pugi::xml_node block : story.root.children())
            if (block.type() == pugi::node_element)
                return wml::isW(block, names, "tbl");
        return false;
    }
    // Always throws, whatever the index.
    WordTable &Tables(int index) override
    {
        throw AutomationError(AutomationErrors::BadArgument,
                              "The tables of a header or footer are not offered (table "
                                      + std::to_string(index) + ").");
    }
    void Select() override { m_select(sectionStory(m_package, m_section, m_kind, m_variant)); }

private:
    WordPackage &m_package;
    const EngineSections::SelectStory &m_select;
    int m_section;
    StoryKind m_kind;
    int m_variant;
};

class EngineHeadersFooters : public WordHeadersFooters
{
public:
    EngineHeadersFooters(WordPackage &package, const EngineSections::SelectStory &select,
                         int section, StoryKind kind)
        : m_package(package)
        , m_select(select)
        , m_section(section)
        , m_kind(kind)
    {
    }

    WordHeaderFooter &Item(int index) override
    {
        // Variants map to slots index - 1 in the three-entry m_items, so anything outside the
        // accepted range is refused before indexing.
        if (index < WordConstants::wdHeaderFooterPrimary
            || index > WordConstants::wdHeaderFooterEvenPages)
            throw AutomationError(AutomationErrors::BadArgument,
                                  "The requested member of the collection does not exist.");
        std::unique_ptr<EngineHeaderFooter> &item = m_items[size_t(index - 1)];
        // Created on first request, then the same object is returned on every later call.
        if (!item)
            item = std::make_unique<EngineHeaderFooter>(m_package, m_select, m_section, m_kind,
                                                        index);
        return *item;
    }

private:
    WordPackage &m_package;
    const EngineSections::SelectStory &m_select;
    int m_section;
    StoryKind m_kind;
    std::unique_ptr<EngineHeaderFooter> m_items[3];
};

class EngineSection : public WordSection
{
public:
    // section is zero-based here, while EngineSections::Item is one-based.
    EngineSection(WordPackage &package, const EngineSections::SelectStory &select, int section)
        : m_headers(package, select, section, StoryKind::Header)
        , m_footers(package, select, section, StoryKind::Footer)
    {
    }

    WordHeadersFooters &Headers() override { return m_headers; }
    WordHeadersFooters &Footers() override { return m_footers; }

private:
    EngineHeadersFooters m_headers;
    EngineHeadersFooters m_footers;
};

} // namespace

EngineSections::EngineSections(WordPackage &package, SelectStory select)
    : m_package(package)
    , m_select(std::move(select))
{
}

EngineSections::~EngineSections() = default;

int EngineSections::Count()
{
    return sectionCount(m_package);
}

WordSection &EngineSections::Item(int index)
{
    // Count reads the package on every call, so an index that was valid earlier can be refused
    // after sections are removed; objects already issued stay valid.
    if (index < 1 || index > Count())
        throw AutomationError(AutomationErrors::BadArgument,
                              "The requested member of the collection does not exist.");
    // Keyed by the one-based index, while the section itself gets index - 1.
    std::unique_ptr<WordSection> &section = m_issued[index];
    if (!section)
        section = std::make_unique<EngineSection>(m_package, m_select, index - 1);
    return *section;
}
