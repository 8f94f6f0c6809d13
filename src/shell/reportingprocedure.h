#pragma once

#include "errorreport.h"
#include "failure.h"

#include <functional>

class Dialogs;

// The failure policy of a user-level procedure: its statements are numbered (100, 102, ...)
// and each runs through step() or test(). A failing statement shows the Error report with
// the procedure's location and the statement's number, and the procedure resumes at the
// next statement. A failure inside a helper surfaces at the caller's numbered statement.
//
//     ReportingProcedure procedure(dialogs, ReportLocations::Word1_AddHeaderToFile);
//     procedure.step(100, [&] { app = automation.createApplication(); });
//     if (procedure.test(102, [&] { return document == nullptr; }))
//         ...
//     for (int i = 1; i <= n; ++i)
//         procedure.step(104, [&] { process(i); }); // a failing pass does not end the loop
class ReportingProcedure
{
public:
    // Looks at a failure before the report. Returning true takes the failure over and ends
    // the procedure: no report, and every later statement is skipped.
    using FailureFilter = std::function<bool(const Failure &)>;
    // Shows the Error report for a location text, statement number and description.
    using Reporter
            = std::function<void(const QString &location, int line, const QString &description)>;

    ReportingProcedure(Dialogs &dialogs, const ReportLocation &location);
    ReportingProcedure(Reporter reporter, const ReportLocation &location);

    void setFailureFilter(FailureFilter filter) { m_filter = std::move(filter); }

    // Looks at a failure after the filter. Returning true means it has told the user in
    // plain words (a full disk, a read-only folder: the machine's doing, not a fault of the
    // program), so no Error report is shown; the failure still counts and the procedure
    // goes on with the next statement.
    using PlainReport = std::function<bool(const Failure &)>;
    void setPlainReport(PlainReport report) { m_plainReport = std::move(report); }

    // Runs one numbered statement; returns normally whether or not it failed.
    void step(int line, const std::function<void()> &statement);

    // The test of a conditional. A failing test is reported and counts as holding, so the
    // then-branch runs, as resuming at the statement after the test does.
    bool test(int line, const std::function<bool()> &condition);

    // Marks a later numbered statement reached inside the running one, so a failure
    // after it names that statement.
    void reach(int line) { m_line = line; }

    // True once a failure filter has ended the procedure.
    bool hasEnded() const { return m_ended; }
    // Failures reported so far.
    int failureCount() const { return m_failures; }

private:
    void handleFailure();

    Reporter m_reporter;
    QString m_location;
    FailureFilter m_filter;
    PlainReport m_plainReport;
    bool m_ended = false;
    int m_failures = 0;
    int m_line = 0;
};
