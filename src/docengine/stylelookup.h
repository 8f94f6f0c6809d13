#pragma once

#include <cstddef>
#include <optional>
#include <set>
#include <string>

// Whether a styles part defines a style, answered from its text in one pass: no tree is
// built for a yes or no. Nothing when the markup is unusual enough (a document type,
// namespace declarations on a style, an entity in an id, no prefix for the
// WordprocessingML namespace) that only a full parse can tell, or looks damaged (end tags
// that do not match, an unterminated tag, markup after the root), so that the full parse
// reports the damage as it would for any other part.
std::optional<bool> stylesTextDefines(const char *xml, size_t size, const char *styleId);
// The same pass answering for every style at once: the ids of all styles defined.
std::optional<std::set<std::string>> stylesTextIds(const char *xml, size_t size);
