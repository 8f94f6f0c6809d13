#pragma once

#include "wordautomation.h"

#include <string>

// What a batch run does to one document through the automation interface: the header
// step writes the formatted text into the input's first-page header and saves to the
// output; the footer step reopens that output in a fresh instance and appends to its
// footer. Each step creates and quits its own application, as the batch run does.
// Throws AutomationError when the engine refuses a step; the instance is quit either way.
void AddHeaderThenFooter(WordAutomation &automation, const std::string &input,
                         const std::string &output);
