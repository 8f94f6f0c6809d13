#pragma once

#include <pugixml.hpp>

#include <initializer_list>
#include <string>

// XML round trips that leave untouched markup as it was: the declaration, comments,
// processing instructions and whitespace-only text (a single space in a text run is
// content) are kept; output gets no indentation.
namespace xmlio {

inline constexpr const char *declaration
        = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";

// Throws AutomationError naming partName when the XML is malformed, including what the
// parser itself lets through (an attribute given twice on one element).
void parse(pugi::xml_document &doc, const std::string &xml, const std::string &fileName,
           const std::string &partName);
// The same, parsing in the buffer itself, which must outlive doc.
void parseInPlace(pugi::xml_document &doc, char *xml, size_t size, const std::string &fileName,
                  const std::string &partName);

// Parses a fragment of a part (elements and what lies between them) as the whole part's
// parse would, and appends its nodes to parent; false when it is not well-formed.
bool appendFragment(pugi::xml_node parent, const char *xml, size_t size);

// What in the tree a strict XML reader would reject although the parser took it, or ""
// when nothing: an element that carries the same attribute twice.
std::string wellFormednessFault(const pugi::xml_node &root);

// About how many bytes parsing in place takes, the text included: the tree of a part of
// many small elements costs well over ten times the part.
unsigned long long estimatedParseCost(const char *xml, size_t size);
// The white space between a part's declaration and its root element ("" when none).
std::string spaceAfterDeclaration(const char *xml, size_t size);
// sizeHint: about how long the text will be (the part as read), to allocate once.
// afterDeclaration: written between the declaration and the root, as the part had it.
std::string serialize(const pugi::xml_document &doc, size_t sizeHint = 0,
                      const std::string &afterDeclaration = {});
std::string serialize(const pugi::xml_node &node);

// The document element of the document that holds node.
pugi::xml_node rootElementOf(const pugi::xml_node &node);
// The prefix bound to a namespace URI on the root (or null when none); "" for the default.
const char *prefixOf(const pugi::xml_node &root, const char *namespaceUri);
// Qualified name for a local name under a prefix.
std::string qualified(const std::string &prefix, const char *localName);
// Local name of a qualified name.
const char *localName(const char *qualifiedName);
// Whether a local name is one of names.
bool isOneOf(const char *local, std::initializer_list<const char *> names);

} // namespace xmlio
