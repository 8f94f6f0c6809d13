/*
 * Wraps the real sections and their header and footer collections by section number and index, and
 * looks the real object up again on every use. Each Item first asks the real collection, so an
 * index the document lacks throws there. Otherwise it hands back a wrapper cached for that index.
 * Selecting a wrapped header or footer selects the real range, then tells the document which story
 * the following edits go to.
 */
#include "dryrunsections_p.h"

#include "dryrunapplication_p.h"

DryRunHeaderFooter::DryRunHeaderFooter(DryRunDocument &document, int seekView, int section,
                                       int variant)
    : m_document(document)
    , m_seekView(seekView)
    , m_section(section)
    , m_variant(variant)
{
}

WordHeaderFooter &DryRunHeaderFooter::real()
{
    WordSection &section = m_document.real().Sections().Item(m_section);
    WordHeadersFooters &stories = m_seekView == WordConstants::wdSeekCurrentPageHeader
            ? section.Headers()
            : section.Footers();
    return stories.Item(m_variant);
}

void DryRunHeaderFooter::Select()
{
    real().Range().Select();
    // This comes after the real selection, so the document's check of the selection's story length
    // measures the story just selected.
    m_document.storySelected({m_seekView, {}, m_section, m_variant});
}

DryRunHeadersFooters::DryRunHeadersFooters(DryRunDocument &document, int seekView, int section)
    : m_document(document)
    , m_seekView(seekView)
    , m_section(section)
{
}

WordHeaderFooter &DryRunHeadersFooters::Item(int index)
{
    // The real collection refuses what it does not have.
    WordSection &section = m_document.real().Sections().Item(m_section);
    (m_seekView == WordConstants::wdSeekCurrentPageHeader ? section.Headers() : section.Footers())
            .Item(index);
    // Cached by index, so repeated calls return the same wrapper; the entry is made only after the
    // real Item has succeeded.
    std::unique_ptr<DryRunHeaderFooter> &item = m_items[index];
    if (!item)
        item = std::make_unique<DryRunHeaderFooter>(m_document, m_seekView, m_section, index);
    return *item;
}

DryRunSection::DryRunSection(DryRunDocument &document, int section)
    : m_headers(document, WordConstants::wdSeekCurrentPageHeader, section)
    , m_footers(document, WordConstants::wdSeekCurrentPageFooter, section)
{
}

DryRunSections::DryRunSections(DryRunDocument &document)
    : m_document(document)
{
}

int DryRunSections::Count()
{
    return m_document.real().Sections().Count();
}

WordSection &DryRunSections::Item(int index)
{
    m_document.real().Sections().Item(index); // throws for a section the document lacks
    std::unique_ptr<DryRunSection> &section = m_sections[index];
    // One wrapper per section number, made on first request and reused afterwards.
    if (!section)
        section = std::make_unique<DryRunSection>(m_document, index);
    return *section;
}
