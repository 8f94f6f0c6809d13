#pragma once

#include "story.h"
#include "wml.h"

#include <vector>

// Block-level navigation inside a story. Paragraphs inside tables, content controls and
// text boxes belong to their containers; these helpers walk only the story's own level
// (descending through block content controls, as the caret does).
namespace storyblocks {

pugi::xml_node firstParagraph(pugi::xml_node root, const wml::Names &names);
pugi::xml_node lastParagraph(pugi::xml_node root, const wml::Names &names);
// Every paragraph of the story, tables included, text boxes excluded.
std::vector<pugi::xml_node> allParagraphs(pugi::xml_node root, const wml::Names &names);
// The last run before the caret in its paragraph (descending into hyperlinks, fields
// and inline content controls), or null.
pugi::xml_node runBefore(const Caret &caret, const wml::Names &names);
bool isEmptyParagraph(pugi::xml_node paragraph, const wml::Names &names);

} // namespace storyblocks
