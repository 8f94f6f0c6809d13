#pragma once

#include "clipboard.h"
#include "wordautomation.h"

#include <memory>

class SuiteBackend;
class SuiteDocumentSet;

// One application as callers see it: each document is opened by the implementation that
// edits its format, and the active document is the last one opened, whichever holds it.
class DispatchApplication : public WordApplication, public WordDocuments
{
public:
    // suite may be null: this build cannot drive LibreOffice.
    DispatchApplication(std::unique_ptr<WordApplication> engine, SuiteBackend *suite,
                        Clipboard &clipboard);
    ~DispatchApplication() override;

    std::string Name() override;
    WordDocuments &Documents() override;
    WordDocument &ActiveDocument() override;
    WordWindow &ActiveWindow() override;
    void setDisplayAlerts(bool on) override;
    std::vector<std::string> FontNames() override;
    void Quit() override;

    WordDocument &Open(const std::string &path) override;

private:
    std::unique_ptr<WordApplication> m_engine;
    SuiteBackend *m_suite;
    Clipboard &m_clipboard;
    std::unique_ptr<SuiteDocumentSet> m_suiteDocuments;
    WordDocument *m_active = nullptr;
    bool m_activeIsSuite = false;
};
