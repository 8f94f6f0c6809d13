/*
 * Runs the font listing as numbered steps of one ReportingProcedure, from creating the instance to
 * quitting it.
 */
#include "getfonts.h"

#include "reportingprocedure.h"
#include "wordautomation.h"
#include "wordconnection.h"

#include <string>
#include <vector>

void GetFonts(WordAutomation &automation, Dialogs &dialogs,
              const std::function<void(const QString &)> &addItem)
{
    ReportingProcedure procedure(dialogs, ReportLocations::Word1_GetFonts);
    WordConnection word;
    std::vector<std::string> names;
    procedure.step(100, [&] { word.create(automation); });
    procedure.step(102, [&] { names = word.application().FontNames(); });
    // Each name is added in its own step, so a failing addItem reports and the next name is still
    // handed over.
    for (const std::string &name : names)
        procedure.step(104, [&] { addItem(QString::fromStdString(name)); });
    procedure.step(106, [&] { word.quit(); });
}
