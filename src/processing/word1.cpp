/*
 * Builds ordered lists of editing statements for header and footer work and hands each list to an
 * EditingFrame, with a report location, the story and, when editing, a scope. Typing clears the
 * story or moves to its end, applies the format, then types text pieces and fields. Pasting
 * clears, formats and pastes the clipboard, and copying selects a Template story and copies it.
 * Statements capture their method's locals by reference, so each list runs inside the call that
 * built it. Job-based entries format from a FixedTextFormat of the job, the named ones from the
 * story's live format source.
 */
#include "word1.h"

#include "clipboardformat.h"
#include "errorreport.h"
#include "placeholders.h"
#include "textformat.h"
#include "wordautomation.h"

namespace {

using Statement = EditingFrame::Statement;
constexpr bool Essential = true;

// Every statement acts through the active window's selection, so each step starts where the one
// before left it.
WordSelection &selectionOf(WordDocument &document)
{
    return document.ActiveWindow().Selection();
}

// Exact, case-sensitive: the first match sets one property and nothing else.
void applyTypeStyle(WordFont &font, const QString &style)
{
    if (style == QLatin1String("Bold"))
        font.setBold(true);
    else if (style == QLatin1String("Italic"))
        font.setItalic(true);
    else if (style == QLatin1String("Underline"))
        font.setUnderline(true);
}

// Exact, case-sensitive; "Left" and anything unknown leave the paragraph as it was.
void applyAlignment(WordParagraphFormat &format, const QString &alignment)
{
    if (alignment == QLatin1String("Right"))
        format.setAlignment(WordConstants::wdAlignParagraphRight);
    else if (alignment == QLatin1String("Center"))
        format.setAlignment(WordConstants::wdAlignParagraphCenter);
    else if (alignment == QLatin1String("Justify"))
        format.setAlignment(WordConstants::wdAlignParagraphJustify);
}

// Font name, size, colour, type style, alignment: each value read as it is applied. A value
// the word processor refuses is reported and the text still goes in.
std::vector<Statement> formatStatements(TextFormatSource &format)
{
    // The lambdas hold a reference to format, which must stay alive until the list has run.
    return {
            {[&format](WordDocument &d) {
                selectionOf(d).Font().setName(format.fontName().toStdString());
            }},
            {[&format](WordDocument &d) {
                selectionOf(d).Font().setSize(format.fontSize().toStdString());
            }},
            {[&format](WordDocument &d) { selectionOf(d).Font().setColor(format.color()); }},
            {[&format](WordDocument &d) { applyTypeStyle(selectionOf(d).Font(), format.style()); }},
            {[&format](WordDocument &d) {
                applyAlignment(selectionOf(d).ParagraphFormat(), format.alignment());
            }},
    };
}

// Four report locations: one per story for adding, and one per story for clearing and adding.
const ReportLocation &textLocation(Story story, bool clearFirst)
{
    if (story == Story::Header)
        return clearFirst ? ReportLocations::Word1_ClearAndAddHeaderToFile
                          : ReportLocations::Word1_AddHeaderToFile;
    return clearFirst ? ReportLocations::Word1_ClearAndAddFooterToFile
                      : ReportLocations::Word1_AddFooterToFile;
}

} // namespace

Word1::Word1(WordAutomation &automation, Clipboard &clipboard, Dialogs &dialogs,
             TextFormatSource &headerFormat, TextFormatSource &footerFormat)
    : m_automation(automation)
    , m_clipboard(clipboard)
    , m_dialogs(dialogs)
    , m_headerFormat(headerFormat)
    , m_footerFormat(footerFormat)
{
}

TextFormatSource &Word1::formatOf(Story story) const
{
    return story == Story::Header ? m_headerFormat : m_footerFormat;
}

EditOutcome Word1::addText(Story story, const StoryJob &job, const QString &pathToOpen,
                           const QString &outputPath)
{
    // Built from the job's format; the statements refer to it, so it lives until typeText returns.
    FixedTextFormat format(job.format);
    // Cleared stories have no text to start a new line after.
    const bool newLine = job.startOnNewLine && !job.clearFirst;
    // typeText is shared with the named entries; only this path passes a new-line choice.
    return typeText(story, job.clearFirst, format, pathToOpen, job.text, outputPath, job.scope,
                    newLine);
}

EditOutcome Word1::typeText(Story story, bool clearFirst, TextFormatSource &format,
                            const QString &pathToOpen, const QString &text,
                            const QString &outputPath, StoryScope scope, bool newLine)
{
    std::vector<Statement> statements;
    // Set when the story has text: a line break typed first then ends its last paragraph.
    // An empty story would only gain an empty first line.
    bool breakFirst = false;
    if (clearFirst) {
        // Selecting the whole story and deleting it empties the story before anything is typed.
        statements.push_back({[](WordDocument &d) { selectionOf(d).WholeStory(); }, Essential});
        statements.push_back({[](WordDocument &d) { selectionOf(d).TypeBackspace(); }, Essential});
    } else {
        // Straight after the existing content: the text continues its last paragraph.
        statements.push_back(
                {[](WordDocument &d) { selectionOf(d).EndKey(WordConstants::wdStory); },
                 Essential});
        if (newLine)
            statements.push_back({[&breakFirst](WordDocument &d) {
                                      // A story length of 1 is taken as empty; anything longer
                                      // means a break is needed.
                                      breakFirst = selectionOf(d).StoryLength() > 1;
                                  },
                                  Essential});
    }
    // Formatting follows the positioning, so it applies at the point where the text goes in.
    for (Statement &statement : formatStatements(format))
        statements.push_back(std::move(statement));
    // Text between placeholders is typed as it stands; each placeholder becomes a field.
    std::vector<TypedSegment> segments = splitPlaceholders(text);
    // An empty text still gets one empty segment, so a break can still be typed with it.
    if (segments.empty())
        segments.push_back({});
    // The break goes in with the first typed text, which so keeps the formatting of the
    // text before it; before a field it is typed on its own.
    if (newLine && segments.front().fieldType != 0)
        statements.push_back({[&breakFirst](WordDocument &d) {
                                  if (breakFirst)
                                      selectionOf(d).TypeText("\r");
                              },
                              Essential});
    // Each typing statement refers to its string in typed; reserving for every segment keeps
    // push_back from reallocating, which would leave earlier references dangling.
    std::vector<std::string> typed;
    typed.reserve(segments.size());
    for (const TypedSegment &segment : segments) {
        if (segment.fieldType != 0) {
            const int type = segment.fieldType;
            statements.push_back(
                    {[type](WordDocument &d) { selectionOf(d).Fields().Add(type); }, Essential});
            continue;
        }
        // Only the front segment carries the break, and only when it is text; breakFirst is read
        // when the statement runs, after the length check has set it.
        const bool first = &segment == &segments.front();
        typed.push_back(segment.text.toStdString());
        statements.push_back({[&piece = typed.back(), &breakFirst, first](WordDocument &d) {
                                  selectionOf(d).TypeText(first && breakFirst ? "\r" + piece
                                                                              : piece);
                              },
                              Essential});
    }

    // The statements refer to breakFirst, typed and format, locals of this call, so they are valid
    // only while edit runs here.
    EditingFrame frame(m_automation, m_dialogs, textLocation(story, clearFirst), story, scope);
    return frame.edit(pathToOpen, statements, outputPath);
}

bool Word1::copyToClipboard(Story story, const QString &templatePath)
{
    bool copied = false;
    const std::vector<Statement> statements = {
            {[](WordDocument &d) { d.ActiveWindow().ActivePane().Selection().WholeStory(); },
             Essential},
            {[&copied](WordDocument &d) {
                 d.ActiveWindow().ActivePane().Selection().Copy();
                 copied = true;
             },
             Essential},
    };
    const ReportLocation &location = story == Story::Header
            ? ReportLocations::Word1_SetHeaderToClipboard
            : ReportLocations::Word1_SetFooterToClipboard;
    // copied turns true only after Copy has run, so the result is false when the frame stops
    // before that.
    EditingFrame(m_automation, m_dialogs, location, story).inspect(templatePath, statements);
    return copied;
}

EditOutcome Word1::pasteFromClipboard(Story story, const StoryJob &job, const QString &pathToOpen,
                                      const QString &outputPath)
{
    FixedTextFormat format(job.format);
    // The same paste as the named entries, but formatted from the job's snapshot and with the
    // job's scope.
    return paste(story, format, pathToOpen, outputPath, job.scope);
}

EditOutcome Word1::paste(Story story, TextFormatSource &format, const QString &pathToOpen,
                         const QString &outputPath, StoryScope scope)
{
    // The story is emptied first, so the pasted content replaces it rather than adding to it.
    std::vector<Statement> statements = {
            {[](WordDocument &d) { selectionOf(d).WholeStory(); }, Essential},
            {[](WordDocument &d) { selectionOf(d).TypeBackspace(); }, Essential},
            {[](WordDocument &d) { selectionOf(d).ClearFormatting(); }},
    };
    for (Statement &statement : formatStatements(format))
        statements.push_back(std::move(statement));
    statements.push_back({[this](WordDocument &d) {
                              // With an empty clipboard the story is left cleared and formatted,
                              // with nothing pasted.
                              if (!ClipboardIsEmpty(m_clipboard))
                                  selectionOf(d).Paste();
                          },
                          Essential});

    const ReportLocation &location = story == Story::Header
            ? ReportLocations::Word1_ClearAndPasteHeaderToFile
            : ReportLocations::Word1_ClearAndPasteFooterToFile;
    return EditingFrame(m_automation, m_dialogs, location, story, scope)
            .edit(pathToOpen, statements, outputPath);
}

// The named entries pass the live format source and leave scope and the new-line choice at their
// defaults.
EditOutcome Word1::AddHeaderToFile(const QString &pathToOpen, const QString &text,
                                   const QString &outputPath)
{
    return typeText(Story::Header, false, formatOf(Story::Header), pathToOpen, text, outputPath);
}

EditOutcome Word1::ClearAndAddHeaderToFile(const QString &pathToOpen, const QString &text,
                                           const QString &outputPath)
{
    return typeText(Story::Header, true, formatOf(Story::Header), pathToOpen, text, outputPath);
}

EditOutcome Word1::AddFooterToFile(const QString &pathToOpen, const QString &text,
                                   const QString &outputPath)
{
    return typeText(Story::Footer, false, formatOf(Story::Footer), pathToOpen, text, outputPath);
}

EditOutcome Word1::ClearAndAddFooterToFile(const QString &pathToOpen, const QString &text,
                                           const QString &outputPath)
{
    return typeText(Story::Footer, true, formatOf(Story::Footer), pathToOpen, text, outputPath);
}

bool Word1::SetHeaderToClipboard(const QString &templatePath)
{
    // The clipboard is filled from the Template story; the paste entries below then read it.
    return copyToClipboard(Story::Header, templatePath);
}

bool Word1::SetFooterToClipboard(const QString &templatePath)
{
    return copyToClipboard(Story::Footer, templatePath);
}

EditOutcome Word1::ClearAndPasteHeaderToFile(const QString &pathToOpen, const QString &templatePath,
                                             const QString &outputPath)
{
    Q_UNUSED(templatePath); // the content comes from the clipboard
    return paste(Story::Header, formatOf(Story::Header), pathToOpen, outputPath);
}

EditOutcome Word1::ClearAndPasteFooterToFile(const QString &pathToOpen, const QString &templatePath,
                                             const QString &outputPath)
{
    Q_UNUSED(templatePath); // the content comes from the clipboard
    return paste(Story::Footer, formatOf(Story::Footer), pathToOpen, outputPath);
}
