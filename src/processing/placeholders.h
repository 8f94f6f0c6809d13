#pragma once

#include <QString>

#include <vector>

// Typed header/footer text split at its field placeholders: {PAGE}, {NUMPAGES},
// {SECTIONPAGES}, {DATE} and {FILENAME} (any letter case) become fields; {{ and }} stand
// for literal braces; anything else in braces stays as typed.
struct TypedSegment
{
    QString text;      // the text to type when fieldType is 0
    int fieldType = 0; // a WordConstants::wdField* constant
};

std::vector<TypedSegment> splitPlaceholders(const QString &typed);

// The placeholder names, for hints shown to the user.
QStringList placeholderNames();
