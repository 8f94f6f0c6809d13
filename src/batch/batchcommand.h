#pragma once

#include "commandline.h"

#include <cstdio>
#include <functional>
#include <memory>

class Clipboard;
class SettingsStore;
class TerminalReporter;
class WordAutomation;

// Makes an engine instance factory that copies and pastes through the given clipboard.
using AutomationFactory = std::function<std::unique_ptr<WordAutomation>(Clipboard &)>;

// Runs a parsed command: checks the output folder, gathers the documents (walking folders),
// runs the batch and returns the exit status. Every message goes through reporter. With
// makeAutomation, up to command.jobs documents are processed at a time, each by a worker
// with an automation and a clipboard of its own; without it, or with one job, automation
// and clipboard do all the work. A dry run writes nothing and ends by printing what the run
// would have done to planStream; its exit status is the one the run would have had.
int RunBatchCommand(const BatchCommand &command, WordAutomation &automation, Clipboard &clipboard,
                    const SettingsStore &settings, TerminalReporter &reporter,
                    const AutomationFactory &makeAutomation = {}, std::FILE *planStream = stdout);
