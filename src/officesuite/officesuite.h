#pragma once

#include "clipboard.h"
#include "wordautomation.h"

#include <memory>
#include <string>

class SuiteBackend;

struct OfficeSuiteOptions
{
    // LibreOffice's soffice.bin; empty: the installed one.
    std::string program;
    // A single call into the suite (open, save, an edit) that takes longer is taken as a
    // hang: the suite is killed and the document reported.
    int callTimeoutSeconds = 120;
    // How long the suite may take to start and answer.
    int startTimeoutSeconds = 60;
    // Documents are opened read-only, so the suite leaves no lock file beside them, for
    // runs that save nothing (a dry run). Edits still work; saving is the caller's to avoid.
    bool openReadOnly = false;
};

// Word automation over two implementations: documents whose content is a Word package go
// to the given engine, binary 97-2003, RTF and OpenDocument text documents to LibreOffice,
// which is started once, on first need, and ended by endRun() or the destructor.
class OfficeSuiteAutomation : public WordAutomation
{
public:
    OfficeSuiteAutomation(std::unique_ptr<WordAutomation> engine, Clipboard &clipboard,
                          OfficeSuiteOptions options = {});
    // One LibreOffice shared with other automation objects (parallel workers, each with
    // its own engine and clipboard). endRun() leaves a shared suite running; it ends with
    // the last of them.
    OfficeSuiteAutomation(std::unique_ptr<WordAutomation> engine, Clipboard &clipboard,
                          std::shared_ptr<SuiteBackend> sharedSuite);
    static std::shared_ptr<SuiteBackend> createSharedSuite(OfficeSuiteOptions options = {});
    ~OfficeSuiteAutomation() override;

    std::unique_ptr<WordApplication> createApplication() override;
    std::unique_ptr<WordApplication> attachToRunning() override;
    void endRun() override;

    // Whether this build can drive LibreOffice at all.
    static bool built();
    // How many times LibreOffice was started so far.
    int suiteStarts() const;

private:
    std::unique_ptr<WordAutomation> m_engine;
    Clipboard &m_clipboard;
    std::shared_ptr<SuiteBackend> m_suite;
    bool m_ownsSuite = true;
};
