#pragma once

#include <QString>

#include <cstdint>

// Conversions of stored texts. Each throws RuntimeFailure::typeMismatch() when the text
// does not convert.

// "True" or "False" in any case, or a number (non-zero is true).
bool textToBool(const QString &text);

// A signed 32-bit decimal number, blanks around it allowed.
std::int32_t textToLong(const QString &text);
