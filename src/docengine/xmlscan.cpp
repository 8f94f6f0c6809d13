#include "xmlscan.h"

#include "lanes.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace xmlscan {

namespace {

    enum : unsigned char { NameStart = 1, NameChar = 2, Space = 4 };

    // Names are held to ASCII: the parser's own rules for other bytes need not be matched.
    constexpr std::array<unsigned char, 256> makeClasses()
    {
        std::array<unsigned char, 256> classes{};
        for (int c = 'a'; c <= 'z'; ++c)
            classes[size_t(c)] = NameStart | NameChar;
        for (int c = 'A'; c <= 'Z'; ++c)
            classes[size_t(c)] = NameStart | NameChar;
        classes['_'] = classes[':'] = NameStart | NameChar;
        for (int c = '0'; c <= '9'; ++c)
            classes[size_t(c)] = NameChar;
        classes['-'] = classes['.'] = NameChar;
        classes[' '] = classes['\t'] = classes['\r'] = classes['\n'] = Space;
        return classes;
    }

    constexpr std::array<unsigned char, 256> classes = makeClasses();

    bool is(char c, unsigned char kind)
    {
        return classes[static_cast<unsigned char>(c)] & kind;
    }

    struct Name
    {
        const char *at = nullptr;
        size_t size = 0;

        bool operator==(const Name &other) const
        {
            // Names of one element mostly differ at their end (rsidR, rsidP): checked first.
            return size == other.size && at[size - 1] == other.at[size - 1]
                    && std::memcmp(at, other.at, size) == 0;
        }
        // The part after the prefix is local.
        template<size_t N>
        bool hasLocal(const char (&local)[N]) const
        {
            constexpr size_t length = N - 1;
            return size >= length && std::memcmp(at + size - length, local, length) == 0
                    && (size == length || at[size - length - 1] == ':');
        }
    };

    // Deeper nesting, or more attributes on one element, is left to the parser.
    constexpr size_t maxDepth = 256;
    constexpr size_t maxAttributes = 64;

    bool isPropertiesName(const Name &name)
    {
        if (name.size < 6 || name.at[name.size - 1] != 'r' || name.at[name.size - 2] != 'P')
            return false;
        return name.hasLocal("sectPr") || name.hasLocal("framePr");
    }

    // Attribute values and text are searched, and end tags compared, sixteen bytes at a time:
    // byte by byte they were a large part of the scan's cost.
    using lanes::all;
    using lanes::Lanes;
    using lanes::load;
    constexpr size_t laneCount = lanes::count;

    // Past the name whose first byte start is. Four bytes a round: names are long enough
    // for the loop's own cost to count, yet mostly too short for a vector test to pay, and
    // the text's final '>' stops it. Inlined: a call cost as much as a short name's bytes.
    __attribute__((always_inline)) inline const char *nameEnd(const char *start)
    {
        const char *p = start + 1;
        for (;; p += 4) {
            if (!is(p[0], NameChar))
                return p;
            if (!is(p[1], NameChar))
                return p + 1;
            if (!is(p[2], NameChar))
                return p + 2;
            if (!is(p[3], NameChar))
                return p + 3;
        }
    }

    // The quote that closes a value starting at p, or null if '<' or the text's end comes
    // first. One copy per quote, so that the lanes to compare with are constants.
    template<char quote>
    const char *valueEnd(const char *p, const char *end)
    {
        for (; end - p >= ptrdiff_t(laneCount); p += laneCount) {
            const Lanes chunk = load(p);
            const unsigned stops
                    = lanes::bits(lanes::equal(chunk, all(quote)) | lanes::equal(chunk, all('<')));
            if (stops != 0) {
                p += lanes::first(stops);
                return *p == quote ? p : nullptr;
            }
        }
        for (; p < end; ++p) {
            if (*p == quote)
                return p;
            if (*p == '<')
                return nullptr;
        }
        return nullptr;
    }

    // The first '<' at or after p, or null.
    const char *nextMarkup(const char *p, const char *end)
    {
        for (; end - p >= ptrdiff_t(laneCount); p += laneCount) {
            const unsigned stops = lanes::bits(lanes::equal(load(p), all('<')));
            if (stops != 0)
                return p + lanes::first(stops);
        }
        return static_cast<const char *>(std::memchr(p, '<', size_t(end - p)));
    }

    // Whether the text at p starts with name and goes on with a byte that ends a name.
    bool startsWithName(const char *p, const char *end, const Name &name)
    {
        if (size_t(end - p) <= name.size)
            return false;
        // The name lies before p, so both loads stay inside the text.
        if (name.size < laneCount && end - p >= ptrdiff_t(laneCount)) {
            const unsigned differ = lanes::bits(~lanes::equal(load(p), load(name.at)));
            if ((differ & ((1u << name.size) - 1)) != 0)
                return false;
        } else if (std::memcmp(p, name.at, name.size) != 0) {
            return false;
        }
        return !is(p[name.size], NameChar);
    }

    class Scanner
    {
    public:
        Scanner(const char *text, size_t size, Outline &outline)
            : m_at(text)
            , m_end(text + size)
            , m_text(text)
            , m_outline(outline)
        {
        }

        bool run()
        {
            if (m_at == m_end || std::memchr(m_at, 0, size_t(m_end - m_at)))
                return false; // the parser would stop at a NUL
            // Past the root only whitespace may follow the last '>': the scan of the tags
            // then needs no bounds check, as every run of name or space bytes stops there.
            const char *last = m_end - 1;
            while (last > m_at && is(*last, Space))
                --last;
            if (*last != '>')
                return false;
            m_end = last + 1;
            if (startsWith("\xef\xbb\xbf"))
                m_at += 3;
            if (startsWith("<?xml") && !declaration())
                return false;
            if (!miscellany() || !startsWith("<") || !elements() || !miscellany())
                return false;
            return m_at == m_end && m_bodyFound && !m_twoBodies;
        }

    private:
        bool startsWith(const char *literal) const
        {
            const size_t length = std::strlen(literal);
            return size_t(m_end - m_at) >= length && std::memcmp(m_at, literal, length) == 0;
        }

        void skipSpace()
        {
            while (m_at < m_end && is(*m_at, Space))
                ++m_at;
        }

        Name name()
        {
            const char *start = m_at;
            if (m_at < m_end && is(*m_at, NameStart))
                while (++m_at < m_end && is(*m_at, NameChar)) { }
            return {start, size_t(m_at - start)};
        }

        // Moves past the first occurrence of terminator at or after from.
        bool skipPast(const char *from, const char *terminator)
        {
            const size_t length = std::strlen(terminator);
            if (from > m_end)
                return false;
            const void *found = memmem(from, size_t(m_end - from), terminator, length);
            if (!found)
                return false;
            m_at = static_cast<const char *>(found) + length;
            return true;
        }

        // The XML declaration, held to version, a UTF-8 encoding and standalone: another
        // encoding would make the parser convert the text.
        bool declaration()
        {
            const char *close
                    = static_cast<const char *>(memmem(m_at, size_t(m_end - m_at), "?>", 2));
            m_at += 5;
            if (!close || m_at == close || !is(*m_at, Space))
                return false;
            bool seen[3] = {};
            for (;;) {
                skipSpace();
                if (m_at == close)
                    break;
                const Name attribute = name();
                static constexpr std::string_view known[] = {"version", "encoding", "standalone"};
                int which = -1;
                for (size_t i = 0; i < 3; ++i)
                    if (std::string_view(attribute.at, attribute.size) == known[i])
                        which = int(i);
                if (which < 0 || seen[size_t(which)] || m_at >= close || *m_at != '=')
                    return false;
                seen[size_t(which)] = true;
                ++m_at;
                if (m_at >= close || (*m_at != '"' && *m_at != '\''))
                    return false;
                const char quote = *m_at++;
                const char *valueEnd
                        = static_cast<const char *>(std::memchr(m_at, quote, size_t(close - m_at)));
                if (!valueEnd)
                    return false;
                const std::string_view value(m_at, size_t(valueEnd - m_at));
                if (value.find_first_of("<&") != std::string_view::npos)
                    return false;
                if (which == 1 && !isUtf8(value))
                    return false;
                m_at = valueEnd + 1;
                if (m_at != close && !is(*m_at, Space))
                    return false;
            }
            m_at = close + 2;
            return true;
        }

        static bool isUtf8(std::string_view value)
        {
            if (value.size() != 5)
                return false;
            const char *expected = "utf-8";
            for (size_t i = 0; i < 5; ++i)
                if ((value[i] | (value[i] >= 'A' && value[i] <= 'Z' ? 0x20 : 0)) != expected[i])
                    return false;
            return true;
        }

        // Whitespace, comments and processing instructions around the root element.
        bool miscellany()
        {
            for (;;) {
                skipSpace();
                if (startsWith("<!--")) {
                    if (!skipPast(m_at + 4, "-->"))
                        return false;
                } else if (startsWith("<?")) {
                    if (!processingInstruction())
                        return false;
                } else {
                    return true;
                }
            }
        }

        bool processingInstruction()
        {
            m_at += 2;
            const Name target = name();
            if (target.size == 0 || m_at == m_end)
                return false;
            // Any "xml" target is a declaration to the parser, refused where it stands.
            if (target.size >= 3 && (target.at[0] | 0x20) == 'x' && (target.at[1] | 0x20) == 'm'
                && (target.at[2] | 0x20) == 'l')
                return false;
            if (*m_at == '?') {
                if (m_end - m_at < 2 || m_at[1] != '>')
                    return false;
                m_at += 2;
                return true;
            }
            return is(*m_at, Space) && skipPast(m_at, "?>");
        }

        // From the root's start tag to past its end tag. The text's last byte is '>', so
        // scanning a run of name or space bytes needs no bounds check, nor does looking
        // one byte past a '<' or '/' in a tag.
        bool elements()
        {
            const char *p = m_at;
            const char *const end = m_end;
            for (;;) {
                ++p; // past '<'
                if (is(*p, NameStart)) {
                    if (!startTag(p))
                        return false;
                } else if (*p == '/') {
                    if (!endTag(p))
                        return false;
                } else {
                    m_at = p - 1;
                    if (startsWith("<!--")) {
                        if (!skipPast(m_at + 4, "-->"))
                            return false;
                    } else if (startsWith("<![CDATA[")) {
                        if (!skipPast(m_at + 9, "]]>"))
                            return false;
                    } else if (!startsWith("<?") || !processingInstruction()) {
                        return false;
                    }
                    p = m_at;
                }
                if (m_depth == 0) {
                    m_at = p;
                    return true;
                }
                if (p == end)
                    return false;
                if (*p != '<') {
                    p = nextMarkup(p, end);
                    if (!p)
                        return false;
                }
            }
        }

        // p: the name's first byte; moved past the tag.
        bool startTag(const char *&p)
        {
            const char *const end = m_end;
            const char *open = p - 1;
            const char *start = p;
            // Element names of that form are the engine's own placeholders.
            if (*start == '_')
                return false;
            p = nameEnd(p);
            const Name element{start, size_t(p - start)};
            noteStart(element, open);
            size_t attributes = 0;
            for (;;) {
                if (*p == '>') {
                    ++p;
                    if (m_depth == maxDepth)
                        return false;
                    m_stack[m_depth++] = element;
                    return true;
                }
                if (*p == '/') {
                    if (p[1] != '>')
                        return false;
                    p += 2;
                    noteEnd(m_depth, p);
                    return true;
                }
                if (!is(*p, Space))
                    return false;
                while (is(*++p, Space)) { }
                if (*p == '>' || *p == '/')
                    continue;
                if (!is(*p, NameStart) || attributes == maxAttributes)
                    return false;
                const char *nameStart = p;
                p = nameEnd(p);
                const Name attribute{nameStart, size_t(p - nameStart)};
                for (size_t i = 0; i < attributes; ++i)
                    if (m_attributes[i] == attribute)
                        return false;
                m_attributes[attributes++] = attribute;
                // Space around '=' is rare: looked for only when '=' and a quote are not
                // where they mostly are.
                if (*p != '=') {
                    while (is(*p, Space))
                        ++p;
                    if (*p != '=')
                        return false;
                }
                ++p;
                if (*p != '"' && *p != '\'') {
                    while (is(*p, Space))
                        ++p;
                    if (*p != '"' && *p != '\'')
                        return false;
                }
                p = *p == '"' ? valueEnd<'"'>(p + 1, end) : valueEnd<'\''>(p + 1, end);
                if (!p)
                    return false;
                ++p; // the closing quote is not the last byte, which is '>'
            }
        }

        // p: the '/'; moved past the tag.
        bool endTag(const char *&p)
        {
            ++p;
            if (m_depth == 0)
                return false;
            const Name &open = m_stack[m_depth - 1];
            if (!startsWithName(p, m_end, open))
                return false;
            p += open.size;
            while (is(*p, Space))
                ++p;
            if (*p != '>')
                return false;
            ++p;
            noteEnd(--m_depth, p);
            return true;
        }

        // The body is the root's child; its children are the blocks.
        void noteStart(const Name &element, const char *open)
        {
            if (m_inBody) {
                if (m_depth == 2)
                    m_outline.bodyBlocks.push_back({size_t(open - m_text), 0, false});
                xmlscan::Block &block = m_outline.bodyBlocks.back();
                if (!block.holdsProperties && isPropertiesName(element))
                    block.holdsProperties = true;
            } else if (m_depth == 1 && element.hasLocal("body")) {
                m_inBody = !m_bodyFound;
                m_twoBodies = m_bodyFound;
                m_bodyFound = true;
            }
        }

        // depth: open elements left once the element has closed; at: just past it.
        void noteEnd(size_t depth, const char *at)
        {
            if (!m_inBody)
                return;
            if (depth == 2)
                m_outline.bodyBlocks.back().end = size_t(at - m_text);
            else if (depth == 1)
                m_inBody = false;
        }

        const char *m_at;
        const char *m_end;
        const char *m_text;
        Outline &m_outline;
        Name m_stack[maxDepth];
        size_t m_depth = 0;
        Name m_attributes[maxAttributes];
        bool m_bodyFound = false;
        bool m_inBody = false;
        bool m_twoBodies = false;
    };

} // namespace

bool scan(const char *text, size_t size, Outline &outline)
{
    outline.bodyBlocks.clear();
    Scanner scanner(text, size, outline);
    return scanner.run();
}

} // namespace xmlscan
