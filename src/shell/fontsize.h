#pragma once

#include <QString>

// The font sizes a word processor takes: 1 to 1638 points in whole or half points, written
// as digits with an optional ".5" or ".0" (a decimal comma is taken as well), such as "12",
// "10.5" or "10,5". Blanks, signs and exponents are not sizes.
bool isFontSize(const QString &text);

// Whether text is a size or could still become one by typing more at its end: the empty
// text, a separator after a size, or digits that begin one ("0" can become "012"; "0." can
// become nothing, as 0.5 is below the smallest size).
bool isFontSizeBeginning(const QString &text);

// The message shown once when a stored size is not one of the sizes above and the default
// is used instead.
QString storedFontSizeMessage(const QString &stored, const QString &key, const QString &used);
