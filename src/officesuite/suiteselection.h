#pragma once

#include "wordautomation.h"

#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextCursor.hpp>
#include <com/sun/star/uno/Any.hxx>

#include <string>
#include <utility>
#include <vector>

class SuiteDocument;

// The selection in one story of a suite document: an insertion point, or the whole story.
// Font and paragraph settings apply to a selected range at once; on an insertion point
// they wait for the next typed or pasted text, as in the engine.
class SuiteSelection : public WordSelection,
                       public WordFont,
                       public WordParagraphFormat,
                       public WordFields
{
public:
    explicit SuiteSelection(SuiteDocument &document);

    // Moves the selection to the start of another story.
    void setStory(const com::sun::star::uno::Reference<com::sun::star::text::XText> &text);

    void EndKey(int unit) override;
    void WholeStory() override;
    void TypeBackspace() override;
    void ClearFormatting() override;
    void Copy() override;
    void Paste() override;
    void TypeText(const std::string &text) override;
    WordFont &Font() override;
    WordParagraphFormat &ParagraphFormat() override;
    WordFields &Fields() override;
    // Text, paragraph marks and ends of table rows as the automation model counts them,
    // and one for each shape anchored in the story.
    long StoryLength() override;

    void setName(const std::string &name) override;
    void setSize(const std::string &points) override;
    void setColor(long color) override;
    void setBold(bool on) override;
    void setItalic(bool on) override;
    void setUnderline(bool on) override;

    void setAlignment(int alignment) override;

    // The suite's own fields, updated as it lays pages out. It has no count of a section's
    // pages, so that type throws.
    void Add(int type) override;

private:
    using Setting = std::pair<const char *, com::sun::star::uno::Any>;

    template<typename Call>
    auto call(const char *what, Call &&body) -> decltype(body());
    void requireStory() const;
    void setCharacter(const char *name, const com::sun::star::uno::Any &value);
    void clearStory();
    void
    applyPending(const com::sun::star::uno::Reference<com::sun::star::text::XTextRange> &range);
    void insertText(const std::string &text);
    void pastePackage(const std::string &package);
    void finishPaste(bool wasEmpty);
    bool storyIsEmpty() const;
    // Frames, pictures and drawings anchored in the story's text.
    std::vector<com::sun::star::uno::Reference<com::sun::star::text::XTextContent>>
    shapesInStory() const;
    void
    selectInView(const com::sun::star::uno::Reference<com::sun::star::text::XTextRange> &range);

    SuiteDocument &m_document;
    com::sun::star::uno::Reference<com::sun::star::text::XText> m_text;
    com::sun::star::uno::Reference<com::sun::star::text::XTextCursor> m_cursor;
    bool m_wholeStory = false;
    std::vector<Setting> m_pending;
};
