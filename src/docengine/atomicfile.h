#pragma once

#include <string>

// Replaces target with bytes so that a crash, a full disk or a refused write never
// leaves a half-written target: the bytes go to a new file in the same folder, are
// flushed to disk, and the new file is renamed over the target. A replaced file keeps
// its permission bits. A read-only or non-writable target is refused.
// Throws AutomationError naming the target.
void writeFileAtomically(const std::string &target, const std::string &bytes);

// Throws the same errors writeFileAtomically would for an unwritable target, before any
// work is done.
void checkTargetWritable(const std::string &target);
