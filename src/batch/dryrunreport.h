#pragma once

#include <QString>

class DryRunLog;
struct RunReport;

// What a dry run prints: each document of the run, in list order, with what the run would
// do to it (the result it would write, which header and footer it would create or change,
// protection it would remove, or why it would skip the document), then the counts. report
// is what the run reported, log what its automation recorded instead of saving. Lines
// end in "\n".
QString DryRunReport(const RunReport &report, const DryRunLog &log, bool overwrite);
