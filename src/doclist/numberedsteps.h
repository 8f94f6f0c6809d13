#pragma once

#include "intakeservices.h"

#include <QString>

#include <utility>

// The failure policy of a user-level procedure: its statements are numbered steps; a step
// that throws shows the error report with the procedure's location text and the number
// of the last step reached, and the procedure goes on with its next step.
class NumberedSteps
{
public:
    NumberedSteps(ErrorReport &report, QString location)
        : m_report(report)
        , m_location(std::move(location))
    {
    }

    // Runs one step; false when it failed and was reported.
    template<typename Step>
    bool run(int line, Step &&step)
    {
        m_line = line;
        try {
            step();
            return true;
        } catch (...) {
            reportCurrentFailure();
            return false;
        }
    }

    // Marks a later statement reached inside a running step.
    void reach(int line) { m_line = line; }

private:
    void reportCurrentFailure() noexcept;

    ErrorReport &m_report;
    QString m_location;
    int m_line = 0;
};
