#pragma once

#include <cstddef>
#include <string>

// The deflated forms of small parts this thread compressed lately. A batch over documents
// of one origin writes the same small parts again and again (the content types, the
// relationships, a new header holding the same text), and compressing a small part costs
// mostly the compressor's fixed work per call, not its bytes. A hit is the text's exact
// bytes at the same level, so its deflated form is the one compressing would give.
namespace deflatecache {

// Parts above this size are neither looked up nor kept: they seldom repeat and would hold
// memory.
inline constexpr size_t maxTextSize = 16 * 1024;

// The deflated bytes of text at level, when this thread compressed it lately; else null.
const std::string *find(const std::string &text, int level);
void remember(const std::string &text, int level, const char *deflated, size_t deflatedSize);

} // namespace deflatecache
