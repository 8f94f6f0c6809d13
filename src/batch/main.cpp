#include "batchcommand.h"
#include "commandline.h"
#include "engine.h"
#include "memoryclipboard.h"
#include "officesuite.h"
#include "qsettingsbackend.h"
#include "settingsstore.h"
#include "suitebackend.h"
#include "terminal.h"
#include "terminalreporter.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    const ParsedCommandLine parsed = parseCommandLine(QCoreApplication::arguments());
    switch (parsed.outcome) {
    case ParsedCommandLine::Outcome::Help:
        std::fputs(qPrintable(helpText()), stdout);
        return ExitStatus::AllWritten;
    case ParsedCommandLine::Outcome::UsageError:
        std::fprintf(stderr, "folioquill-batch: %s\nTry 'folioquill-batch --help'.\n",
                     qPrintable(parsed.error));
        return ExitStatus::BadUsage;
    case ParsedCommandLine::Outcome::Run:
        break;
    }

    // A clipboard of the process's own: a run must not disturb, or be disturbed by, the
    // desktop's clipboard.
    MemoryClipboard clipboard;
    // Word packages go to the engine; binary 97-2003, RTF and OpenDocument text to LibreOffice,
    // one process for the run, which parallel workers share.
    OfficeSuiteOptions suiteOptions;
    suiteOptions.openReadOnly = parsed.command.dryRun;
    const std::shared_ptr<SuiteBackend> suite
            = OfficeSuiteAutomation::createSharedSuite(std::move(suiteOptions));
    const auto automation = std::make_unique<OfficeSuiteAutomation>(
            createEngineAutomation(clipboard), clipboard, suite);
    QSettingsBackend settingsBackend;
    const SettingsStore settings(settingsBackend);
    TerminalReporter reporter(stderr, stderrIsTerminal(), terminalColumns());
    const AutomationFactory makeAutomation
            = [&suite](Clipboard &own) -> std::unique_ptr<WordAutomation> {
        return std::make_unique<OfficeSuiteAutomation>(createEngineAutomation(own), own, suite);
    };
    const int status = RunBatchCommand(parsed.command, *automation, clipboard, settings, reporter,
                                       makeAutomation);
    if (suite)
        suite->endRun();
    return status;
}
