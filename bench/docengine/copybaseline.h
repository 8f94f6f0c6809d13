#pragma once

#include <filesystem>

// Copies source to target with plain reads and writes, then flushes the target to the
// disk (fsync), as the engine flushes every document it saves. Replaces an existing
// target. Throws std::system_error on any failure.
void copyFileFlushed(const std::filesystem::path &source, const std::filesystem::path &target);
