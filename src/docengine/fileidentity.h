#pragma once

#include <string>

struct stat;

// Gives the file open as fd the identity of the existing file at original, so replacing
// one by the other changes only the content: owner and group where the process may set
// them (always as root; as another user only a group the user belongs to), the permission
// bits, and the extended attributes, POSIX ACLs included. Attributes the process may not
// read, and those of the security and trusted namespaces it may not set, are left out, as
// cp -a does. info is the original's status, as the caller read it. Returns 0, or the
// errno of what failed.
int copyFileIdentity(const std::string &original, const struct stat &info, int fd);
