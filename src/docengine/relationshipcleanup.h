#pragma once

#include <string>

class WordPackage;

// Drops relationships of partName that its XML no longer mentions, then removes the
// parts they led to when nothing else in the package still refers to them.
void removeUnusedRelationships(WordPackage &package, const std::string &partName);
