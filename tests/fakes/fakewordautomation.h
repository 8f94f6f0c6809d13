#pragma once

#include "wordautomation.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class Clipboard;

// A scripted stand-in for the word processor: documents are described, not parsed, and
// every member call is appended to a log ("Documents.Open(/a.docx)", "Font.Size=12",
// "Application.Quit"; a section's story as "Range.Select(2,F3)": section 2, footer, even
// pages), so tests can compare call sequences. A call whose name (the log text
// before "(" or "=") is in failingCalls throws AutomationError.
struct FakeFrameSetup
{
    bool inTable = false;
    bool stuck = false; // the host never takes it out of the collection
};

// One section: which header/footer variants its pages show and which of them it takes
// from the section before. Variants are the wdHeaderFooter constants.
struct FakeSectionSetup
{
    bool differentFirstPage = false;
    bool evenPages = false;
    std::set<int> linkedHeaders;
    std::set<int> linkedFooters;
};

struct FakeDocumentSetup
{
    FakeDocumentSetup(std::string documentName = {})
        : name(std::move(documentName))
    {
    }

    std::string name;
    int protection = WordConstants::wdNoProtection;
    bool unprotectThrows = false; // protected with a password
    std::vector<FakeFrameSetup> frames;
    std::vector<FakeSectionSetup> sections = {FakeSectionSetup()};
    std::map<int, long> storyLengths; // by seek view; a story not named is empty (1)
};

struct FakeWordScript
{
    bool creationFails = false;
    bool running = false;
    std::string runningName = "Microsoft Word";
    std::map<std::string, FakeDocumentSetup> documents; // by path; other paths fail to open
    std::set<std::string> failingCalls;
    long failureNumber = 4198; // what the failing calls throw
    int viewType = 1;
    Clipboard *clipboard = nullptr; // Copy puts "<path>:<seek view>" here when set
};

class FakeWordAutomation : public WordAutomation
{
public:
    std::unique_ptr<WordApplication> createApplication() override;
    std::unique_ptr<WordApplication> attachToRunning() override;

    // Frames left in each document after the last call, by path.
    int framesLeft(const std::string &path) const;

    FakeWordScript script;
    std::vector<std::string> log;
    std::map<std::string, std::vector<FakeFrameSetup>> frameState;
};
