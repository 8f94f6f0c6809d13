/*
 * Runs numbered statements so that a thrown failure is reported and the procedure goes on. step
 * and test record the statement number before running it, and handleFailure asks the filter first,
 * then the plain report, then the reporter.
 */
#include "reportingprocedure.h"

ReportingProcedure::ReportingProcedure(Dialogs &dialogs, const ReportLocation &location)
    : ReportingProcedure(
            [&dialogs](const QString &where, int line, const QString &description) {
                ShowErrorReport(dialogs, where, line, description);
            },
            location)
{
}

ReportingProcedure::ReportingProcedure(Reporter reporter, const ReportLocation &location)
    : m_reporter(std::move(reporter))
    , m_location(location.text())
{
}

void ReportingProcedure::step(int line, const std::function<void()> &statement)
{
    if (m_ended)
        return;
    m_line = line;
    try {
        statement();
    } catch (...) {
        handleFailure();
    }
}

bool ReportingProcedure::test(int line, const std::function<bool()> &condition)
{
    if (m_ended)
        return false;
    m_line = line;
    try {
        return condition();
    } catch (...) {
        handleFailure();
        // False once the filter has ended the procedure, otherwise true.
        return !m_ended;
    }
}

void ReportingProcedure::handleFailure()
{
    const Failure failure = currentFailure();
    if (m_filter && m_filter(failure)) {
        m_ended = true;
        return;
    }
    ++m_failures;
    if (m_plainReport && m_plainReport(failure))
        return;
    m_reporter(m_location, m_line, failure.description);
}
