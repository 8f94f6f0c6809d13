#include "dryrunapplication_p.h"

#include "dryrunautomation.h"

#include <algorithm>

namespace {

bool isHeaderOrFooter(int view)
{
    return view == WordConstants::wdSeekCurrentPageHeader
            || view == WordConstants::wdSeekCurrentPageFooter;
}

// Whether the story the selection is in has text: an empty one (no part yet, or an empty
// part) is one paragraph mark long. Empty when the word processor cannot tell.
std::optional<bool> storyHasText(WordDocument &document)
{
    try {
        return document.ActiveWindow().Selection().StoryLength() > 1;
    } catch (const AutomationError &) {
        return std::nullopt;
    }
}

} // namespace

DryRunSeekView::DryRunSeekView(WordView &view, DryRunDocument &document)
    : m_view(view)
    , m_document(document)
{
}

int DryRunSeekView::Type()
{
    return m_view.Type();
}

void DryRunSeekView::setType(int type)
{
    m_view.setType(type);
}

int DryRunSeekView::SeekView()
{
    return m_view.SeekView();
}

void DryRunSeekView::setSeekView(int view)
{
    m_view.setSeekView(view);
    m_document.storySought(view);
}

DryRunPane::DryRunPane(WordPane &pane, DryRunDocument &document)
    : m_pane(pane)
    , m_view(pane.View(), document)
{
}

DryRunWindow::DryRunWindow(WordWindow &window, DryRunDocument &document)
    : m_window(window)
    , m_document(document)
    , m_view(window.View(), document)
{
}

WordPane &DryRunWindow::ActivePane()
{
    if (!m_pane)
        m_pane = std::make_unique<DryRunPane>(m_window.ActivePane(), m_document);
    return *m_pane;
}

DryRunDocument::DryRunDocument(WordDocument &document, std::string path,
                               DryRunAutomation &automation)
    : m_document(document)
    , m_path(std::move(path))
    , m_automation(automation)
{
}

void DryRunDocument::storySought(int view)
{
    if (isHeaderOrFooter(view))
        storySelected({view, {}, 0, 0});
}

void DryRunDocument::storySelected(DryRunStory story)
{
    const bool known
            = std::any_of(m_stories.begin(), m_stories.end(),
                          [&story](const DryRunStory &seen) { return seen.sameStory(story); });
    if (known)
        return;
    // Asked once, on arrival, before anything is typed.
    story.existed = storyHasText(m_document);
    m_stories.push_back(story);
}

WordSections &DryRunDocument::Sections()
{
    if (!m_sections)
        m_sections = std::make_unique<DryRunSections>(*this);
    return *m_sections;
}

void DryRunDocument::Unprotect()
{
    try {
        m_document.Unprotect();
    } catch (...) {
        m_automation.recordProtection(m_path, false);
        throw;
    }
    m_automation.recordProtection(m_path, true);
}

WordWindow &DryRunDocument::ActiveWindow()
{
    if (!m_window)
        m_window = std::make_unique<DryRunWindow>(m_document.ActiveWindow(), *this);
    return *m_window;
}

void DryRunDocument::SaveAs(const std::string &path)
{
    if (path.empty())
        throw AutomationError(AutomationErrors::BadArgument, "No file name was given to save to.");
    m_automation.save(m_path, path, m_stories);
    m_document.setSaved(true);
}

DryRunApplication::DryRunApplication(std::unique_ptr<WordApplication> application,
                                     DryRunAutomation &automation)
    : m_application(std::move(application))
    , m_automation(automation)
{
}

WordDocument &DryRunApplication::Open(const std::string &path)
{
    const std::string source = m_automation.sourceOf(path);
    WordDocument &document = m_application->Documents().Open(source);
    // A document opened again may come back at the address of one that is gone.
    m_documents.erase(&document);
    m_active = &wrap(document, source);
    return *m_active;
}

WordDocument &DryRunApplication::ActiveDocument()
{
    WordDocument &document = m_application->ActiveDocument();
    const auto found = m_documents.find(&document);
    if (found != m_documents.end())
        return *found->second;
    // Automation that routes documents to other servers hands out the routed document as
    // the active one; the document opened last is the active one all the same.
    return m_active ? *m_active : wrap(document, document.Name());
}

DryRunDocument &DryRunApplication::wrap(WordDocument &document, const std::string &path)
{
    std::unique_ptr<DryRunDocument> &wrapper = m_documents[&document];
    if (!wrapper)
        wrapper = std::make_unique<DryRunDocument>(document, path, m_automation);
    return *wrapper;
}
