/*
 * Implements a window's selection over the XML tree of one story in a WordPackage. Each public
 * command starts with requireStory, which throws when there is no story and places the caret: a
 * paragraph plus the node after which new content goes. The command then edits the tree at the
 * caret, or over every paragraph when the whole story is selected. Editing commands end with
 * touch, which marks the part changed and calls the changed callback. Font setters gather
 * properties into m_pending, which is applied to the whole story at once or held for the next
 * typed text.
 */
#include "selection.h"

#include "sizetext.h"
#include "xmlio.h"

#include "automationerror.h"
#include "fieldcodes.h"
#include "memoryclipboard.h"
#include "storyblocks.h"
#include "storyclip.h"
#include "storydocument.h"
#include "storylength.h"
#include "wordpackage.h"

namespace {

// Element and attribute names follow the root element of the story's document.
wml::Names namesOf(const Story &story)
{
    return wml::Names(xmlio::rootElementOf(story.root));
}

const char *alignmentValue(int alignment)
{
    // "both" is the jc value for justified text. Any other constant throws before setAlignment
    // changes a paragraph.
    switch (alignment) {
    case WordConstants::wdAlignParagraphLeft:
        return "left";
    case WordConstants::wdAlignParagraphCenter:
        return "center";
    case WordConstants::wdAlignParagraphRight:
        return "right";
    case WordConstants::wdAlignParagraphJustify:
        return "both";
    default:
        throw AutomationError(AutomationErrors::ValueOutOfRange,
                              "The alignment value " + std::to_string(alignment)
                                      + " is out of range.");
    }
}

// Formatting kept on a paragraph mark that typed text must not inherit.
bool isMarkOnlyProperty(pugi::xml_node property, const wml::Names &names)
{
    for (const char *local : {"ins", "del", "moveFrom", "moveTo", "rPrChange"})
        if (wml::isW(property, names, local))
            return true;
    return false;
}

} // namespace

EngineSelection::EngineSelection(WordPackage &package, Clipboard &clipboard,
                                 std::function<void()> changed)
    : m_package(package)
    , m_clipboard(clipboard)
    , m_changed(std::move(changed))
{
}

void EngineSelection::moveTo(const Story &story)
{
    // Clears the whole-story flag, any held font and cleared formatting, so nothing from the
    // previous story carries over.
    m_story = story;
    m_wholeStory = false;
    m_pending = {};
    m_formattingCleared = false;
    // The main story's tree may be a skeleton until a command works in it; its caret is
    // found in the whole tree then.
    m_caretFound = story.kind != StoryKind::Main;
    // Drops caret nodes that belonged to the previous story.
    m_caret = {};
    if (m_caretFound)
        m_caret = {storyblocks::firstParagraph(story.root, namesOf(story)), {}};
}

void EngineSelection::requireStory()
{
    if (!m_story)
        throw AutomationError(AutomationErrors::NoActiveDocument,
                              "This command is not available because no document is open.");
    if (m_caretFound)
        return;
    // firstParagraph may return null for an empty story; ensureCaretParagraph then creates a
    // paragraph when one is needed.
    m_package.xml(m_story.partName); // expanded in place: m_story.root stays valid
    m_caret = {storyblocks::firstParagraph(m_story.root, namesOf(m_story)), {}};
    m_caretFound = true;
}

void EngineSelection::touch()
{
    m_package.markChanged(m_story.partName);
    m_changed();
}

void EngineSelection::EndKey(int unit)
{
    requireStory();
    if (unit != WordConstants::wdStory)
        throw AutomationError(AutomationErrors::BadArgument, "Only the story unit is supported.");
    const wml::Names names = namesOf(m_story);
    // Moving the insertion point drops the held font and the cleared-formatting flag, as moveTo
    // does.
    m_wholeStory = false;
    m_pending = {};
    m_formattingCleared = false;
    m_caret.paragraph = storyblocks::lastParagraph(m_story.root, names);
    // Placing the caret after the last child makes text typed next go after everything in the last
    // paragraph.
    m_caret.after = m_caret.paragraph ? m_caret.paragraph.last_child() : pugi::xml_node();
}

long EngineSelection::StoryLength()
{
    requireStory();
    return storyLength(m_story.root, namesOf(m_story));
}

void EngineSelection::WholeStory()
{
    requireStory();
    // Only a flag: the caret stays where it was and is reset when the story is cleared.
    m_wholeStory = true;
}

void EngineSelection::TypeBackspace()
{
    requireStory();
    if (m_wholeStory)
        clearStory();
    else
        deletePreviousCharacter();
    touch();
}

// Leaves one empty paragraph followed by the body's sectPr. The properties are copied before the
// loop removes the last paragraph that holds them.
void EngineSelection::clearStory()
{
    const wml::Names names = namesOf(m_story);
    // The final paragraph mark cannot be deleted; it keeps its paragraph properties.
    pugi::xml_node last = storyblocks::lastParagraph(m_story.root, names);
    pugi::xml_node keptProperties = last ? last.child(names.w("pPr").c_str()) : pugi::xml_node();

    pugi::xml_node paragraph = m_story.root.prepend_child(names.w("p").c_str());
    if (keptProperties) {
        pugi::xml_node copy = paragraph.append_copy(keptProperties);
        // A copied sectPr would make the remaining paragraph end a section of its own.
        copy.remove_child(names.w("sectPr").c_str());
    }
    for (pugi::xml_node child = paragraph.next_sibling(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (!wml::isW(child, names, "sectPr")) // the body's own section stays
            m_story.root.remove_child(child);
        child = next;
    }
    m_wholeStory = false;
    // The caret sits after the copied pPr, or at the front when there is none.
    m_caret = {paragraph, paragraph.child(names.w("pPr").c_str())};
}

void EngineSelection::deletePreviousCharacter()
{
    const wml::Names names = namesOf(m_story);
    ensureCaretParagraph();
    // Walks back over the runs before the caret, and within each run from its last child. Empty
    // text elements are passed over, and children such as rPr are skipped.
    for (pugi::xml_node run = storyblocks::runBefore(m_caret, names); run;
         run = run.previous_sibling(names.w("r").c_str())) {
        for (pugi::xml_node piece = run.last_child(); piece; piece = piece.previous_sibling()) {
            if (wml::isW(piece, names, "t")) {
                std::string text = piece.text().get();
                if (text.empty())
                    continue;
                dropLastCharacter(text);
                piece.text().set(text.c_str());
                return;
            }
            if (wml::isW(piece, names, "tab") || wml::isW(piece, names, "br")
                || wml::isW(piece, names, "cr")) {
                // A tab or break is one character, so the whole element goes.
                run.remove_child(piece);
                return;
            }
        }
    }
    // At the paragraph's start: join it to the paragraph before.
    pugi::xml_node previous = m_caret.paragraph.previous_sibling();
    // Comments and other non-element nodes between paragraphs are skipped.
    while (previous && previous.type() != pugi::node_element)
        previous = previous.previous_sibling();
    // Before a table, or at the start of the story, Backspace does nothing.
    if (!previous || !wml::isW(previous, names, "p"))
        return;
    pugi::xml_node joinPoint = previous.last_child();
    for (pugi::xml_node child = m_caret.paragraph.first_child(); child;) {
        pugi::xml_node next = child.next_sibling();
        if (!wml::isW(child, names, "pPr"))
            previous.append_move(child);
        child = next;
    }
    m_caret.paragraph.parent().remove_child(m_caret.paragraph);
    // The caret lands at the join: after the former last child of the paragraph before, or at its
    // front when it was empty.
    m_caret = {previous, joinPoint};
}

void EngineSelection::ensureCaretParagraph()
{
    if (m_caret.paragraph)
        return;
    const wml::Names names = namesOf(m_story);
    pugi::xml_node sect = m_story.root.child(names.w("sectPr").c_str());
    // The body's sectPr has to stay the last child, so the new paragraph goes before it.
    m_caret.paragraph = sect ? m_story.root.insert_child_before(names.w("p").c_str(), sect)
                             : m_story.root.append_child(names.w("p").c_str());
    m_caret.after = {};
}

std::vector<pugi::xml_node> EngineSelection::selectedParagraphs()
{
    if (m_wholeStory)
        return storyblocks::allParagraphs(m_story.root, namesOf(m_story));
    ensureCaretParagraph();
    return {m_caret.paragraph};
}

void EngineSelection::ClearFormatting()
{
    requireStory();
    const wml::Names names = namesOf(m_story);
    m_pending = {};
    // This makes text typed next ignore the formatting before the caret. At an insertion point
    // only the caret paragraph's pPr is cleared, and its runs keep their rPr.
    m_formattingCleared = true;
    for (pugi::xml_node paragraph : selectedParagraphs()) {
        pugi::xml_node pPr = paragraph.child(names.w("pPr").c_str());
        for (pugi::xml_node child = pPr.first_child(); child;) {
            pugi::xml_node next = child.next_sibling();
            // Paragraph properties go, but a section break held in the pPr stays.
            if (!wml::isW(child, names, "sectPr"))
                pPr.remove_child(child);
            child = next;
        }
        if (!m_wholeStory)
            continue;
        const std::string runName = names.w("r"); // the iterator keeps the pointer
        for (pugi::xml_node run : paragraph.children(runName.c_str()))
            run.remove_child(names.w("rPr").c_str());
    }
    touch();
}

void EngineSelection::applyFontToSelection()
{
    // Nothing changes in the tree, so no touch. m_pending keeps the font for typing either way.
    if (!m_wholeStory)
        return; // held for the text typed next
    const wml::Names names = namesOf(m_story);
    for (pugi::xml_node paragraph : storyblocks::allParagraphs(m_story.root, names)) {
        pugi::xml_node pPr = wml::ensureProperties(paragraph, names, "pPr");
        // The paragraph mark gets the font too, so a run typed into an emptied paragraph later
        // starts from it.
        m_pending.applyTo(wml::ensureProperty(pPr, names, "rPr"), names);
        // A descendant search also reaches runs nested inside other elements of the paragraph.
        for (pugi::xpath_node found :
             paragraph.select_nodes(("descendant::" + names.w("r")).c_str()))
            m_pending.applyTo(wml::ensureProperties(found.node(), names, "rPr"), names);
    }
    touch();
}

void EngineSelection::setName(const std::string &name)
{
    requireStory();
    // An empty name leaves the held font as it was.
    if (name.empty())
        return;
    m_pending.fontName = name;
    applyFontToSelection();
}

void EngineSelection::setSize(const std::string &points)
{
    requireStory();
    m_pending.halfPoints = halfPointsFromSizeText(points);
    applyFontToSelection();
}

void EngineSelection::setColor(long color)
{
    requireStory();
    m_pending.color = colorFromNumber(color);
    applyFontToSelection();
}

void EngineSelection::setBold(bool on)
{
    requireStory();
    m_pending.bold = on;
    applyFontToSelection();
}

void EngineSelection::setItalic(bool on)
{
    requireStory();
    m_pending.italic = on;
    applyFontToSelection();
}

void EngineSelection::setUnderline(bool on)
{
    requireStory();
    m_pending.underline = on;
    applyFontToSelection();
}

void EngineSelection::setAlignment(int alignment)
{
    requireStory();
    // Validated before the loop, so an out-of-range value leaves every paragraph unchanged.
    const char *value = alignmentValue(alignment);
    const wml::Names names = namesOf(m_story);
    for (pugi::xml_node paragraph : selectedParagraphs()) {
        pugi::xml_node pPr = wml::ensureProperties(paragraph, names, "pPr");
        wml::setProperty(pPr, names, "jc").append_attribute(names.a("val").c_str()) = value;
    }
    touch();
}

void EngineSelection::prepareTyping()
{
    if (m_wholeStory)
        clearStory(); // typing replaces the selection
    ensureCaretParagraph();
}

// The formatting of text typed at the insertion point: that of the run before it (or of
// the paragraph mark), with the font set on the selection on top.
pugi::xml_node EngineSelection::typingRunProperties(pugi::xml_document &scratch)
{
    // The properties are built in the caller's scratch document and copied into each run by
    // insertRun. The returned node stays valid only as long as scratch lives.
    const wml::Names names = namesOf(m_story);
    pugi::xml_node runProperties = scratch.append_child(names.w("rPr").c_str());
    if (!m_formattingCleared) {
        // Without a run before the caret, the paragraph mark's rPr supplies the formatting.
        pugi::xml_node before = storyblocks::runBefore(m_caret, names);
        pugi::xml_node source = before
                ? before.child(names.w("rPr").c_str())
                : m_caret.paragraph.child(names.w("pPr").c_str()).child(names.w("rPr").c_str());
        for (pugi::xml_node property : source.children())
            if (!isMarkOnlyProperty(property, names))
                runProperties.append_copy(property);
    }
    // Applied last, so the held font overrides what was inherited.
    m_pending.applyTo(runProperties, names);
    return runProperties;
}

void EngineSelection::TypeText(const std::string &text)
{
    requireStory();
    prepareTyping();
    pugi::xml_document scratch;
    const pugi::xml_node runProperties = typingRunProperties(scratch); // fixed for the whole text

    const std::vector<TypedLine> lines = splitTypedText(text);
    // Each line after the first starts a new paragraph, so three lines make two new paragraphs.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0)
            startNewParagraph();
        typeLine(lines[i], runProperties);
    }
    touch();
}

void EngineSelection::Add(int type)
{
    requireStory();
    const std::optional<FieldCode> code = fieldCodeFor(type, m_package.fileName());
    // This check comes before prepareTyping, so an unsupported type leaves the selection and tree
    // unchanged.
    if (!code)
        throw AutomationError(AutomationErrors::BadArgument,
                              "The field type " + std::to_string(type) + " is not supported.");
    prepareTyping();
    pugi::xml_document scratch;
    const pugi::xml_node runProperties = typingRunProperties(scratch);
    const wml::Names names = namesOf(m_story);

    // A complex field: every run carries the typed format so the updated result keeps it.
    const auto fieldChar = [&](const char *kind) {
        // insertRun moves the caret after each run, so the five runs keep their order: begin,
        // instruction, separate, result, end.
        insertRun(runProperties)
                .append_child(names.w("fldChar").c_str())
                .append_attribute(names.a("fldCharType").c_str())
                .set_value(kind);
    };
    const auto textRun = [&](const char *element, const std::string &text) {
        pugi::xml_node t = insertRun(runProperties).append_child(names.w(element).c_str());
        // Keeps leading and trailing spaces of the text.
        t.append_attribute("xml:space") = "preserve";
        t.text().set(text.c_str());
    };
    fieldChar("begin");
    textRun("instrText", code->instruction);
    fieldChar("separate");
    textRun("t", code->result);
    fieldChar("end");
    touch();
}

void EngineSelection::startNewParagraph()
{
    const wml::Names names = namesOf(m_story);
    pugi::xml_node current = m_caret.paragraph;
    // The new paragraph takes a copy of the current pPr without its sectPr, as Enter keeps
    // paragraph properties.
    pugi::xml_node fresh = current.parent().insert_child_after(names.w("p").c_str(), current);
    if (pugi::xml_node pPr = current.child(names.w("pPr").c_str())) {
        pugi::xml_node copy = fresh.append_copy(pPr);
        copy.remove_child(names.w("sectPr").c_str());
    }
    // Whatever followed the insertion point moves to the new paragraph.
    pugi::xml_node moveFrom = m_caret.after ? m_caret.after.next_sibling() : current.first_child();
    while (moveFrom) {
        pugi::xml_node next = moveFrom.next_sibling();
        if (!wml::isW(moveFrom, names, "pPr"))
            fresh.append_move(moveFrom);
        moveFrom = next;
    }
    // The caret goes to the start of the new paragraph, after its pPr.
    m_caret = {fresh, fresh.child(names.w("pPr").c_str())};
}

pugi::xml_node EngineSelection::insertRun(pugi::xml_node runProperties)
{
    const wml::Names names = namesOf(m_story);
    pugi::xml_node paragraph = m_caret.paragraph;
    pugi::xml_node run;
    // New content goes after the caret node, else just after pPr, which must stay the first child,
    // else at the front.
    if (m_caret.after)
        run = paragraph.insert_child_after(names.w("r").c_str(), m_caret.after);
    else if (pugi::xml_node pPr = paragraph.child(names.w("pPr").c_str()))
        run = paragraph.insert_child_after(names.w("r").c_str(), pPr);
    else
        run = paragraph.prepend_child(names.w("r").c_str());
    // An empty rPr is not copied, so unformatted runs carry none.
    if (runProperties.first_child())
        run.append_copy(runProperties);
    m_caret.after = run;
    return run;
}

void EngineSelection::typeLine(const TypedLine &line, pugi::xml_node runProperties)
{
    // An empty line adds no run, so an empty line between breaks gives only an empty paragraph.
    if (line.empty())
        return;
    const wml::Names names = namesOf(m_story);
    pugi::xml_node run = insertRun(runProperties);
    for (const TypedPiece &piece : line) {
        if (piece.kind == TypedPiece::Tab) {
            run.append_child(names.w("tab").c_str());
        } else if (piece.kind == TypedPiece::Break) {
            run.append_child(names.w("br").c_str());
        } else {
            pugi::xml_node t = run.append_child(names.w("t").c_str());
            t.append_attribute("xml:space") = "preserve";
            t.text().set(piece.text.c_str());
        }
    }
}

void EngineSelection::Copy()
{
    requireStory();
    // Only a whole-story selection can be copied.
    if (!m_wholeStory)
        throw AutomationError(AutomationErrors::ClipboardEmpty,
                              "This command is not available because no text is selected.");
    copyStory(m_package, m_story, m_clipboard);
}

void EngineSelection::Paste()
{
    requireStory();
    // Pasting over a whole-story selection replaces it, like typing.
    if (m_wholeStory)
        clearStory();
    ensureCaretParagraph();
    // The clipboard's own story format comes first. Without it a Word package is used, and then
    // plain text.
    if (!m_clipboard.hasFormat(ClipboardMime::Story)) {
        // A story copied by a program that writes Word packages (the office suite, from a
        // template of another format) comes as the body of one.
        if (const auto package = m_clipboard.data(ClipboardMime::DocxPackage)) {
            MemoryClipboard story;
            // The package body is wrapped as a story in a private clipboard, so pasteStory handles
            // it like a copied story.
            story.setData({{ClipboardMime::Story, storydocument::bodyOf(*package).encode()}});
            m_caret = pasteStory(m_package, m_story, m_caret, story);
            touch();
            return;
        }
        // Text from another program arrives as typed text.
        if (const auto text = m_clipboard.data(ClipboardMime::PlainText)) {
            // TypeText places the caret and calls touch itself.
            TypeText(*text);
            return;
        }
    }
    // pasteStory returns where the caret ends up after the pasted content.
    m_caret = pasteStory(m_package, m_story, m_caret, m_clipboard);
    touch();
}
