#pragma once

#include "wordautomation.h"

#include <map>
#include <memory>

class DryRunDocument;

// A dry-run document's sections: the real ones, except that selecting a header's or
// footer's range also tells the document which story the edits go to. Each object asks
// the real document afresh, so nothing here outlives an edit of the real sections.
class DryRunHeaderFooter : public WordHeaderFooter, public WordRange
{
public:
    DryRunHeaderFooter(DryRunDocument &document, int seekView, int section, int variant);

    bool Exists() override { return real().Exists(); }
    bool LinkToPrevious() override { return real().LinkToPrevious(); }
    WordRange &Range() override { return *this; }

    bool Information(int type) override { return real().Range().Information(type); }
    WordTable &Tables(int index) override { return real().Range().Tables(index); }
    void Select() override;

private:
    WordHeaderFooter &real();

    DryRunDocument &m_document;
    int m_seekView; // which kind: wdSeekCurrentPageHeader or wdSeekCurrentPageFooter
    int m_section;
    int m_variant;
};

class DryRunHeadersFooters : public WordHeadersFooters
{
public:
    DryRunHeadersFooters(DryRunDocument &document, int seekView, int section);

    WordHeaderFooter &Item(int index) override;

private:
    DryRunDocument &m_document;
    int m_seekView;
    int m_section;
    std::map<int, std::unique_ptr<DryRunHeaderFooter>> m_items;
};

class DryRunSection : public WordSection
{
public:
    DryRunSection(DryRunDocument &document, int section);

    WordHeadersFooters &Headers() override { return m_headers; }
    WordHeadersFooters &Footers() override { return m_footers; }

private:
    DryRunHeadersFooters m_headers;
    DryRunHeadersFooters m_footers;
};

class DryRunSections : public WordSections
{
public:
    explicit DryRunSections(DryRunDocument &document);

    int Count() override;
    WordSection &Item(int index) override;

private:
    DryRunDocument &m_document;
    std::map<int, std::unique_ptr<DryRunSection>> m_sections;
};
