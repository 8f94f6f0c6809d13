#pragma once

#include "clipboard.h"
#include "story.h"

class WordPackage;

struct StoryPayload;

// The engine's payload for the whole story: its blocks, the styles and lists they use and
// every part they reach.
StoryPayload storyPayload(WordPackage &package, const Story &story);

// Puts the whole story on the clipboard: the engine's own payload with full fidelity,
// the story as a Word package of its own for programs that import those, and its plain text
// for every other program.
void copyStory(WordPackage &package, const Story &story, Clipboard &clipboard);

// Inserts the clipboard's story at the caret: into an empty paragraph the copied blocks
// take its place, otherwise they follow the caret's paragraph. Related parts get new
// names and relationship ids in this package; styles the package lacks are added.
// Plain text from other programs is typed instead. Returns the caret after the
// inserted content. Throws AutomationError when the clipboard holds nothing usable.
Caret pasteStory(WordPackage &package, const Story &story, const Caret &caret,
                 Clipboard &clipboard);
