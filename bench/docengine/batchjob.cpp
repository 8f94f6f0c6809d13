/*
 * Runs the header and footer edits on one document through the automation interface, each edit in
 * its own application instance. editStory opens a file, refuses it when it is protected or holds
 * frames, seeks the requested story, types at the story's end and saves to the output path.
 * AddHeaderThenFooter runs the header edit on the input and then the footer edit on the saved
 * output, so the second edit depends on the first having saved. ApplicationScope quits each
 * instance whether editStory returns or throws.
 */
#include "batchjob.h"

namespace {

// Quits the instance on every path, as the batch run's editing frame does.
class ApplicationScope
{
public:
    explicit ApplicationScope(WordAutomation &automation)
        : m_application(automation.createApplication())
    {
    }
    // Quit errors are swallowed because this destructor also runs while an AutomationError from
    // editStory unwinds the stack, and a second exception escaping a destructor would end the
    // program.
    ~ApplicationScope()
    {
        try {
            m_application->Quit();
        } catch (const AutomationError &) {
            // Already quit or never usable: nothing left to release.
        }
    }
    ApplicationScope(const ApplicationScope &) = delete;
    ApplicationScope &operator=(const ApplicationScope &) = delete;

    WordApplication &operator*() const { return *m_application; }
    WordApplication *operator->() const { return m_application.get(); }

private:
    std::unique_ptr<WordApplication> m_application;
};

void applyTextFormat(WordSelection &selection)
{
    WordFont &font = selection.Font();
    font.setName("Arial");
    font.setSize("10");
    font.setColor(0x996633);
    font.setBold(true);
}

// Opens, checks protection and frames, seeks the story, types, and saves to output.
void editStory(WordAutomation &automation, const std::string &input, const std::string &output,
               int seekView, const std::string &text, bool formatted)
{
    ApplicationScope application(automation);
    WordDocument &document = application->Documents().Open(input);
    if (document.ProtectionType() != WordConstants::wdNoProtection)
        throw AutomationError(AutomationErrors::BadArgument, input + " is protected");
    if (document.Frames().Count() != 0)
        throw AutomationError(AutomationErrors::BadArgument, input + " has frames");

    WordWindow &window = document.ActiveWindow();
    // The view type is read before the switch to print view and written back after typing, so the
    // document is saved with the view it had.
    const int viewType = window.View().Type();
    window.View().setType(WordConstants::wdPrintView);
    window.ActivePane().View().setSeekView(seekView);
    WordSelection &selection = window.Selection();
    // Moving to the end of the story makes the text an append after whatever the header or footer
    // already holds.
    selection.EndKey(WordConstants::wdStory);
    // Only the header edit passes true, so it gets Arial 10 bold in 0x996633, while the footer
    // text takes whatever formatting sits at the cursor.
    if (formatted)
        applyTextFormat(selection);
    selection.TypeText(text);
    window.ActivePane().View().setSeekView(WordConstants::wdSeekMainDocument);
    window.View().setType(viewType);
    application->setDisplayAlerts(false);
    // Quit is not called here; ApplicationScope's destructor does it after the save, and also when
    // either check above throws.
    application->ActiveDocument().SaveAs(output);
}

} // namespace

void AddHeaderThenFooter(WordAutomation &automation, const std::string &input,
                         const std::string &output)
{
    editStory(automation, input, output, WordConstants::wdSeekCurrentPageHeader, "Confidential",
              true);
    // Input and output are the same path here: the footer edit reopens the file the header edit
    // just saved and overwrites it.
    editStory(automation, output, output, WordConstants::wdSeekCurrentPageFooter, "Page footer",
              false);
}
