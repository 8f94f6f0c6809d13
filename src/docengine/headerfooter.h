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
