/*
 * Runs edits on a document through WordAutomation. Each entry point creates an application and
 * opens a document that must be unprotected and free of frames. It then switches to print view and
 * seeks into a story, edits through a selection, restores the view, and saves or marks the
 * document saved. Instance makes sure Quit is called on a normal return or an exception.
 * typeIntoStory and pasteHeaderFromClipboard share runEditingFrame, while copyHeaderToClipboard
 * has its own sequence that uses the pane's selection and saves nothing.
 */
#include "editingframe.h"

#include <memory>

namespace {

// Quits the instance however the sequence ends, as the batch run's frame does.
class Instance
{
public:
    explicit Instance(WordAutomation &automation)
        : m_application(automation.createApplication())
    {
    }
    ~Instance()
    {
        try {
            // An AutomationError from Quit is swallowed so that a destructor running during
            // unwinding does not throw a second exception.
            m_application->Quit();
        } catch (const AutomationError &) {
            // Nothing left to release.
        }
    }
    // One Instance owns one application and quits it once, so copying is not allowed.
    Instance(const Instance &) = delete;
    Instance &operator=(const Instance &) = delete;

    WordApplication &operator*() const { return *m_application; }
    WordApplication *operator->() const { return m_application.get(); }

private:
    std::unique_ptr<WordApplication> m_application;
};

WordDocument &openUnprotected(WordApplication &application, const std::string &path)
{
    WordDocument &document = application.Documents().Open(path);
    // A protected document or one with frames is refused rather than changed; protection is
    // checked first.
    if (document.ProtectionType() != WordConstants::wdNoProtection)
        throw AutomationError(AutomationErrors::BadArgument, path + " is protected");
    if (document.Frames().Count() != 0)
        throw AutomationError(AutomationErrors::BadArgument, path + " has frames");
    return document;
}

} // namespace

void runEditingFrame(WordAutomation &automation, const std::string &input,
                     const std::string &output, int seekView,
                     const std::function<void(WordSelection &)> &edit)
{
    Instance application(automation);
    WordDocument &document = openUnprotected(*application, input);
    WordWindow &window = document.ActiveWindow();
    // The current view type is kept so it can be put back after the edit.
    const int viewType = window.View().Type();
    window.View().setType(WordConstants::wdPrintView);
    // The seek is set on the active pane's view before the edit, so the selection passed to edit
    // is in the requested story.
    window.ActivePane().View().setSeekView(seekView);
    edit(window.Selection());
    // If edit throws, none of these restore steps or the save run; Instance still quits the
    // application.
    window.ActivePane().View().setSeekView(WordConstants::wdSeekMainDocument);
    window.View().setType(viewType);
    application->setDisplayAlerts(false);
    application->ActiveDocument().SaveAs(output);
}

void typeIntoStory(WordAutomation &automation, const std::string &input, const std::string &output,
                   int seekView, const TextFormat &format, const std::string &text)
{
    runEditingFrame(automation, input, output, seekView, [&](WordSelection &selection) {
        // Moving to the end of the story makes the typed text an addition. The font and alignment
        // set below apply at that insertion point.
        selection.EndKey(WordConstants::wdStory);
        WordFont &font = selection.Font();
        font.setName(format.fontName);
        font.setSize(format.size);
        font.setColor(format.color);
        // Bold, italic and underline are only ever switched on; a false flag leaves whatever
        // formatting is already at the end of the story.
        if (format.bold)
            font.setBold(true);
        if (format.italic)
            font.setItalic(true);
        if (format.underline)
            font.setUnderline(true);
        selection.ParagraphFormat().setAlignment(format.alignment);
        selection.TypeText(text);
    });
}

void copyHeaderToClipboard(WordAutomation &automation, const std::string &templatePath)
{
    Instance application(automation);
    WordDocument &document = openUnprotected(*application, templatePath);
    WordWindow &window = document.ActiveWindow();
    const int viewType = window.View().Type();
    window.View().setType(WordConstants::wdPrintView);
    WordPane &pane = window.ActivePane();
    // Seeks to the current page header, and WholeStory then selects all of it before the copy.
    pane.View().setSeekView(WordConstants::wdSeekCurrentPageHeader);
    pane.Selection().WholeStory();
    pane.Selection().Copy();
    window.View().setType(viewType);
    // The template is marked saved because nothing is written back to it.
    application->ActiveDocument().setSaved(true);
    application->setDisplayAlerts(false);
}

void pasteHeaderFromClipboard(WordAutomation &automation, const std::string &input,
                              const std::string &output)
{
    runEditingFrame(automation, input, output, WordConstants::wdSeekCurrentPageHeader,
                    [](WordSelection &selection) {
                        // WholeStory and TypeBackspace empty the header, and ClearFormatting
                        // resets the formatting before Paste inserts the clipboard content.
                        selection.WholeStory();
                        selection.TypeBackspace();
                        selection.ClearFormatting();
                        selection.Paste();
                    });
}
