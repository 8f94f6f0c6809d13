#pragma once

#include <pugixml.hpp>

#include <string>

enum class StoryKind { Main, Header, Footer };

// One story: the main text or a header/footer part, given by its part and the element
// whose children are the story's blocks (w:body, w:hdr, w:ftr).
struct Story
{
    StoryKind kind = StoryKind::Main;
    std::string partName;
    pugi::xml_node root;

    explicit operator bool() const { return bool(root); }
};

// An insertion point inside a story: in paragraph, after the child `after` (a null
// `after` is the paragraph's start, after its properties).
struct Caret
{
    pugi::xml_node paragraph;
    pugi::xml_node after;
};
