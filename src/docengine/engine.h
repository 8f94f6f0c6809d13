#pragma once

#include "clipboard.h"
#include "wordautomation.h"

#include <memory>

// The embedded WordprocessingML engine behind the automation interface. Each created
// application is an independent, invisible instance; Copy and Paste go through the
// given clipboard, which must outlive every application made here.
std::unique_ptr<WordAutomation> createEngineAutomation(Clipboard &clipboard);
