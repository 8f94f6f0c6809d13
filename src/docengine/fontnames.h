#pragma once

#include <string>
#include <vector>

// Installed font families as the desktop lists them (fontconfig), sorted, no repeats.
std::vector<std::string> installedFontFamilies();
