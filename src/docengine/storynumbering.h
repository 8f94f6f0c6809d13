#pragma once

#include "storystyles.h"

#include <pugixml.hpp>

#include <string>

class WordPackage;

// Lists in a copied story: its paragraphs (and the styles copied with it) refer to
// numbering definitions by number, which means something else in another document.

// The definitions the story's paragraphs and the copied styles use (each w:num with its
// w:abstractNum), as a numbering root; empty when they use none.
std::string usedNumberingXml(WordPackage &package, pugi::xml_node storyRoot,
                             const std::string &stylesXml);

// Adds the copied definitions to the target under fresh ids, creating its numbering part
// when it has none; style references inside them follow styleIds. Returns the map from
// the copied numIds to the new ones.
IdMap carryNumbering(WordPackage &package, const std::string &numberingXml, const IdMap &styleIds);
