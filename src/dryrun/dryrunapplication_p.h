#pragma once

#include "dryrunlog.h"
#include "dryrunsections_p.h"
#include "wordautomation.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class DryRunAutomation;
class DryRunDocument;

// The view of a dry-run document's window or pane: notes each header or footer the
// selection is sent to, with whether it existed then.
class DryRunSeekView : public WordView
{
public:
    DryRunSeekView(WordView &view, DryRunDocument &document);

    int Type() override;
    void setType(int type) override;
    int SeekView() override;
    void setSeekView(int view) override;

private:
    WordView &m_view;
    DryRunDocument &m_document;
};

class DryRunPane : public WordPane
{
public:
    DryRunPane(WordPane &pane, DryRunDocument &document);

    WordView &View() override { return m_view; }
    WordSelection &Selection() override { return m_pane.Selection(); }

private:
    WordPane &m_pane;
    DryRunSeekView m_view;
};

class DryRunWindow : public WordWindow
{
public:
    DryRunWindow(WordWindow &window, DryRunDocument &document);

    WordView &View() override { return m_view; }
    WordPane &ActivePane() override;
    WordSelection &Selection() override { return m_window.Selection(); }

private:
    WordWindow &m_window;
    DryRunDocument &m_document;
    DryRunSeekView m_view;
    std::unique_ptr<DryRunPane> m_pane;
};

// A document opened for a dry run: every member goes to the real document but SaveAs,
// which the automation records instead.
class DryRunDocument : public WordDocument
{
public:
    DryRunDocument(WordDocument &document, std::string path, DryRunAutomation &automation);

    WordDocument &real() { return m_document; }
    // The selection has moved to the story of view (a wdSeek constant).
    void storySought(int view);
    // The selection has moved to story; the edits that follow go there.
    void storySelected(DryRunStory story);

    std::string Name() override { return m_document.Name(); }
    int ProtectionType() override { return m_document.ProtectionType(); }
    void Unprotect() override;
    WordFrames &Frames() override { return m_document.Frames(); }
    WordWindow &ActiveWindow() override;
    WordSections &Sections() override;
    void SaveAs(const std::string &path) override;
    bool Saved() override { return m_document.Saved(); }
    void setSaved(bool saved) override { m_document.setSaved(saved); }

private:
    WordDocument &m_document;
    std::string m_path;
    DryRunAutomation &m_automation;
    std::unique_ptr<DryRunWindow> m_window;
    std::unique_ptr<DryRunSections> m_sections;
    std::vector<DryRunStory> m_stories; // the stories edited since opening, each once
};

// An application of a dry run and its documents collection.
class DryRunApplication : public WordApplication, public WordDocuments
{
public:
    DryRunApplication(std::unique_ptr<WordApplication> application, DryRunAutomation &automation);

    std::string Name() override { return m_application->Name(); }
    WordDocuments &Documents() override { return *this; }
    WordDocument &ActiveDocument() override;
    WordWindow &ActiveWindow() override { return ActiveDocument().ActiveWindow(); }
    void setDisplayAlerts(bool on) override { m_application->setDisplayAlerts(on); }
    std::vector<std::string> FontNames() override { return m_application->FontNames(); }
    void Quit() override { m_application->Quit(); }

    WordDocument &Open(const std::string &path) override;

private:
    DryRunDocument &wrap(WordDocument &document, const std::string &path);

    std::unique_ptr<WordApplication> m_application;
    DryRunAutomation &m_automation;
    std::map<WordDocument *, std::unique_ptr<DryRunDocument>> m_documents;
    DryRunDocument *m_active = nullptr; // opened last
};
