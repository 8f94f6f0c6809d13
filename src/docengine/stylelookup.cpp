#include "stylelookup.h"

#include "lanes.h"

#include "wml.h"

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Attribute
{
    std::string_view name;
    std::string_view value;
};

// A start tag from just after '<' to its '>': name, attributes and whether it closes
// itself. False when the tag never ends.
struct Tag
{
    std::string_view name;
    Attribute attributes[16];
    int count = 0;
    bool more = false; // attributes beyond those kept
    bool empty = false;
};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool readTag(std::string_view text, size_t &at, Tag &tag)
{
    const size_t nameStart = at;
    while (at < text.size() && !isSpace(text[at]) && text[at] != '>' && text[at] != '/')
        ++at;
    tag.name = text.substr(nameStart, at - nameStart);
    while (at < text.size()) {
        const char c = text[at];
        if (isSpace(c)) {
            ++at;
        } else if (c == '>') {
            ++at;
            return true;
        } else if (c == '/') {
            if (at + 1 >= text.size() || text[at + 1] != '>')
                return false;
            tag.empty = true;
            ++at;
        } else {
            const size_t attributeStart = at;
            while (at < text.size() && text[at] != '=' && !isSpace(text[at]))
                ++at;
            const std::string_view name = text.substr(attributeStart, at - attributeStart);
            while (at < text.size() && isSpace(text[at]))
                ++at;
            if (at >= text.size() || text[at] != '=' || name.empty())
                return false;
            ++at;
            while (at < text.size() && isSpace(text[at]))
                ++at;
            if (at >= text.size() || (text[at] != '"' && text[at] != '\''))
                return false;
            const char quote = text[at++];
            const size_t end = text.find(quote, at);
            if (end == std::string_view::npos)
                return false;
            if (tag.count < int(std::size(tag.attributes)))
                tag.attributes[tag.count++] = {name, text.substr(at, end - at)};
            else
                tag.more = true;
            at = end + 1;
        }
    }
    return false;
}

// The first of '>', '"' or '\'' at or after at, or text.size(). Sixteen bytes a round:
// most of a styles part is the inside of tags no decision looks at (the latent style list
// alone is hundreds of them), and a byte-by-byte loop was most of the scan's cost.
size_t tagStop(std::string_view text, size_t at)
{
    const lanes::Lanes close = lanes::all('>');
    const lanes::Lanes doubleQuote = lanes::all('"');
    const lanes::Lanes singleQuote = lanes::all('\'');
    for (; text.size() - at >= lanes::count; at += lanes::count) {
        const lanes::Lanes chunk = lanes::load(text.data() + at);
        const unsigned stops
                = lanes::bits(lanes::equal(chunk, close) | lanes::equal(chunk, doubleQuote)
                              | lanes::equal(chunk, singleQuote));
        if (stops != 0)
            return at + lanes::first(stops);
    }
    while (at < text.size() && text[at] != '>' && text[at] != '"' && text[at] != '\'')
        ++at;
    return at;
}

// Reads only the name of a start tag and whether it closes itself, stepping over quoted
// values: inside a style nothing else matters. False when the tag never ends.
bool skipTag(std::string_view text, size_t &at, Tag &tag)
{
    const size_t nameStart = at;
    while (at < text.size() && !isSpace(text[at]) && text[at] != '>' && text[at] != '/')
        ++at;
    tag.name = text.substr(nameStart, at - nameStart);
    while (true) {
        at = tagStop(text, at);
        if (at >= text.size())
            return false;
        if (text[at] == '>') {
            tag.empty = text[at - 1] == '/';
            ++at;
            return true;
        }
        at = text.find(text[at], at + 1);
        if (at == std::string_view::npos)
            return false;
        ++at;
    }
}

// Skips a comment, processing instruction or CDATA section starting at '<'; false when it
// never ends.
bool skipSpecial(std::string_view text, size_t &at, std::string_view open, std::string_view close)
{
    if (text.substr(at, open.size()) != open)
        return false;
    const size_t end = text.find(close, at + open.size());
    if (end == std::string_view::npos)
        return false;
    at = end + close.size();
    return true;
}

} // namespace

std::optional<bool> stylesTextDefines(const char *xml, size_t size, const char *styleId)
{
    const std::optional<std::set<std::string>> ids = stylesTextIds(xml, size);
    if (!ids)
        return std::nullopt;
    return ids->count(styleId) != 0;
}

std::optional<std::set<std::string>> stylesTextIds(const char *xml, size_t size)
{
    const std::string_view text(xml, size);
    size_t at = 0;
    std::vector<std::string_view> open; // names of the elements not closed yet
    bool rootClosed = false;
    std::set<std::string> ids;
    std::string styleName; // the style element's qualified name
    std::string idName;    // the style id attribute's qualified name
    while (true) {
        at = text.find('<', at);
        if (at == std::string_view::npos)
            break;
        if (skipSpecial(text, at, "<!--", "-->") || skipSpecial(text, at, "<?", "?>"))
            continue;
        if (rootClosed)
            return std::nullopt; // markup after the root: let the parser say what is wrong
        if (skipSpecial(text, at, "<![CDATA[", "]]>"))
            continue;
        if (text.substr(at, 2) == "<!")
            return std::nullopt; // a document type may declare entities and defaults
        if (text.substr(at, 2) == "</") {
            // Damage shows as an end tag that does not match: the full parse reports it.
            const size_t end = text.find('>', at);
            if (open.empty() || end == std::string_view::npos)
                return std::nullopt;
            std::string_view name = text.substr(at + 2, end - at - 2);
            while (!name.empty() && isSpace(name.back()))
                name.remove_suffix(1);
            if (name != open.back())
                return std::nullopt;
            open.pop_back();
            rootClosed = open.empty();
            at = end + 1;
            continue;
        }
        ++at;
        Tag tag;
        const bool read = open.size() >= 2 ? skipTag(text, at, tag) : readTag(text, at, tag);
        if (!read || tag.name.empty())
            return std::nullopt;
        if (open.empty()) {
            // The root: which prefix the WordprocessingML namespace has here.
            if (tag.more)
                return std::nullopt;
            int bindings = 0;
            for (int i = 0; i < tag.count; ++i) {
                const Attribute &attribute = tag.attributes[i];
                if (attribute.value != wml::ns || attribute.name.substr(0, 5) != "xmlns")
                    continue;
                ++bindings;
                const std::string prefix(attribute.name.substr(attribute.name.find(':') + 1));
                styleName = prefix + ":style";
                idName = prefix + ":styleId";
                if (attribute.name == "xmlns")
                    styleName.clear(); // the default namespace: elements without a prefix
            }
            if (bindings != 1 || styleName.empty())
                return std::nullopt;
        } else if (open.size() == 1 && tag.name == styleName) {
            for (int i = 0; i < tag.count; ++i) {
                const Attribute &attribute = tag.attributes[i];
                if (attribute.name.substr(0, 5) == "xmlns"
                    || attribute.value.find('&') != std::string_view::npos)
                    return std::nullopt;
            }
            if (tag.more)
                return std::nullopt;
            for (int i = 0; i < tag.count; ++i)
                if (tag.attributes[i].name == idName)
                    ids.emplace(tag.attributes[i].value);
        }
        if (tag.empty)
            rootClosed = open.empty();
        else
            open.push_back(tag.name);
    }
    if (!rootClosed)
        return std::nullopt; // unterminated
    return ids;
}
