#pragma once

#include "intakeservices.h"
#include "reportingprocedure.h"

// The intakes' numbered steps report through the window's ErrorReport.
inline ReportingProcedure::Reporter reporterFor(ErrorReport &errors)
{
    return [&errors](const QString &location, int line, const QString &description) {
        errors.showErrorReport(location, line, description);
    };
}
