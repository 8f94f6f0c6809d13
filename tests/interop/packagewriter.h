#pragma once

#include <string>
#include <utility>
#include <vector>

// Test inputs are zip packages built from inline parts, so every fixture is visible in
// the test source and nothing is copied from elsewhere.
using PackageEntry = std::pair<std::string, std::string>; // entry name, bytes

// Writes the entries, in order, into a new zip at path (replacing any file there).
// Returns an empty string on success, otherwise what went wrong.
std::string writePackage(const std::string &path, const std::vector<PackageEntry> &entries);
