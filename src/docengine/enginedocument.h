#pragma once

#include "enginesections.h"
#include "frames.h"
#include "selection.h"
#include "wordautomation.h"
#include "wordpackage.h"

#include <set>

// One open document with its single window and pane. The view's seek moves the
// selection between the main story and the current page header or footer; selecting a
// section's header or footer range moves it there.
class EngineDocument : public WordDocument, public WordWindow, public WordPane, public WordView
{
public:
    EngineDocument(const std::string &path, Clipboard &clipboard);

    const std::string &path() const { return m_path; }

    // WordDocument
    std::string Name() override;
    int ProtectionType() override;
    void Unprotect() override;
    WordFrames &Frames() override { return m_frames; }
    WordWindow &ActiveWindow() override { return *this; }
    WordSections &Sections() override { return m_sections; }
    void SaveAs(const std::string &path) override;
    bool Saved() override { return m_saved; }
    void setSaved(bool saved) override { m_saved = saved; }

    // WordWindow and WordPane
    WordView &View() override { return *this; }
    WordPane &ActivePane() override { return *this; }
    WordSelection &Selection() override { return m_selection; }

    // WordView
    int Type() override { return m_viewType; }
    void setType(int type) override { m_viewType = type; }
    int SeekView() override { return m_seekView; }
    void setSeekView(int view) override;

private:
    void changed();

    std::string m_path;
    WordPackage m_package;
    EngineSelection m_selection;
    EngineFrames m_frames;
    EngineSections m_sections;
    bool m_saved = true;
    int m_viewType = WordConstants::wdPrintView;
    int m_seekView = WordConstants::wdSeekMainDocument;
    std::set<std::string> m_editedStories;
};
