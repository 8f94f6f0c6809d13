#pragma once

#include "clipboard.h"
#include "documentformat.h"
#include "wordautomation.h"

#include <memory>
#include <string>

// The documents one application has open in the office suite. Closing discards every
// unsaved change.
class SuiteDocumentSet
{
public:
    virtual ~SuiteDocumentSet() = default;
    virtual WordDocument &open(const std::string &path, DocumentFormat format) = 0;
    virtual void closeAll() = 0;
};

// The office suite behind every application of one automation object: one process,
// started on first need and shared by all of them (also by parallel workers).
class SuiteBackend
{
public:
    virtual ~SuiteBackend() = default;
    // Copy and Paste of the set's documents go through clipboard.
    virtual std::unique_ptr<SuiteDocumentSet> documentSet(Clipboard &clipboard) = 0;
    // Ends the suite's process, if one runs; the next document starts a new one.
    virtual void endRun() = 0;
    // How many times the process was started, for tests and benchmarks.
    virtual int starts() const = 0;
};

struct OfficeSuiteOptions;

// LibreOffice through its UNO bridge; only in builds with its SDK.
std::unique_ptr<SuiteBackend> createUnoSuiteBackend(OfficeSuiteOptions options);
