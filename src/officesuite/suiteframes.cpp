/*
 * Exposes the frames anchored in the main text as automation frames. SuiteFrames re-reads the
 * frame list from the model at each Count or Item call, and Item wraps the chosen frame in a
 * SuiteFrame kept in m_items. A SuiteFrame serves as its own range, table and rows object. Testing
 * it for a table walks the frame's top-level blocks. Delete, or switching wrapping off, moves the
 * frame's content out through the controller's transfer and removes the frame. Every call first
 * checks that the document is open, then runs its model work through the session's call with the
 * document's name and a description of the action.
 */
#include "suiteframes.h"

#include "suitedocument.h"
#include "suitesession.h"
#include "unoutil.h"

#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XIndexAccess.hpp>
#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextFramesSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

using namespace com::sun::star;

SuiteFrame::SuiteFrame(SuiteDocument &document, uno::Reference<text::XTextFrame> frame)
    : m_document(document)
    , m_frame(std::move(frame))
{
}

WordRange &SuiteFrame::Range()
{
    m_document.requireOpen();
    // The frame acts as its own range, so Information and Tables asked of the range reach this
    // same frame.
    return *this;
}

bool SuiteFrame::Information(int type)
{
    m_document.requireOpen();
    // Only the in-table query is answered; any other information type is rejected before the model
    // is touched.
    if (type != WordConstants::wdWithInTable)
        throw AutomationError(AutomationErrors::BadArgument, "Bad parameter");
    return m_document.session().call(m_document.name(), "look into a frame",
                                     [&] { return holdsTable(); });
}

WordTable &SuiteFrame::Tables(int index)
{
    m_document.requireOpen();
    // Only index 1 exists, and only when the frame holds a table; the frame itself then stands for
    // that table. Tables(2), or Tables(1) on a frame holding only text, throws.
    if (index != 1 || !Information(WordConstants::wdWithInTable))
        throw AutomationError(AutomationErrors::ValueOutOfRange,
                              "The requested member of the collection does not exist.");
    return *this;
}

WordRows &SuiteFrame::Rows()
{
    m_document.requireOpen();
    return *this;
}

void SuiteFrame::setWrapAroundText(bool wrap)
{
    m_document.requireOpen();
    // Turning wrapping on changes nothing. Turning it off unfloats the table by doing exactly what
    // Delete does.
    if (wrap)
        return;
    m_document.session().call(m_document.name(), "unfloat a table", [&] { moveContentOut(); });
}

void SuiteFrame::Delete()
{
    m_document.requireOpen();
    m_document.session().call(m_document.name(), "remove a frame", [&] { moveContentOut(); });
}

bool SuiteFrame::holdsTable()
{
    // Walks the frame text's top-level blocks (paragraphs and tables) and stops at the first one
    // that is a table.
    const uno::Reference<container::XEnumerationAccess> blocks(m_frame->getText(),
                                                               uno::UNO_QUERY_THROW);
    const uno::Reference<container::XEnumeration> each = blocks->createEnumeration();
    while (each->hasMoreElements())
        if (uno::Reference<text::XTextTable>(each->nextElement(), uno::UNO_QUERY).is())
            return true;
    return false;
}

void SuiteFrame::moveContentOut()
{
    // The frame's content travels through the suite's own transfer, which keeps its
    // formatting, tables and pictures, to where the frame was anchored.
    const uno::Reference<frame::XController> controller
            = m_document.model()->getCurrentController();
    // The same controller serves both as the view selection that marks the content and as the
    // transfer source and target.
    const uno::Reference<view::XSelectionSupplier> view(controller, uno::UNO_QUERY_THROW);
    const uno::Reference<datatransfer::XTransferableSupplier> transfer(controller,
                                                                       uno::UNO_QUERY_THROW);
    const uno::Reference<text::XText> inside = m_frame->getText();
    const uno::Reference<text::XTextCursor> content = inside->createTextCursor();
    content->gotoStart(false);
    content->gotoEnd(true);
    const bool table = holdsTable();
    uno::Reference<datatransfer::XTransferable> data;
    // A frame with no text and no table has nothing to carry, so data stays empty and the frame is
    // only removed. A table counts even when the cursor spanning the content is collapsed.
    if (!content->isCollapsed() || table) {
        view->select(uno::Any(uno::Reference<text::XTextRange>(content, uno::UNO_QUERY_THROW)));
        data = transfer->getTransferable();
    }
    // The target cursor is built from the anchor before the frame is removed, since the anchor is
    // read from the frame.
    const uno::Reference<text::XTextRange> anchor = m_frame->getAnchor();
    const uno::Reference<text::XText> outside = anchor->getText();
    const uno::Reference<text::XTextCursor> at
            = outside->createTextCursorByRange(anchor->getStart());
    // The frame is removed even when there is nothing to paste back.
    outside->removeTextContent(uno::Reference<text::XTextContent>(m_frame, uno::UNO_QUERY_THROW));
    if (!data.is())
        return;
    // A frame anchored at the start of a paragraph (a Word frame always is) held paragraphs
    // of their own: they stay paragraphs before that one instead of running into its text.
    // A table arrives as a block of its own anyway.
    const uno::Reference<text::XParagraphCursor> paragraph(at, uno::UNO_QUERY);
    if (paragraph.is() && paragraph->isStartOfParagraph() && !table) {
        outside->insertControlCharacter(uno::Reference<text::XTextRange>(at, uno::UNO_QUERY_THROW),
                                        text::ControlCharacter::PARAGRAPH_BREAK, false);
        // Stepping left puts the cursor before the new break, at the end of the empty paragraph
        // just made. The pasted paragraphs therefore land ahead of the anchoring paragraph.
        at->goLeft(1, false);
    }
    // Selecting the cursor in the view is what makes insertTransferable paste at that point.
    view->select(uno::Any(uno::Reference<text::XTextRange>(at, uno::UNO_QUERY_THROW)));
    transfer->insertTransferable(data);
}

SuiteFrames::SuiteFrames(SuiteDocument &document)
    : m_document(document)
{
}

// Keeps only the frames whose anchor text is the body, compared as XInterface identities. Frames
// anchored in headers, footers or other frames are left out, and entries that are not text frames
// are skipped.
std::vector<uno::Reference<text::XTextFrame>> SuiteFrames::bodyFrames()
{
    const uno::Reference<text::XTextDocument> document(m_document.model(), uno::UNO_QUERY_THROW);
    const uno::Reference<uno::XInterface> body(document->getText(), uno::UNO_QUERY);
    const uno::Reference<text::XTextFramesSupplier> supplier(m_document.model(),
                                                             uno::UNO_QUERY_THROW);
    const uno::Reference<container::XIndexAccess> frames(supplier->getTextFrames(),
                                                         uno::UNO_QUERY_THROW);
    std::vector<uno::Reference<text::XTextFrame>> result;
    for (sal_Int32 i = 0; i < frames->getCount(); ++i) {
        const uno::Reference<text::XTextFrame> frame(frames->getByIndex(i), uno::UNO_QUERY);
        if (!frame.is())
            continue;
        const uno::Reference<text::XTextRange> anchor = frame->getAnchor();
        if (anchor.is()
            && uno::Reference<uno::XInterface>(anchor->getText(), uno::UNO_QUERY) == body)
            result.push_back(frame);
    }
    return result;
}

int SuiteFrames::Count()
{
    m_document.requireOpen();
    return m_document.session().call(m_document.name(), "count the frames",
                                     [&] { return int(bodyFrames().size()); });
}

WordFrame &SuiteFrames::Item(int index)
{
    m_document.requireOpen();
    const std::vector<uno::Reference<text::XTextFrame>> frames = m_document.session().call(
            m_document.name(), "find a frame", [&] { return bodyFrames(); });
    // The index is one-based: with three body frames, 1 to 3 are valid and 0 or 4 throw.
    if (index < 1 || std::size_t(index) > frames.size())
        throw AutomationError(AutomationErrors::ValueOutOfRange,
                              "The requested member of the collection does not exist.");
    // A new SuiteFrame is made on every call, even for an index asked before. It is kept in
    // m_items so the returned reference stays valid while the collection lives.
    m_items.push_back(std::make_unique<SuiteFrame>(m_document, frames[std::size_t(index) - 1]));
    return *m_items.back();
}
