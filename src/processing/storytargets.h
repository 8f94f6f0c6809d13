#pragma once

#include "stories.h"

#include <vector>

class WordDocument;

// One header or footer of a document: its section (from 1) and variant (a wdHeaderFooter
// constant).
struct StoryTarget
{
    int section = 1;
    int variant = WordConstants::wdHeaderFooterPrimary;

    bool operator==(const StoryTarget &) const = default;
};

// Every header (footer) that pages of the document show, each once: section by section,
// the default, first-page and even-page variants its pages show. A variant a section takes
// from the section before is left out when it changes with that one already; it is listed
// only where no earlier page shows the story it inherits (a distinct first page in a later
// section only), and selecting it then edits that shared story.
std::vector<StoryTarget> everyPageStories(WordDocument &document, Story story);

// Puts the document's selection at the start of the target's story, creating the story
// where the first section has none yet.
void selectStory(WordDocument &document, Story story, const StoryTarget &target);
