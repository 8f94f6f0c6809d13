#pragma once

#include "automationerror.h"

#include <charconv>
#include <cmath>
#include <string>

// A font size as the automation interface takes it, shared by every implementation:
// "12", " 10.5 ", "9,5" -> half points. Throws AutomationError: "Type mismatch" for a text
// that is not a number, out of range for sizes outside 1..1638 points.
inline int halfPointsFromSizeText(const std::string &points)
{
    std::string text = points;
    for (char &c : text)
        if (c == ',')
            c = '.';
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    double value = 0;
    // from_chars ignores the process locale, which a GUI sets from the user's.
    const char *begin = text.data() + (first == std::string::npos ? text.size() : first);
    const char *end = text.data() + (last == std::string::npos ? text.size() : last + 1);
    if (begin < end && *begin == '+')
        ++begin;
    const auto [stop, error] = std::from_chars(begin, end, value);
    if (begin >= end || error != std::errc() || stop != end || !std::isfinite(value))
        throw AutomationError(AutomationErrors::TypeMismatch, "Type mismatch");
    if (value < 1.0 || value > 1638.0)
        throw AutomationError(AutomationErrors::ValueOutOfRange,
                              "The measurement must be between 1 pt and 1638 pt.");
    return int(std::lround(value * 2.0));
}
