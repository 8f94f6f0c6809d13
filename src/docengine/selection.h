#pragma once

#include "clipboard.h"
#include "runformat.h"
#include "story.h"
#include "typedtext.h"
#include "wordautomation.h"

#include <functional>

class WordPackage;

// The selection of a document window: an insertion point or the whole of one story.
// Editing follows what a word processor does at the keyboard: typed text continues the
// character formatting before the insertion point, with the font set on the selection
// overriding it; Enter (a line break in the typed text) starts a paragraph with the same
// paragraph properties.
class EngineSelection : public WordSelection,
                        public WordFont,
                        public WordParagraphFormat,
                        public WordFields
{
public:
    EngineSelection(WordPackage &package, Clipboard &clipboard, std::function<void()> changed);

    // Puts the insertion point at the start of story.
    void moveTo(const Story &story);
    const Story &story() const { return m_story; }

    void EndKey(int unit) override;
    void WholeStory() override;
    void TypeBackspace() override;
    void ClearFormatting() override;
    void Copy() override;
    void Paste() override;
    void TypeText(const std::string &text) override;
    WordFont &Font() override { return *this; }
    WordParagraphFormat &ParagraphFormat() override { return *this; }
    WordFields &Fields() override { return *this; }
    long StoryLength() override;

    void setName(const std::string &name) override;
    void setSize(const std::string &points) override;
    void setColor(long color) override;
    void setBold(bool on) override;
    void setItalic(bool on) override;
    void setUnderline(bool on) override;

    void setAlignment(int alignment) override;

    void Add(int type) override;

private:
    // Every command starts here: the story is then whole and the caret placed.
    void requireStory();
    void touch();
    void clearStory();
    void deletePreviousCharacter();
    void ensureCaretParagraph();
    void applyFontToSelection();
    std::vector<pugi::xml_node> selectedParagraphs();
    void prepareTyping();
    pugi::xml_node typingRunProperties(pugi::xml_document &scratch);
    pugi::xml_node insertRun(pugi::xml_node runProperties);
    void typeLine(const TypedLine &line, pugi::xml_node runProperties);
    void startNewParagraph();

    WordPackage &m_package;
    Clipboard &m_clipboard;
    std::function<void()> m_changed;
    Story m_story;
    bool m_wholeStory = false;
    Caret m_caret;
    bool m_caretFound = false;
    RunFormat m_pending;
    bool m_formattingCleared = false;
};
