#pragma once

#include "story.h"

class WordPackage;

// The header or footer shown on the first page of the first section: the first-page
// variant when that section has a distinct first page, else the default one. When the
// section has none, the part is created with its relationship, content type and
// reference, as a word processor does when an empty header is opened.
Story currentPageStory(WordPackage &package, StoryKind kind);

// The main document story (w:body).
Story mainStory(WordPackage &package);

// Sections in document order, 0-based; the last one's properties are the body's own.
int sectionCount(WordPackage &package);
// Whether pages of the section show the variant (one of the wdHeaderFooter constants): the
// default always, the first-page one with a distinct first page, the even-page one when the
// document has distinct odd and even pages.
bool sectionShowsVariant(WordPackage &package, int section, int variant);
// A later section without a reference of its own to the variant shows the one before's.
bool sectionInheritsStory(WordPackage &package, int section, StoryKind kind, int variant);
// The story the section shows for the variant: its own, else the nearest earlier section's;
// when no section up to it has one, it is created in the first of them.
Story sectionStory(WordPackage &package, int section, StoryKind kind, int variant);
