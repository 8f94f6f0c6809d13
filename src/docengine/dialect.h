#pragma once

#include <pugixml.hpp>

#include <string>

// The two dialects of Office Open XML. ISO Strict packages name the same vocabulary with
// other namespace URIs and relationship types (http://purl.oclc.org/ooxml/...). The
// engine works on the transitional names throughout: parts are mapped to them when read
// and back to the package's own dialect when written, so an edited Strict document stays
// Strict and never mixes the two.
namespace dialect {

enum class Dialect { Transitional, Strict };

bool isStrictNamespace(const char *uri);

// A relationship type in the given dialect (types of neither dialect stay as they are).
std::string relationshipType(const std::string &type, Dialect to);

// Maps the namespace declarations in the tree (and the namespace URIs DrawingML uses to
// name a graphic's kind) to the given dialect. Towards Strict, WordprocessingML's
// transitional-only spellings of left and right (alignment, indents, table borders and
// cell margins) become start and end, which both dialects know.
void convert(pugi::xml_node root, Dialect to);

// The same for the text of an XML part; text that does not parse is returned as is.
std::string convertText(const std::string &xml, Dialect to);

} // namespace dialect
