#pragma once

#include "commandline.h"

class Clipboard;
class SettingsStore;
class TerminalReporter;
class WordAutomation;

// Runs a parsed command: checks the output folder, gathers the documents (walking folders),
// runs the batch and returns the exit status. Every message goes through reporter.
int RunBatchCommand(const BatchCommand &command, WordAutomation &automation, Clipboard &clipboard,
                    const SettingsStore &settings, TerminalReporter &reporter);
