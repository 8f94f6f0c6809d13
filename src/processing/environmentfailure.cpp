#include "environmentfailure.h"

#include "automationerror.h"
#include "messages.h"

bool isEnvironmentFailure(const Failure &failure)
{
    switch (failure.number) {
    case AutomationErrors::FileNotFound:
    case AutomationErrors::SaveFailed:
    case AutomationErrors::ReadOnlyTarget:
    // The helper program (LibreOffice) died or hung on the document: nothing about the
    // document itself, and the next document gets a fresh one.
    case AutomationErrors::ServerFailed:
        return true;
    default:
        return false;
    }
}

bool ReportEnvironmentFailure(const Failure &failure, Dialogs &dialogs)
{
    if (!isEnvironmentFailure(failure))
        return false;
    ShowMessage(dialogs, failure.description);
    return true;
}
