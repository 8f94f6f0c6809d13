#pragma once

#include <cstddef>
#include <vector>

// A quick well-formedness check of an XML part that also outlines its body, so that a part
// whose body is mostly left alone need not be parsed into a tree of every node. One pass
// over the text, no allocation per node. It only confirms a plain subset of XML (UTF-8,
// ASCII names, no document type); for anything else it answers "not sure" and the part
// must be parsed as a whole, which then reports what is wrong with it. Element names that
// start with '_' are left to the parser too: the engine's placeholders use them.
namespace xmlscan {

// One direct child element of the root's body: its bytes from '<' to just past its '>'.
struct Block
{
    size_t begin = 0;
    size_t end = 0;
    // Holds a section's or a frame's properties (sectPr, framePr) somewhere inside.
    bool holdsProperties = false;
};

struct Outline
{
    std::vector<Block> bodyBlocks;
};

// True when the text is certainly a well-formed document the parser reads as a whole
// (one root element with exactly one child named "body" under any prefix, matching tags,
// no attribute given twice on one element, comments, CDATA sections and processing
// instructions terminated); outline then lists the body's child elements. False means
// "not sure", never "malformed".
bool scan(const char *text, size_t size, Outline &outline);

} // namespace xmlscan
