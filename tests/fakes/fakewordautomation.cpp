/*
 * Builds a tree of fake automation objects for one scripted application. Each object holds a
 * Recorder that logs every member call to the owning FakeWordAutomation and throws when that
 * call's name is listed as failing. createApplication or attachToRunning yields a FakeApplication.
 * Its Open copies the scripted frames into frameState and builds a FakeDocument whose window,
 * panes, selections, frames and sections read that document's setup. Many objects hold references
 * into their owners (selections into pane views and length maps, frames into frameState), so they
 * live only as long as the application and its current document. Opening another document replaces
 * the previous one.
 */
#include "fakewordautomation.h"

#include "clipboard.h"

namespace {

// A small copyable handle to the owner; every fake keeps its own copy and reaches the log and the
// script through it.
class Recorder
{
public:
    explicit Recorder(FakeWordAutomation &owner)
        : m_owner(owner)
    {
    }

    // Logs the call and throws when the script says this member fails.
    void call(const std::string &entry) const
    {
        // The entry is logged before the failure check, so a failing call still appears in the
        // log.
        m_owner.log.push_back(entry);
        // The name is the text up to the first "(" or "=": "Font.Size=12" gives "Font.Size" and
        // "Frames.Item(2)" gives "Frames.Item". Entries with neither character, such as
        // "Document.Name", use the whole text.
        const std::string name = entry.substr(0, entry.find_first_of("(="));
        if (m_owner.script.failingCalls.count(name))
            throw AutomationError(m_owner.script.failureNumber, "Command failed: " + name);
    }

    FakeWordAutomation &owner() const { return m_owner; }

private:
    FakeWordAutomation &m_owner;
};

class FakeFont : public WordFont
{
public:
    explicit FakeFont(Recorder r)
        : m_r(r)
    {
    }
    void setName(const std::string &name) override { m_r.call("Font.Name=" + name); }
    void setSize(const std::string &points) override { m_r.call("Font.Size=" + points); }
    void setColor(long color) override { m_r.call("Font.Color=" + std::to_string(color)); }
    void setBold(bool on) override
    {
        // Booleans are logged as "true" or "false" so tests can compare plain strings.
        m_r.call(std::string("Font.Bold=") + (on ? "true" : "false"));
    }
    void setItalic(bool on) override
    {
        m_r.call(std::string("Font.Italic=") + (on ? "true" : "false"));
    }
    void setUnderline(bool on) override
    {
        m_r.call(std::string("Font.Underline=") + (on ? "true" : "false"));
    }

private:
    Recorder m_r;
};

class FakeParagraphFormat : public WordParagraphFormat
{
public:
    explicit FakeParagraphFormat(Recorder r)
        : m_r(r)
    {
    }
    void setAlignment(int alignment) override
    {
        m_r.call("ParagraphFormat.Alignment=" + std::to_string(alignment));
    }

private:
    Recorder m_r;
};

class FakeView : public WordView
{
public:
    // The prefix tells the window view ("View") apart from the pane view ("Pane.View") in the log.
    // Type and seek are stored, so later reads return what was last set.
    FakeView(Recorder r, std::string prefix, int type)
        : m_r(r)
        , m_prefix(std::move(prefix))
        , m_type(type)
    {
    }
    int Type() override
    {
        m_r.call(m_prefix + ".Type");
        return m_type;
    }
    void setType(int type) override
    {
        m_r.call(m_prefix + ".Type=" + std::to_string(type));
        m_type = type;
    }
    int SeekView() override
    {
        m_r.call(m_prefix + ".SeekView");
        return m_seek;
    }
    void setSeekView(int view) override
    {
        m_r.call(m_prefix + ".SeekView=" + std::to_string(view));
        m_seek = view;
    }
    int seek() const { return m_seek; }

private:
    Recorder m_r;
    std::string m_prefix;
    int m_type;
    // The seek view starts at 0 until something sets it.
    int m_seek = 0;
};

class FakeFields : public WordFields
{
public:
    FakeFields(Recorder r, std::string prefix)
        : m_r(r)
        , m_prefix(std::move(prefix))
    {
    }
    void Add(int type) override
    {
        m_r.call(m_prefix + ".Fields.Add(" + std::to_string(type) + ")");
    }

private:
    Recorder m_r;
    std::string m_prefix;
};

class FakeSelection : public WordSelection
{
public:
    // The font and paragraph format log without this selection's prefix, while the fields log with
    // it, so "Selection" and "PaneSelection" are told apart only for fields and the selection's
    // own calls.
    FakeSelection(Recorder r, std::string prefix, std::string path, const FakeView &pane,
                  const std::map<int, long> &lengths)
        : m_r(r)
        , m_prefix(std::move(prefix))
        , m_path(std::move(path))
        , m_pane(pane)
        , m_lengths(lengths)
        , m_font(r)
        , m_paragraph(r)
        , m_fields(r, m_prefix)
    {
    }
    void EndKey(int unit) override { m_r.call(m_prefix + ".EndKey(" + std::to_string(unit) + ")"); }
    void WholeStory() override { m_r.call(m_prefix + ".WholeStory"); }
    void TypeBackspace() override { m_r.call(m_prefix + ".TypeBackspace"); }
    void ClearFormatting() override { m_r.call(m_prefix + ".ClearFormatting"); }
    void Copy() override
    {
        m_r.call(m_prefix + ".Copy");
        // When a clipboard is scripted, Copy stores the path and the pane's current seek; for
        // "/t.docx" with seek 9 the data is "/t.docx:9".
        if (Clipboard *clipboard = m_r.owner().script.clipboard)
            clipboard->setData(
                    {{ClipboardMime::Story, m_path + ":" + std::to_string(m_pane.seek())}});
    }
    void Paste() override { m_r.call(m_prefix + ".Paste"); }
    void TypeText(const std::string &text) override
    {
        m_r.call(m_prefix + ".TypeText(" + text + ")");
    }
    WordFont &Font() override { return m_font; }
    WordParagraphFormat &ParagraphFormat() override { return m_paragraph; }
    WordFields &Fields() override { return m_fields; }
    long StoryLength() override
    {
        m_r.call(m_prefix + ".StoryLength");
        // The length is looked up by the pane's current seek view, not by a seek of this
        // selection's own. A view with no entry reports 1, an empty story.
        const auto found = m_lengths.find(m_pane.seek());
        return found == m_lengths.end() ? 1 : found->second;
    }

private:
    Recorder m_r;
    std::string m_prefix;
    std::string m_path;
    const FakeView &m_pane;
    const std::map<int, long> &m_lengths;
    FakeFont m_font;
    FakeParagraphFormat m_paragraph;
    FakeFields m_fields;
};

class FakePane : public WordPane
{
public:
    // m_view is declared before m_selection, so it is built first and the selection's reference to
    // it is valid.
    FakePane(Recorder r, const std::string &path, const std::map<int, long> &lengths)
        : m_view(r, "Pane.View", 0)
        , m_selection(r, "PaneSelection", path, m_view, lengths)
    {
    }
    WordView &View() override { return m_view; }
    WordSelection &Selection() override { return m_selection; }
    const FakeView &view() const { return m_view; }

private:
    FakeView m_view;
    FakeSelection m_selection;
};

class FakeWindow : public WordWindow
{
public:
    FakeWindow(Recorder r, const std::string &path, int viewType,
               const std::map<int, long> &lengths)
        : m_view(r, "View", viewType)
        , m_pane(r, path, lengths)
        , m_selection(r, "Selection", path, m_pane.view(), lengths)
    {
    }
    WordView &View() override { return m_view; }
    WordPane &ActivePane() override { return m_pane; }
    WordSelection &Selection() override { return m_selection; }

private:
    FakeView m_view;
    FakePane m_pane;
    FakeSelection m_selection;
};

// Frames of one document; the frame list lives in the automation so tests can inspect it.
class FakeFrames : public WordFrames,
                   public WordFrame,
                   public WordRange,
                   public WordTable,
                   public WordRows
{
public:
    // One object acts as the collection, the frame, its range, table and rows by returning *this.
    // Item sets m_current, and the later calls act on that frame.
    FakeFrames(Recorder r, std::vector<FakeFrameSetup> &frames)
        : m_r(r)
        , m_frames(frames)
    {
    }
    int Count() override
    {
        m_r.call("Frames.Count");
        return int(m_frames.size());
    }
    WordFrame &Item(int index) override
    {
        m_r.call("Frames.Item(" + std::to_string(index) + ")");
        // Indexes are 1-based; 0, a negative index or one past Count throws 5941.
        if (index < 1 || index > int(m_frames.size()))
            throw AutomationError(5941, "The requested member of the collection does not exist.");
        // m_current persists between calls, so Delete, Information and WrapAroundText act on
        // whichever frame Item last returned.
        m_current = size_t(index - 1);
        return *this;
    }
    WordRange &Range() override { return *this; }
    void Delete() override
    {
        m_r.call("Frame.Delete");
        takeCurrentOut();
    }
    bool Information(int type) override
    {
        m_r.call("Range.Information(" + std::to_string(type) + ")");
        return m_frames.at(m_current).inTable;
    }
    WordTable &Tables(int index) override
    {
        m_r.call("Range.Tables(" + std::to_string(index) + ")");
        return *this;
    }
    WordRows &Rows() override { return *this; }
    void setWrapAroundText(bool wrap) override
    {
        m_r.call(std::string("Rows.WrapAroundText=") + (wrap ? "true" : "false"));
        // Turning wrapping off removes the frame just as Delete does; turning it on only logs.
        if (!wrap)
            takeCurrentOut();
    }

private:
    void takeCurrentOut()
    {
        // A stuck frame stays in the vector, so Count does not drop after it is deleted.
        if (!m_frames.at(m_current).stuck)
            m_frames.erase(m_frames.begin() + std::ptrdiff_t(m_current));
    }

    Recorder m_r;
    std::vector<FakeFrameSetup> &m_frames;
    size_t m_current = 0;
};

// A section's header or footer variant; its name in the log is "<section>,<H|F><variant>".
class FakeHeaderFooter : public WordHeaderFooter, public WordRange
{
public:
    FakeHeaderFooter(Recorder r, const FakeSectionSetup &section, int sectionNumber, bool header,
                     int variant)
        : m_r(r)
        , m_section(section)
        , m_name(std::to_string(sectionNumber) + "," + (header ? "H" : "F")
                 + std::to_string(variant))
        , m_number(sectionNumber)
        , m_header(header)
        , m_variant(variant)
    {
    }
    bool Exists() override
    {
        m_r.call("HeaderFooter.Exists(" + m_name + ")");
        // The first-page variant exists only when the section has a different first page, and the
        // even-pages variant only when it has even pages. Any other variant always exists.
        if (m_variant == WordConstants::wdHeaderFooterFirstPage)
            return m_section.differentFirstPage;
        if (m_variant == WordConstants::wdHeaderFooterEvenPages)
            return m_section.evenPages;
        return true;
    }
    bool LinkToPrevious() override
    {
        m_r.call("HeaderFooter.LinkToPrevious(" + m_name + ")");
        const std::set<int> &linked = m_header ? m_section.linkedHeaders : m_section.linkedFooters;
        // Section 1 never reports a link even when the variant is listed, because it has no
        // section before it.
        return m_number > 1 && linked.count(m_variant) != 0;
    }
    WordRange &Range() override { return *this; }
    bool Information(int type) override
    {
        m_r.call("Range.Information(" + std::to_string(type) + ")");
        return false;
    }
    WordTable &Tables(int index) override
    {
        m_r.call("Range.Tables(" + std::to_string(index) + ")");
        // A header or footer never has a table: the call is logged and then always throws.
        throw AutomationError(5941, "The requested member of the collection does not exist.");
    }
    void Select() override { m_r.call("Range.Select(" + m_name + ")"); }

private:
    Recorder m_r;
    const FakeSectionSetup &m_section;
    std::string m_name;
    int m_number;
    bool m_header;
    int m_variant;
};

class FakeHeadersFooters : public WordHeadersFooters
{
public:
    FakeHeadersFooters(Recorder r, const FakeSectionSetup &section, int number, bool header)
        : m_r(r)
        , m_section(section)
        , m_number(number)
        , m_header(header)
    {
    }
    WordHeaderFooter &Item(int index) override
    {
        m_r.call(std::string(m_header ? "Headers" : "Footers") + ".Item(" + std::to_string(index)
                 + ")");
        // There are three variants, numbered 1 to 3. Each is created on first request and cached,
        // so repeated Item calls return the same object.
        if (index < 1 || index > 3)
            throw AutomationError(5941, "The requested member of the collection does not exist.");
        auto &item = m_items[size_t(index - 1)];
        if (!item)
            item = std::make_unique<FakeHeaderFooter>(m_r, m_section, m_number, m_header, index);
        return *item;
    }

private:
    Recorder m_r;
    const FakeSectionSetup &m_section;
    int m_number;
    bool m_header;
    std::unique_ptr<FakeHeaderFooter> m_items[3];
};

class FakeSection : public WordSection
{
public:
    FakeSection(Recorder r, const FakeSectionSetup &section, int number)
        : m_headers(r, section, number, true)
        , m_footers(r, section, number, false)
    {
    }
    WordHeadersFooters &Headers() override { return m_headers; }
    WordHeadersFooters &Footers() override { return m_footers; }

private:
    FakeHeadersFooters m_headers;
    FakeHeadersFooters m_footers;
};

class FakeSections : public WordSections
{
public:
    FakeSections(Recorder r, const std::vector<FakeSectionSetup> &sections)
        : m_r(r)
        , m_setups(sections)
    {
    }
    int Count() override
    {
        m_r.call("Sections.Count");
        return int(m_setups.size());
    }
    WordSection &Item(int index) override
    {
        m_r.call("Sections.Item(" + std::to_string(index) + ")");
        if (index < 1 || index > int(m_setups.size()))
            throw AutomationError(5941, "The requested member of the collection does not exist.");
        // Sections are cached by their 1-based index, so asking again returns the same object and
        // its cached headers.
        auto &section = m_issued[index];
        if (!section)
            section = std::make_unique<FakeSection>(m_r, m_setups[size_t(index - 1)], index);
        return *section;
    }

private:
    Recorder m_r;
    const std::vector<FakeSectionSetup> &m_setups;
    std::map<int, std::unique_ptr<FakeSection>> m_issued;
};

class FakeDocument : public WordDocument
{
public:
    // m_setup is this document's own copy of the scripted setup, so Unprotect changes this
    // document and not the script. m_window and m_sections take references into m_setup, which is
    // declared before them. Frames come from the frameState vector passed in, not from
    // m_setup.frames.
    FakeDocument(Recorder r, const std::string &path, const FakeDocumentSetup &setup,
                 std::vector<FakeFrameSetup> &frames, int viewType)
        : m_r(r)
        , m_setup(setup)
        , m_frames(r, frames)
        , m_window(r, path, viewType, m_setup.storyLengths)
        , m_sections(r, m_setup.sections)
    {
    }
    std::string Name() override
    {
        m_r.call("Document.Name");
        return m_setup.name;
    }
    int ProtectionType() override
    {
        m_r.call("Document.ProtectionType");
        return m_setup.protection;
    }
    void Unprotect() override
    {
        m_r.call("Document.Unprotect");
        if (m_setup.unprotectThrows)
            throw AutomationError(5485, "The password is incorrect.");
        // After a successful Unprotect, ProtectionType reports wdNoProtection.
        m_setup.protection = WordConstants::wdNoProtection;
    }
    WordFrames &Frames() override { return m_frames; }
    WordWindow &ActiveWindow() override { return m_window; }
    WordSections &Sections() override { return m_sections; }
    void SaveAs(const std::string &path) override
    {
        m_r.call("ActiveDocument.SaveAs(" + path + ")");
    }
    bool Saved() override
    {
        m_r.call("ActiveDocument.Saved");
        // Saved always reports false, whatever setSaved was given.
        return false;
    }
    void setSaved(bool saved) override
    {
        m_r.call(std::string("ActiveDocument.Saved=") + (saved ? "true" : "false"));
    }

private:
    Recorder m_r;
    FakeDocumentSetup m_setup;
    FakeFrames m_frames;
    FakeWindow m_window;
    FakeSections m_sections;
};

class FakeApplication : public WordApplication, public WordDocuments
{
public:
    // The application is its own Documents collection and holds one open document at a time.
    explicit FakeApplication(Recorder r)
        : m_r(r)
    {
    }
    std::string Name() override
    {
        m_r.call("Application.Name");
        return m_r.owner().script.runningName;
    }
    WordDocuments &Documents() override { return *this; }
    WordDocument &Open(const std::string &path) override
    {
        m_r.call("Documents.Open(" + path + ")");
        FakeWordAutomation &owner = m_r.owner();
        // Paths are matched as exact strings, so a path not in the script fails with 5792.
        const auto found = owner.script.documents.find(path);
        if (found == owner.script.documents.end())
            throw AutomationError(5792, "The file appears to be corrupted.");
        // Each Open resets this path's frameState to the scripted frames. The document then
        // deletes from that shared vector, so framesLeft reflects its deletions.
        auto &frames = owner.frameState[path] = found->second.frames;
        m_document = std::make_unique<FakeDocument>(m_r, path, found->second, frames,
                                                    owner.script.viewType);
        return *m_document;
    }
    WordDocument &ActiveDocument() override
    {
        // This check is not logged; asking for the active document before any Open throws 4248.
        if (!m_document)
            throw AutomationError(4248,
                                  "This command is not available because no document is open.");
        return *m_document;
    }
    // The window comes through the active document, so it throws the same way before any Open.
    WordWindow &ActiveWindow() override { return ActiveDocument().ActiveWindow(); }
    void setDisplayAlerts(bool on) override
    {
        m_r.call(std::string("Application.DisplayAlerts=") + (on ? "true" : "false"));
    }
    std::vector<std::string> FontNames() override
    {
        m_r.call("Application.FontNames");
        // The font list is fixed, whatever the script says.
        return {"Arial", "DejaVu Sans"};
    }
    void Quit() override { m_r.call("Application.Quit"); }

private:
    Recorder m_r;
    std::unique_ptr<FakeDocument> m_document;
};

} // namespace

std::unique_ptr<WordApplication> FakeWordAutomation::createApplication()
{
    // These entries bypass Recorder, so they are logged even when creation fails and failingCalls
    // never applies to them.
    log.push_back("createApplication");
    if (script.creationFails)
        throw AutomationError(429, "ActiveX component can't create object");
    return std::make_unique<FakeApplication>(Recorder(*this));
}

std::unique_ptr<WordApplication> FakeWordAutomation::attachToRunning()
{
    log.push_back("attachToRunning");
    // Attaching succeeds only when the script says an instance is running. Both paths return a new
    // application that shares this owner's script and log.
    if (!script.running)
        throw AutomationError(429, "ActiveX component can't create object");
    return std::make_unique<FakeApplication>(Recorder(*this));
}

int FakeWordAutomation::framesLeft(const std::string &path) const
{
    const auto found = frameState.find(path);
    // -1 means the path was never opened, as distinct from a document with 0 frames left.
    return found == frameState.end() ? -1 : int(found->second.size());
}
