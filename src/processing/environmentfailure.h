#pragma once

#include "failure.h"

class Dialogs;

// Whether a failure comes from the machine rather than from the program: a file that
// vanished or cannot be read, a target or folder that is read-only, a full disk, a file
// another program holds, the office suite dying or hanging on a document. Such failures are told in plain words naming the file and the
// cause; the Error report stays for faults of the program itself.
bool isEnvironmentFailure(const Failure &failure);

// Shows the failure's own description (which names the file and the cause) when it is an
// environment failure. True when it did.
bool ReportEnvironmentFailure(const Failure &failure, Dialogs &dialogs);
