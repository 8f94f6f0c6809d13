#pragma once

#include <string>

// Our temporary files are hidden and say who wrote them:
//     .~fq~<process id>@<host>~<random>~<target name>
// so a later save can tell an orphan of a crashed writer on this host from a file that a
// running writer, or a writer on another host sharing the folder, still needs.

// The mkstemps() template for a temporary file beside folder/targetName; suffixLength
// receives the length of what follows the random part.
std::string temporaryTemplate(const std::string &folder, const std::string &targetName,
                              int &suffixLength);

// A name for a temporary file beside folder/targetName: temporaryTemplate() with its random
// part filled, for a file that is linked into the folder rather than created by mkstemps().
// The caller retries with another name when that one exists.
std::string temporaryName(const std::string &folder, const std::string &targetName);

// True when name is one of our temporary files whose writer ran on this host and is no
// longer running.
bool isOrphanedTemporary(const std::string &name);

// Removes orphaned temporary files (regular files only) from folder. Best effort: a
// folder that cannot be read, or a file that cannot be removed, is left as it is. Sweeps
// a folder at most once a minute per process, so a run over a large folder stays linear.
void removeOrphanedTemporaries(const std::string &folder);
