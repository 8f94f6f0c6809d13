/*
 * Runs statements and conditions and turns any exception into a failure reported with its line. A
 * failure the filter accepts ends the procedure instead, and every later step and test then does
 * nothing.
 */
#include "reportingprocedure.h"

ReportingProcedure::ReportingProcedure(Dialogs &dialogs, const ReportLocation &location)
    : m_dialogs(dialogs)
    , m_location(location.text())
{
}

void ReportingProcedure::step(int line, const std::function<void()> &statement)
{
    if (m_ended)
        return;
    try {
        statement();
    } catch (...) {
        handleFailure(line);
    }
}

bool ReportingProcedure::test(int line, const std::function<bool()> &condition)
{
    if (m_ended)
        return false;
    try {
        return condition();
    } catch (...) {
        handleFailure(line);
        // True when the failure was only reported, false when it ended the procedure.
        return !m_ended;
    }
}

void ReportingProcedure::handleFailure(int line)
{
    const Failure failure = currentFailure();
    if (m_filter && m_filter(failure)) {
        m_ended = true;
        return;
    }
    ++m_failures;
    ShowErrorReport(m_dialogs, m_location, line, failure.description);
}
