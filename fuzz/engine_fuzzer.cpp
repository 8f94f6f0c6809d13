// libFuzzer target for the engine's whole open, edit and save path: every input is opened
// as a document; what opens gets the edits a run makes (frames removed, header and footer
// typed into, copied and pasted, formatted) and is saved; the saved file must open again,
// since the engine's own output must always be a consistent package.
#include "automationerror.h"
#include "engine.h"
#include "memoryclipboard.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace {

const std::string &workFolder()
{
    static const std::string folder = [] {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/engine-fuzz.XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return pattern;
    }();
    return folder;
}

void writeInput(const std::string &path, const uint8_t *data, size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, data, size) != ssize_t(size) || ::close(fd) != 0)
        std::abort();
}

void editLikeARun(WordDocument &document)
{
    while (document.Frames().Count() > 0)
        document.Frames().Item(1).Delete();
    if (document.ProtectionType() != -1)
        document.Unprotect(); // throws where a password is set, as a run then skips it
    document.ActiveWindow().View().setType(3);
    WordView &view = document.ActiveWindow().ActivePane().View();
    WordSelection &selection = document.ActiveWindow().Selection();
    view.setSeekView(9);
    selection.WholeStory();
    selection.Copy();
    selection.EndKey(6);
    selection.Font().setBold(true);
    selection.ParagraphFormat().setAlignment(1);
    selection.TypeText("Fuzzed header\nsecond line");
    view.setSeekView(10);
    selection.WholeStory();
    selection.TypeBackspace();
    selection.ClearFormatting();
    selection.Paste();
    selection.TypeText("Footer");
    // Every page: each header a page shows, section by section.
    WordSections &sections = document.Sections();
    for (int section = 1; section <= sections.Count(); ++section) {
        for (int variant = 1; variant <= 3; ++variant) {
            WordHeaderFooter &header = sections.Item(section).Headers().Item(variant);
            if (!header.Exists() || header.LinkToPrevious())
                continue;
            header.Range().Select();
            selection.EndKey(6);
            selection.TypeText("Every page");
        }
    }
    view.setSeekView(0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string input = workFolder() + "/input.docx";
    const std::string output = workFolder() + "/output.docx";
    writeInput(input, data, size);
    MemoryClipboard clipboard;
    auto automation = createEngineAutomation(clipboard);
    auto application = automation->createApplication();
    application->setDisplayAlerts(false);
    try {
        WordDocument &document = application->Documents().Open(input);
        editLikeARun(document);
        document.SaveAs(output);
    } catch (const AutomationError &) {
        application->Quit();
        return 0; // refused input or an edit the document does not allow: a clear error
    }
    application->Quit();

    auto reader = automation->createApplication();
    try {
        WordDocument &saved = reader->Documents().Open(output);
        saved.ActiveWindow().ActivePane().View().setSeekView(9);
        saved.ActiveWindow().ActivePane().View().setSeekView(10);
    } catch (const AutomationError &error) {
        std::fprintf(stderr, "The engine's output does not open again: %s\n",
                     error.description().c_str());
        std::abort();
    }
    reader->Quit();
    return 0;
}
