#pragma once

#include "wordautomation.h"

#include <map>
#include <memory>

class SuiteDocument;

// A suite document's sections, as its page styles give them: every page style the text
// uses, in the order it first appears, followed by the styles those hand later pages to
// (a first-page style's follow style). A style's header and footer are the default variant,
// its distinct first-page header and footer the first-page variant, its distinct left-page
// ones the even-page variant. Page styles inherit nothing from each other, so no variant is
// linked.
class SuiteSections : public WordSections
{
public:
    explicit SuiteSections(SuiteDocument &document);
    ~SuiteSections() override;

    int Count() override;
    WordSection &Item(int index) override;

private:
    SuiteDocument &m_document;
    // Handed-out objects stay valid until the document goes, as automation objects do.
    std::map<int, std::unique_ptr<WordSection>> m_issued;
};
