/*
 * Ties one package to its selection, frames and sections, and tracks whether there are unsaved
 * changes. The constructor's callbacks report edits back. Selection edits mark the document
 * unsaved and record any non-main story they touch. Frame edits mark the main part changed.
 * Selecting a header or footer moves the selection and the seek view there. SaveAs drops the
 * unused relationships of the recorded stories before writing.
 */
#include "enginedocument.h"

#include "headerfooter.h"
#include "protection.h"
#include "relationshipcleanup.h"

// Members are built in declaration order, package first, so the selection, frames and sections
// receive an opened package.
EngineDocument::EngineDocument(const std::string &path, Clipboard &clipboard)
    : m_path(path)
    , m_package(path)
    , m_selection(m_package, clipboard, [this] { changed(); })
    , m_frames(m_package,
               [this] {
                   m_package.markChanged(m_package.mainPart());
                   m_saved = false;
               })
    , m_sections(m_package, [this](const Story &story) {
        m_selection.moveTo(story);
        // Any story that is not a header is taken as a footer here.
        m_seekView = story.kind == StoryKind::Header ? WordConstants::wdSeekCurrentPageHeader
                                                     : WordConstants::wdSeekCurrentPageFooter;
    })
{
    m_selection.moveTo(mainStory(m_package));
}

void EngineDocument::changed()
{
    m_saved = false;
    // Main-story edits are not recorded, so SaveAs cleans up only the other edited parts.
    if (m_selection.story().kind != StoryKind::Main)
        m_editedStories.insert(m_selection.story().partName);
}

std::string EngineDocument::Name()
{
    return m_package.fileName();
}

int EngineDocument::ProtectionType()
{
    return protectionType(m_package);
}

void EngineDocument::Unprotect()
{
    unprotect(m_package);
    m_saved = false;
}

void EngineDocument::setSeekView(int view)
{
    switch (view) {
    case WordConstants::wdSeekMainDocument:
        m_selection.moveTo(mainStory(m_package));
        break;
    case WordConstants::wdSeekCurrentPageHeader:
        m_selection.moveTo(currentPageStory(m_package, StoryKind::Header));
        break;
    case WordConstants::wdSeekCurrentPageFooter:
        m_selection.moveTo(currentPageStory(m_package, StoryKind::Footer));
        break;
    default:
        // An unsupported value throws before m_seekView changes, leaving the view as it was.
        throw AutomationError(AutomationErrors::BadArgument,
                              "The seek view " + std::to_string(view) + " is not supported.");
    }
    m_seekView = view;
}

void EngineDocument::SaveAs(const std::string &path)
{
    if (path.empty())
        throw AutomationError(AutomationErrors::BadArgument, "No file name was given to save to.");
    // Cleared content leaves relationships nothing refers to; a word processor drops
    // them, and the parts only they reached, when it saves.
    for (const auto &part : m_editedStories)
        removeUnusedRelationships(m_package, part);
    m_package.saveAs(path);
    m_saved = true;
}
