#pragma once

#include "automationerror.h"

#include <memory>
#include <string>
#include <vector>

// The word-processor automation object model, reduced to the members the program calls.
// Member names follow the automation model so calling code reads like the classic
// late-bound calls. Strings are UTF-8. Every member may throw AutomationError.
//
// Objects returned by reference are owned by the application and live until Quit().

namespace WordConstants {
constexpr int wdWithInTable = 12;
constexpr int wdStory = 6;
constexpr int wdPrintView = 3;
constexpr int wdSeekMainDocument = 0;
constexpr int wdSeekCurrentPageHeader = 9;
constexpr int wdSeekCurrentPageFooter = 10;
constexpr int wdNoProtection = -1;
constexpr int wdAlignParagraphLeft = 0;
constexpr int wdAlignParagraphCenter = 1;
constexpr int wdAlignParagraphRight = 2;
constexpr int wdAlignParagraphJustify = 3;
constexpr int wdFieldNumPages = 26;
constexpr int wdFieldFileName = 29;
constexpr int wdFieldDate = 31;
constexpr int wdFieldPage = 33;
constexpr int wdFieldSectionPages = 60;
constexpr int wdHeaderFooterPrimary = 1;
constexpr int wdHeaderFooterFirstPage = 2;
constexpr int wdHeaderFooterEvenPages = 3;
} // namespace WordConstants

class WordRows
{
public:
    virtual ~WordRows() = default;
    virtual void setWrapAroundText(bool wrap) = 0;
};

class WordTable
{
public:
    virtual ~WordTable() = default;
    virtual WordRows &Rows() = 0;
};

class WordRange
{
public:
    virtual ~WordRange() = default;
    // Only wdWithInTable (12) is supported; other items throw.
    virtual bool Information(int type) = 0;
    // 1-based; throws when the range holds fewer tables.
    virtual WordTable &Tables(int index) = 0;
    // Moves the window's selection to the start of this range's story, so the selection's
    // operations act there. Ranges that cannot take the selection throw.
    virtual void Select()
    {
        throw AutomationError(AutomationErrors::BadArgument, "This range cannot be selected.");
    }
};

class WordFrame
{
public:
    virtual ~WordFrame() = default;
    virtual WordRange &Range() = 0;
    virtual void Delete() = 0;
};

class WordFrames
{
public:
    virtual ~WordFrames() = default;
    virtual int Count() = 0;
    // 1-based, as the collection stands now.
    virtual WordFrame &Item(int index) = 0;
};

// One header or footer of a section: its default (primary), first-page or even-page
// variant.
class WordHeaderFooter
{
public:
    virtual ~WordHeaderFooter() = default;
    // Whether pages of the section show this variant at all: the default one always; the
    // first-page one when the section has a distinct first page; the even-page one when the
    // document has distinct odd and even pages.
    virtual bool Exists() = 0;
    // The section has none of its own and shows the one of the section before (always
    // false for the first section).
    virtual bool LinkToPrevious() = 0;
    // The story the section shows, its own or the inherited one. Selecting a missing one of
    // the first section creates it, as opening an empty header in the word processor does.
    virtual WordRange &Range() = 0;
};

class WordHeadersFooters
{
public:
    virtual ~WordHeadersFooters() = default;
    // One of the wdHeaderFooter constants above; other values throw.
    virtual WordHeaderFooter &Item(int index) = 0;
};

class WordSection
{
public:
    virtual ~WordSection() = default;
    virtual WordHeadersFooters &Headers() = 0;
    virtual WordHeadersFooters &Footers() = 0;
};

class WordSections
{
public:
    virtual ~WordSections() = default;
    virtual int Count() = 0;
    // 1-based, in document order; throws when the document has fewer sections.
    virtual WordSection &Item(int index) = 0;
};

class WordFont
{
public:
    virtual ~WordFont() = default;
    virtual void setName(const std::string &name) = 0;
    // Takes the size as text, as a late-bound call would; a text that is not a number
    // throws "Type mismatch".
    virtual void setSize(const std::string &points) = 0;
    // Colour number with red in the low byte, then green, then blue.
    virtual void setColor(long color) = 0;
    virtual void setBold(bool on) = 0;
    virtual void setItalic(bool on) = 0;
    virtual void setUnderline(bool on) = 0;
};

class WordParagraphFormat
{
public:
    virtual ~WordParagraphFormat() = default;
    virtual void setAlignment(int alignment) = 0;
};

class WordFields
{
public:
    virtual ~WordFields() = default;
    // Inserts a field of type (one of the wdField constants above) at the insertion point,
    // formatted like text typed there, with its result already computed; other types throw.
    virtual void Add(int type) = 0;
};

class WordSelection
{
public:
    virtual ~WordSelection() = default;
    virtual void EndKey(int unit) = 0;
    virtual void WholeStory() = 0;
    virtual void TypeBackspace() = 0;
    virtual void ClearFormatting() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void TypeText(const std::string &text) = 0;
    virtual WordFont &Font() = 0;
    virtual WordParagraphFormat &ParagraphFormat() = 0;
    virtual WordFields &Fields() = 0;
    // Characters in the story the selection is in, its final paragraph mark included: 1
    // for an empty story.
    virtual long StoryLength() = 0;
};

class WordView
{
public:
    virtual ~WordView() = default;
    virtual int Type() = 0;
    virtual void setType(int type) = 0;
    virtual int SeekView() = 0;
    virtual void setSeekView(int view) = 0;
};

class WordPane
{
public:
    virtual ~WordPane() = default;
    virtual WordView &View() = 0;
    virtual WordSelection &Selection() = 0;
};

class WordWindow
{
public:
    virtual ~WordWindow() = default;
    virtual WordView &View() = 0;
    virtual WordPane &ActivePane() = 0;
    virtual WordSelection &Selection() = 0;
};

class WordDocument
{
public:
    virtual ~WordDocument() = default;
    virtual std::string Name() = 0;
    virtual int ProtectionType() = 0;
    // Without a password; throws when the protection carries one.
    virtual void Unprotect() = 0;
    virtual WordFrames &Frames() = 0;
    virtual WordWindow &ActiveWindow() = 0;
    // The document's sections, as they stand when a member is called.
    virtual WordSections &Sections() = 0;
    // Writes the document to path, replacing an existing file.
    virtual void SaveAs(const std::string &path) = 0;
    virtual bool Saved() = 0;
    virtual void setSaved(bool saved) = 0;
};

class WordDocuments
{
public:
    virtual ~WordDocuments() = default;
    // The opened document becomes the active one.
    virtual WordDocument &Open(const std::string &path) = 0;
};

class WordApplication
{
public:
    virtual ~WordApplication() = default;
    // The default property, compared by callers with the product name.
    virtual std::string Name() = 0;
    virtual WordDocuments &Documents() = 0;
    virtual WordDocument &ActiveDocument() = 0;
    virtual WordWindow &ActiveWindow() = 0;
    virtual void setDisplayAlerts(bool on) = 0;
    virtual std::vector<std::string> FontNames() = 0;
    // Ends the instance, discarding unsaved changes; later calls throw.
    virtual void Quit() = 0;
};

// How the program reaches a word processor: create a new instance, or attach to one
// that is already running. Both throw AutomationError when no instance can be had.
class WordAutomation
{
public:
    virtual ~WordAutomation() = default;
    virtual std::unique_ptr<WordApplication> createApplication() = 0;
    virtual std::unique_ptr<WordApplication> attachToRunning() = 0;
    // A batch run that used this automation is over: helpers started for it (an office
    // suite process) may end now; the next document starts them again.
    virtual void endRun() { }
};
