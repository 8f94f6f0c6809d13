#include "environmentfailure.h"

#include "automationerror.h"
#include "messages.h"

bool isEnvironmentFailure(const Failure &failure)
{
    switch (failure.number) {
    case AutomationErrors::FileNotFound:
    case AutomationErrors::SaveFailed:
    case AutomationErrors::ReadOnlyTarget:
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
