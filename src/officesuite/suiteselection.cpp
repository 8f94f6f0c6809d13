/*
 * Implements the automation selection as a text cursor in one story, which may be the body or a
 * header or footer. The selection also acts as its own font, paragraph format and fields objects.
 * setStory must run before any command, because each command checks that a story is set, and every
 * model step runs through the session's call under the document's name. Besides the cursor, the
 * selection keeps two pieces of state. A whole-story flag makes typing, pasting and backspace
 * clear the story first, along with its tables and anchored shapes. A list of pending character
 * settings is applied to text typed and fields inserted later. Copy puts a transfer token, a Word
 * package and plain text on the clipboard, and Paste prefers them in that order.
 */
#include "suiteselection.h"

#include "sizetext.h"
#include "suitedocument.h"
#include "suitesession.h"
#include "suitestorypackage.h"
#include "unoutil.h"

#include <com/sun/star/awt/FontSlant.hpp>
#include <com/sun/star/awt/FontUnderline.hpp>
#include <com/sun/star/awt/FontWeight.hpp>
#include <com/sun/star/beans/XMultiPropertyStates.hpp>
#include <com/sun/star/beans/XPropertySet.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/datatransfer/XTransferableSupplier.hpp>
#include <com/sun/star/drawing/XDrawPageSupplier.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/style/NumberingType.hpp>
#include <com/sun/star/style/ParagraphAdjust.hpp>
#include <com/sun/star/table/XTableRows.hpp>
#include <com/sun/star/text/ControlCharacter.hpp>
#include <com/sun/star/text/FilenameDisplayFormat.hpp>
#include <com/sun/star/text/PageNumberType.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextFramesSupplier.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/view/XSelectionSupplier.hpp>

#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

using namespace com::sun::star;
using uno_util::toOUString;

namespace {

// The automation colour number (red in the low byte) as the suite's 0xRRGGBB; the
// automatic colour stays automatic.
sal_Int32 suiteColor(long color)
{
    constexpr long automatic = -16777216; // 0xFF000000
    if (color == automatic)
        return -1;
    // Keeps the low 24 bits and swaps the outer bytes. Red 0x0000FF in automation order becomes
    // 0xFF0000, and green stays in the middle byte.
    const unsigned long value = static_cast<unsigned long>(color) & 0xFFFFFFul;
    return sal_Int32(((value & 0xFF) << 16) | (value & 0xFF00) | ((value >> 16) & 0xFF));
}

std::vector<std::string> paragraphsOf(const std::string &text)
{
    // Splits on CR, LF or a CRLF pair, which counts once. Starting with one empty piece means
    // empty input yields one empty paragraph and a trailing break yields a final empty one; for
    // example, "a\r\nb\n" gives "a", "b" and "".
    std::vector<std::string> pieces(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            pieces.emplace_back();
        } else {
            pieces.back().push_back(c);
        }
    }
    return pieces;
}

uno::Reference<text::XTextRange> rangeOf(const uno::Reference<text::XTextCursor> &cursor)
{
    return uno::Reference<text::XTextRange>(cursor, uno::UNO_QUERY_THROW);
}

bool sameText(const uno::Reference<text::XText> &a, const uno::Reference<text::XText> &b)
{
    // UNO object identity is compared through XInterface rather than through the typed references.
    return uno::Reference<uno::XInterface>(a, uno::UNO_QUERY)
            == uno::Reference<uno::XInterface>(b, uno::UNO_QUERY);
}

// Each paragraph's text and its mark; a table's cells as texts of their own, with one end
// mark per row.
long textLength(const uno::Reference<text::XText> &text)
{
    long length = 0;
    const uno::Reference<container::XEnumerationAccess> blocks(text, uno::UNO_QUERY_THROW);
    const uno::Reference<container::XEnumeration> each = blocks->createEnumeration();
    while (each->hasMoreElements()) {
        const uno::Any block = each->nextElement();
        if (const uno::Reference<text::XTextTable> table(block, uno::UNO_QUERY); table.is()) {
            for (const rtl::OUString &name : table->getCellNames())
                length += textLength(uno::Reference<text::XText>(table->getCellByName(name),
                                                                 uno::UNO_QUERY_THROW));
            // Adds one end mark per row on top of the cells' own lengths. A 2x2 table with one
            // letter in each cell counts 4 × 2 + 2 = 10.
            length += table->getRows()->getCount();
            continue;
        }
        const uno::Reference<text::XTextRange> paragraph(block, uno::UNO_QUERY_THROW);
        // Each paragraph counts its characters plus one for its mark, so a story holding one empty
        // paragraph has length 1.
        length += paragraph->getString().getLength() + 1;
    }
    return length;
}

} // namespace

SuiteSelection::SuiteSelection(SuiteDocument &document)
    : m_document(document)
{
}

template<typename Call>
auto SuiteSelection::call(const char *what, Call &&body) -> decltype(body())
{
    // Checks that the document is open and that a story is set before the body runs.
    requireStory();
    return m_document.session().call(m_document.name(), what, std::forward<Call>(body));
}

void SuiteSelection::requireStory() const
{
    m_document.requireOpen();
    // No story means setStory has not yet run for this selection.
    if (!m_text.is())
        throw AutomationError(AutomationErrors::NoActiveDocument,
                              "This command is not available because no document is open.");
}

void SuiteSelection::setStory(const uno::Reference<text::XText> &text)
{
    m_text = text;
    // The new cursor starts collapsed at the story's start. The whole-story flag and any pending
    // formats left from the former story are dropped.
    m_cursor = m_document.session().call(m_document.name(), "move into the story",
                                         [&] { return text->createTextCursor(); });
    m_cursor->gotoStart(false);
    m_wholeStory = false;
    m_pending.clear();
}

void SuiteSelection::EndKey(int unit)
{
    requireStory();
    // Only the story unit is supported. Moving to the end collapses the cursor and also ends
    // whole-story mode and the pending formats.
    if (unit != WordConstants::wdStory)
        throw AutomationError(AutomationErrors::BadArgument, "Bad parameter");
    call("move to the end", [&] { m_cursor->gotoEnd(false); });
    m_wholeStory = false;
    m_pending.clear();
}

void SuiteSelection::WholeStory()
{
    call("select the story", [&] {
        m_cursor->gotoStart(false);
        m_cursor->gotoEnd(true);
    });
    // The flag makes later typing, pasting and backspace replace the entire story, tables and
    // shapes included, not just the text the cursor spans.
    m_wholeStory = true;
}

void SuiteSelection::TypeBackspace()
{
    call("delete", [&] {
        // There are three cases. The whole story clears everything, a range deletes its text, and
        // a collapsed cursor deletes the character to its left; at the story's start goLeft fails
        // and nothing is deleted.
        if (m_wholeStory) {
            clearStory();
            return;
        }
        if (!m_cursor->isCollapsed()) {
            m_cursor->setString(rtl::OUString());
            return;
        }
        if (m_cursor->goLeft(1, true))
            m_cursor->setString(rtl::OUString());
    });
}

void SuiteSelection::clearStory()
{
    // Tables, frames and pictures anchored in the story go with its text.
    const uno::Reference<container::XEnumerationAccess> blocks(m_text, uno::UNO_QUERY_THROW);
    // Tables are gathered first and removed after the walk, so the text does not change while it
    // is being enumerated.
    std::vector<uno::Reference<text::XTextContent>> tables;
    const uno::Reference<container::XEnumeration> each = blocks->createEnumeration();
    while (each->hasMoreElements()) {
        const uno::Any block = each->nextElement();
        if (uno::Reference<text::XTextTable>(block, uno::UNO_QUERY).is())
            tables.emplace_back(block, uno::UNO_QUERY_THROW);
    }
    for (const auto &table : tables)
        m_text->removeTextContent(table);

    for (const auto &content : shapesInStory())
        m_text->removeTextContent(content);

    // Once the tables and shapes are gone, the remaining text is selected and emptied. This leaves
    // the cursor collapsed at the start with whole-story mode off.
    m_cursor->gotoStart(false);
    m_cursor->gotoEnd(true);
    m_cursor->setString(rtl::OUString());
    m_cursor->gotoStart(false);
    m_wholeStory = false;
}

std::vector<uno::Reference<text::XTextContent>> SuiteSelection::shapesInStory() const
{
    std::vector<uno::Reference<text::XTextContent>> anchored;
    const uno::Reference<drawing::XDrawPageSupplier> pages(m_document.model(),
                                                           uno::UNO_QUERY_THROW);
    // Writer has one draw page; the replacement interface is for documents with several.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const uno::Reference<container::XIndexAccess> shapes(pages->getDrawPage(),
                                                         uno::UNO_QUERY_THROW);
#pragma GCC diagnostic pop
    // Keeps only the draw-page entries that are text content anchored in this story; shapes
    // anchored in another story are left out.
    for (sal_Int32 i = 0; i < shapes->getCount(); ++i) {
        const uno::Reference<text::XTextContent> shape(shapes->getByIndex(i), uno::UNO_QUERY);
        if (!shape.is())
            continue;
        const uno::Reference<text::XTextRange> anchor = shape->getAnchor();
        if (anchor.is() && sameText(anchor->getText(), m_text))
            anchored.push_back(shape);
    }
    return anchored;
}

void SuiteSelection::ClearFormatting()
{
    call("clear the formatting", [&] {
        const uno::Reference<beans::XMultiPropertyStates> states(m_cursor, uno::UNO_QUERY_THROW);
        // Resets every property of the cursor's range to its default, then sets the paragraph
        // style to Standard. Pending character formats are dropped as well.
        states->setAllPropertiesToDefault();
        const uno::Reference<beans::XPropertySet> properties(m_cursor, uno::UNO_QUERY_THROW);
        properties->setPropertyValue(toOUString("ParaStyleName"), uno::Any(toOUString("Standard")));
    });
    m_pending.clear();
}

bool SuiteSelection::storyIsEmpty() const
{
    // Empty means no characters and at most one block. A story holding only an empty paragraph is
    // empty, while a table beside an empty paragraph makes two blocks and is not.
    if (!m_text->getString().isEmpty())
        return false;
    const uno::Reference<container::XEnumerationAccess> blocks(m_text, uno::UNO_QUERY_THROW);
    const uno::Reference<container::XEnumeration> each = blocks->createEnumeration();
    int count = 0;
    while (each->hasMoreElements()) {
        each->nextElement();
        ++count;
    }
    return count <= 1;
}

long SuiteSelection::StoryLength()
{
    // Adds one per anchored shape to the text's count. For example, a story holding "ab" and one
    // picture counts 3 + 1 = 4.
    return call("count the story's characters",
                [&] { return textLength(m_text) + long(shapesInStory().size()); });
}

void SuiteSelection::selectInView(const uno::Reference<text::XTextRange> &range)
{
    // The controller's transfer copies, or pastes at, whatever this view selection marks, so it
    // must be set before each transfer.
    const uno::Reference<view::XSelectionSupplier> view(m_document.model()->getCurrentController(),
                                                        uno::UNO_QUERY_THROW);
    view->select(uno::Any(range));
}

void SuiteSelection::Copy()
{
    call("copy", [&] {
        // A separate cursor covers the current selection, widened to the whole story in
        // whole-story mode, so m_cursor itself is not moved.
        const uno::Reference<text::XTextCursor> range
                = m_text->createTextCursorByRange(rangeOf(m_cursor));
        if (m_wholeStory) {
            range->gotoStart(false);
            range->gotoEnd(true);
        }
        selectInView(rangeOf(range));
        const uno::Reference<datatransfer::XTransferableSupplier> supplier(
                m_document.model()->getCurrentController(), uno::UNO_QUERY_THROW);
        const uno::Reference<datatransfer::XTransferable> data = supplier->getTransferable();
        // The live transfer is kept in the session under a token placed on the clipboard. Paste
        // falls back to the package, then to the plain text, when that token yields no transfer.
        const std::string token = m_document.session().keepTransfer(data);
        // The engine, editing a Word package, takes the story as the body of one.
        const std::string package
                = suite_story::packageOf(m_document.session().runningDesktop(), data);
        m_document.clipboard().setData(
                {{SuiteTransferMime, token},
                 {ClipboardMime::DocxPackage, package},
                 {ClipboardMime::PlainText, uno_util::toUtf8(range->getString())}});
    });
}

void SuiteSelection::Paste()
{
    call("paste", [&] {
        // Whole-story mode clears the story before anything is inserted, whichever source is used.
        if (m_wholeStory)
            clearStory();
        Clipboard &clipboard = m_document.clipboard();
        const std::optional<std::string> token = clipboard.data(SuiteTransferMime);
        // A missing token, or one the session no longer resolves, leaves data empty and sends the
        // paste to the fallbacks below.
        const uno::Reference<datatransfer::XTransferable> data = token
                ? m_document.session().transfer(*token)
                : uno::Reference<datatransfer::XTransferable>();
        if (!data.is()) {
            // A story the engine copied comes as the body of a Word package; text from
            // another program arrives as typed text.
            if (const std::optional<std::string> package
                = clipboard.data(ClipboardMime::DocxPackage)) {
                pastePackage(*package);
                return;
            }
            const std::optional<std::string> text = clipboard.data(ClipboardMime::PlainText);
            if (!text)
                throw AutomationError(AutomationErrors::ClipboardEmpty,
                                      "This method or property is not available because the "
                                      "Clipboard is empty or not valid.");
            insertText(*text);
            return;
        }
        // Emptiness is read before inserting, since the insertion changes it.
        const bool wasEmpty = storyIsEmpty();
        selectInView(rangeOf(m_cursor));
        const uno::Reference<datatransfer::XTransferableSupplier> supplier(
                m_document.model()->getCurrentController(), uno::UNO_QUERY_THROW);
        supplier->insertTransferable(data);
        finishPaste(wasEmpty);
    });
}

void SuiteSelection::pastePackage(const std::string &package)
{
    const bool wasEmpty = storyIsEmpty();
    // A selected range is replaced by the package's content, which goes in at the cursor.
    if (!m_cursor->isCollapsed())
        m_cursor->setString(rtl::OUString());
    suite_story::insertPackage(m_cursor, package);
    finishPaste(wasEmpty);
}

void SuiteSelection::finishPaste(bool wasEmpty)
{
    // Pending formats cover the whole story only when it was empty before the paste, so pasting
    // into existing text keeps the pasted formatting. In every case the cursor then moves,
    // collapsed, to the story's end.
    if (wasEmpty && !m_pending.empty()) {
        // The format chosen for the story covers what was pasted into it.
        const uno::Reference<text::XTextCursor> all = m_text->createTextCursor();
        all->gotoStart(false);
        all->gotoEnd(true);
        applyPending(rangeOf(all));
    }
    m_cursor->gotoEnd(false);
}

void SuiteSelection::TypeText(const std::string &text)
{
    call("type", [&] {
        if (m_wholeStory)
            clearStory();
        insertText(text);
    });
}

WordFields &SuiteSelection::Fields()
{
    requireStory();
    return *this;
}

void SuiteSelection::Add(int type)
{
    const char *service = nullptr;
    std::vector<Setting> settings;
    // Four field types are supported, each a suite field service with its settings; any other type
    // throws before the story is touched. The page field shows the current page in Arabic numbers,
    // and the date field is a date that updates rather than a fixed one.
    switch (type) {
    case WordConstants::wdFieldPage:
        service = "com.sun.star.text.TextField.PageNumber";
        settings = {{"SubType", uno::Any(text::PageNumberType_CURRENT)},
                    {"NumberingType", uno::Any(style::NumberingType::ARABIC)}};
        break;
    case WordConstants::wdFieldNumPages:
        service = "com.sun.star.text.TextField.PageCount";
        settings = {{"NumberingType", uno::Any(style::NumberingType::ARABIC)}};
        break;
    case WordConstants::wdFieldDate:
        service = "com.sun.star.text.TextField.DateTime";
        settings = {{"IsDate", uno::Any(true)}, {"IsFixed", uno::Any(false)}};
        break;
    case WordConstants::wdFieldFileName:
        service = "com.sun.star.text.TextField.FileName";
        settings = {{"FileFormat", uno::Any(text::FilenameDisplayFormat::NAME_AND_EXT)}};
        break;
    default:
        throw AutomationError(AutomationErrors::BadArgument,
                              "The field type " + std::to_string(type)
                                      + " is not supported by LibreOffice.");
    }
    call("insert a field", [&] {
        if (m_wholeStory)
            clearStory();
        if (!m_cursor->isCollapsed())
            m_cursor->setString(rtl::OUString());
        // Any selected text is deleted first, and the field goes in at the collapsed cursor.
        m_cursor->collapseToEnd();
        const uno::Reference<lang::XMultiServiceFactory> factory(m_document.model(),
                                                                 uno::UNO_QUERY_THROW);
        const uno::Reference<beans::XPropertySet> field(
                factory->createInstance(rtl::OUString::createFromAscii(service)),
                uno::UNO_QUERY_THROW);
        for (const auto &[name, value] : settings)
            field->setPropertyValue(rtl::OUString::createFromAscii(name), value);
        const uno::Reference<text::XTextContent> content(field, uno::UNO_QUERY_THROW);
        m_text->insertTextContent(rangeOf(m_cursor), content, false);
        const uno::Reference<text::XTextRange> anchor = content->getAnchor();
        // Pending character formats apply to the field's anchor. The cursor then moves past the
        // field so typing continues after it.
        applyPending(anchor);
        m_cursor->gotoRange(anchor->getEnd(), false);
    });
}

void SuiteSelection::insertText(const std::string &text)
{
    if (!m_cursor->isCollapsed())
        m_cursor->setString(rtl::OUString());
    m_cursor->collapseToEnd();
    bool first = true;
    // Each piece after the first starts with a paragraph break, and an empty piece adds only that
    // break. "a\n\nb" therefore makes three paragraphs with an empty one in the middle.
    for (const std::string &piece : paragraphsOf(text)) {
        if (!first)
            m_text->insertControlCharacter(rangeOf(m_cursor),
                                           text::ControlCharacter::PARAGRAPH_BREAK, false);
        first = false;
        if (piece.empty())
            continue;
        // Absorbing into a collapsed cursor leaves it spanning the new text.
        m_text->insertString(rangeOf(m_cursor), toOUString(piece), true);
        // Each new piece gets the pending formats before the cursor collapses behind it.
        applyPending(rangeOf(m_cursor));
        m_cursor->collapseToEnd();
    }
}

void SuiteSelection::applyPending(const uno::Reference<text::XTextRange> &range)
{
    const uno::Reference<beans::XPropertySet> properties(range, uno::UNO_QUERY_THROW);
    // Settings apply in the order they were first made. A name set twice keeps one entry holding
    // its latest value.
    for (const auto &[name, value] : m_pending)
        properties->setPropertyValue(rtl::OUString::createFromAscii(name), value);
}

// The selection acts as its own font object. Formats set through it are remembered as pending and
// also applied to any selected range.
WordFont &SuiteSelection::Font()
{
    requireStory();
    return *this;
}

WordParagraphFormat &SuiteSelection::ParagraphFormat()
{
    requireStory();
    return *this;
}

void SuiteSelection::setCharacter(const char *name, const uno::Any &value)
{
    call("format the text", [&] {
        bool replaced = false;
        // Names are compared as strings, not pointers. An existing entry takes the new value,
        // otherwise one is appended, so the setting carries over to later typing; a selected range
        // is formatted at once as well.
        for (auto &[kept, keptValue] : m_pending)
            if (std::strcmp(kept, name) == 0) {
                keptValue = value;
                replaced = true;
            }
        if (!replaced)
            m_pending.emplace_back(name, value);
        if (!m_cursor->isCollapsed()) {
            const uno::Reference<beans::XPropertySet> properties(m_cursor, uno::UNO_QUERY_THROW);
            properties->setPropertyValue(rtl::OUString::createFromAscii(name), value);
        }
    });
}

void SuiteSelection::setName(const std::string &name)
{
    requireStory();
    // An empty name leaves the font unchanged. Otherwise the same name goes to the Western, Asian
    // and complex-script fonts.
    if (name.empty())
        return;
    const uno::Any font(toOUString(name));
    setCharacter("CharFontName", font);
    setCharacter("CharFontNameAsian", font);
    setCharacter("CharFontNameComplex", font);
}

void SuiteSelection::setSize(const std::string &points)
{
    requireStory();
    // The size text is read as half points and halved, so 25 half points set 12.5 points. The
    // Western and complex-script heights get the same value.
    const float size = float(halfPointsFromSizeText(points)) / 2.0f;
    setCharacter("CharHeight", uno::Any(size));
    setCharacter("CharHeightComplex", uno::Any(size));
}

void SuiteSelection::setColor(long color)
{
    requireStory();
    // The colour goes through suiteColor, so automation red 255 is stored as 0xFF0000 and the
    // automatic colour as -1.
    setCharacter("CharColor", uno::Any(suiteColor(color)));
}

void SuiteSelection::setBold(bool on)
{
    requireStory();
    setCharacter("CharWeight", uno::Any(on ? awt::FontWeight::BOLD : awt::FontWeight::NORMAL));
}

void SuiteSelection::setItalic(bool on)
{
    requireStory();
    setCharacter("CharPosture", uno::Any(on ? awt::FontSlant_ITALIC : awt::FontSlant_NONE));
}

void SuiteSelection::setUnderline(bool on)
{
    requireStory();
    setCharacter("CharUnderline",
                 uno::Any(on ? awt::FontUnderline::SINGLE : awt::FontUnderline::NONE));
}

void SuiteSelection::setAlignment(int alignment)
{
    requireStory();
    // Automation alignments map to suite paragraph adjustments, with justify mapping to block, and
    // any other value throws before the model is touched. Unlike character formats, the alignment
    // is set on the paragraphs directly and not kept pending.
    style::ParagraphAdjust adjust = style::ParagraphAdjust_LEFT;
    switch (alignment) {
    case WordConstants::wdAlignParagraphLeft:
        break;
    case WordConstants::wdAlignParagraphCenter:
        adjust = style::ParagraphAdjust_CENTER;
        break;
    case WordConstants::wdAlignParagraphRight:
        adjust = style::ParagraphAdjust_RIGHT;
        break;
    case WordConstants::wdAlignParagraphJustify:
        adjust = style::ParagraphAdjust_BLOCK;
        break;
    default:
        throw AutomationError(AutomationErrors::ValueOutOfRange, "Value out of range");
    }
    call("align the paragraph", [&] {
        // The paragraph the insertion point is in, or every selected one, at once; new
        // paragraphs typed from it inherit the alignment.
        const uno::Reference<beans::XPropertySet> properties(m_cursor, uno::UNO_QUERY_THROW);
        properties->setPropertyValue(toOUString("ParaAdjust"), uno::Any(sal_Int16(adjust)));
    });
}
