#pragma once

#include "wordautomation.h"

#include <com/sun/star/text/XTextFrame.hpp>

#include <memory>
#include <vector>

class SuiteDocument;

// A frame of the main story. Deleting it keeps its text where the frame was anchored;
// a frame that holds a table (a floating table) is unfloated, which is what switching
// off the table rows' text wrapping means.
class SuiteFrame : public WordFrame, public WordRange, public WordTable, public WordRows
{
public:
    SuiteFrame(SuiteDocument &document,
               com::sun::star::uno::Reference<com::sun::star::text::XTextFrame> frame);

    WordRange &Range() override;
    void Delete() override;

    bool Information(int type) override;
    WordTable &Tables(int index) override;

    WordRows &Rows() override;

    void setWrapAroundText(bool wrap) override;

private:
    bool holdsTable();
    void moveContentOut();

    SuiteDocument &m_document;
    com::sun::star::uno::Reference<com::sun::star::text::XTextFrame> m_frame;
};

// The frames of the main story, as they stand at each call.
class SuiteFrames : public WordFrames
{
public:
    explicit SuiteFrames(SuiteDocument &document);

    int Count() override;
    WordFrame &Item(int index) override;

private:
    std::vector<com::sun::star::uno::Reference<com::sun::star::text::XTextFrame>> bodyFrames();

    SuiteDocument &m_document;
    std::vector<std::unique_ptr<SuiteFrame>> m_items; // handed out; live with the document
};
