#pragma once

#include <string>
#include <vector>

// Text as typed: lines (split at CR LF, CR or LF, each a new paragraph) made of pieces
// of plain text, tabs and manual line breaks (vertical tab and form feed). Invalid UTF-8
// and characters XML cannot carry are dropped, so typed text can never damage a part.
struct TypedPiece
{
    enum Kind { Text, Tab, Break } kind = Text;
    std::string text;
};

using TypedLine = std::vector<TypedPiece>;

std::vector<TypedLine> splitTypedText(const std::string &utf8);

// Removes the last UTF-8 character of text (no-op on empty text).
void dropLastCharacter(std::string &text);
