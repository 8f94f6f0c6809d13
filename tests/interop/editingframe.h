#pragma once

#include "wordautomation.h"

#include <functional>
#include <string>

// The call sequences a batch run makes through the automation interface, so the
// documents checked by the other readers are written exactly as the product writes them.
// Every function quits its application on all paths and lets AutomationError through.

struct TextFormat
{
    std::string fontName;
    std::string size; // as typed in the size box
    long color = 0;   // red in the low byte
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int alignment = WordConstants::wdAlignParagraphLeft;
};

// Open input, check protection and frames, switch to print layout, seek the story
// (wdSeekCurrentPageHeader or wdSeekCurrentPageFooter), run edit on the selection,
// restore the view, and save to output.
void runEditingFrame(WordAutomation &automation, const std::string &input,
                     const std::string &output, int seekView,
                     const std::function<void(WordSelection &)> &edit);

// Appends text with the given format at the end of the story.
void typeIntoStory(WordAutomation &automation, const std::string &input, const std::string &output,
                   int seekView, const TextFormat &format, const std::string &text);

// Puts the template's current page header on the clipboard; the template is not saved.
void copyHeaderToClipboard(WordAutomation &automation, const std::string &templatePath);

// Replaces the current page header of input with the clipboard's and saves to output.
void pasteHeaderFromClipboard(WordAutomation &automation, const std::string &input,
                              const std::string &output);
