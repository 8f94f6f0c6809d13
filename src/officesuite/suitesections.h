#pragma once

#include "wordautomation.h"

#include <memory>
#include <string>
#include <vector>

class SuiteDocument;
class SuiteSection;

// A suite document's sections, as its page styles give them: every page style the text
// uses, in the order it first appears, followed by the styles those hand later pages to
// (a first-page style's follow style). A style's header and footer are the default variant,
// its distinct first-page header and footer the first-page variant, its distinct left-page
// ones the even-page variant. Page styles inherit nothing from each other, so no variant is
// linked. Finding the styles in use reads the whole text, so Count() does it and Item() uses
// what the last count found (the edits a run makes never change which styles are in use).
class SuiteSections : public WordSections
{
public:
    explicit SuiteSections(SuiteDocument &document);
    ~SuiteSections() override;

    int Count() override;
    WordSection &Item(int index) override;

private:
    SuiteDocument &m_document;
    std::vector<std::string> m_styles; // the page styles in use, as last counted
    bool m_counted = false;
    // Handed-out objects, one per style, stay valid until the document goes, as automation
    // objects do.
    std::vector<std::unique_ptr<SuiteSection>> m_issued;
};
