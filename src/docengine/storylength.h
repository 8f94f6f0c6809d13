#pragma once

#include "wml.h"

// The number of characters in a story as a word processor counts them: UTF-16 units of
// text and field codes, one for each tab, break, field character, picture or other object
// in the text, one for each paragraph mark and end of table row. A story always ends in a
// paragraph mark, so an empty one counts 1. Text boxes are stories of their own: their
// shape counts one.
long storyLength(pugi::xml_node root, const wml::Names &names);
