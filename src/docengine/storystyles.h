#pragma once

#include <pugixml.hpp>

#include <map>
#include <string>
#include <vector>

class WordPackage;

// An id in the copied story (style id, numbering id) -> the id it has in the target.
using IdMap = std::map<std::string, std::string>;

struct StyleMerge
{
    IdMap ids;                         // for every copied style
    std::vector<pugi::xml_node> added; // in the target's styles part
};

// Adds the copied styles to the target's styles part. Styles are matched by name, as a
// word processor matches them: a copied style whose name (and type) the target has maps
// to that style; one whose id the target uses under another name gets a fresh id; the
// others are added as they are. basedOn, link and next of the added styles follow the
// map. Nothing is merged when the target has no styles part.
StyleMerge mergeStyles(WordPackage &package, const std::string &stylesXml);

// Rewrites the w:val of every element below root whose local name is one of locals,
// where the map knows the value.
void rewriteValues(pugi::xml_node root, std::initializer_list<const char *> locals,
                   const IdMap &map);

inline constexpr std::initializer_list<const char *> styleReferences
        = {"pStyle", "rStyle", "tblStyle"};
