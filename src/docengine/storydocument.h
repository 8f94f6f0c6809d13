#pragma once

#include "storypayload.h"

#include <string>

// A copied story as a Word package of its own, whose body holds the story's blocks with
// the styles, lists and parts they use. It is the form in which a program that imports
// Word packages (the office suite, for the formats the engine does not edit) takes a story
// from the engine with its pictures, fields and formatting, and gives one back.
namespace storydocument {

// The package's bytes.
std::string packageOf(const StoryPayload &payload);

// The body of a Word package given as bytes, as a copied story. Throws AutomationError
// when the bytes are not a Word package.
StoryPayload bodyOf(const std::string &packageBytes);

} // namespace storydocument
