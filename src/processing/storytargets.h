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

// Every header (footer) that pages of the document show and that belongs to its section:
// section by section, the default, first-page and even-page variants its pages show,
// leaving out those a section takes from the section before (they change with that one).
std::vector<StoryTarget> everyPageStories(WordDocument &document, Story story);

// Puts the document's selection at the start of the target's story, creating the story
// where the first section has none yet.
void selectStory(WordDocument &document, Story story, const StoryTarget &target);
