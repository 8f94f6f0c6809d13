#include "xmlscan.h"

#include <array>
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
            return size == other.size && std::memcmp(at, other.at, size) == 0;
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

    class Scanner
    {
    public:
        Scanner(const char *text, size_t size, Outline &outline)
            : m_at(text)
            , m_end(text + size)
            , m_text(text)
            , m_outline(outline)
        {
            m_stack.reserve(64);
            m_attributes.reserve(32);
        }

        bool run()
        {
            if (m_at == m_end || std::memchr(m_at, 0, size_t(m_end - m_at)))
                return false; // the parser would stop at a NUL
            if (startsWith("\xef\xbb\xbf"))
                m_at += 3;
            if (startsWith("<?xml") && !declaration())
                return false;
            if (!miscellany() || !startsWith("<") || !elements() || !miscellany())
                return false;
            return m_at == m_end && m_bodyFound;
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

        // From the root's start tag to past its end tag.
        bool elements()
        {
            for (;;) {
                ++m_at; // past '<'
                if (m_at == m_end)
                    return false;
                bool fine = false;
                if (is(*m_at, NameStart))
                    fine = startTag();
                else if (*m_at == '/')
                    fine = endTag();
                else if (startsWith("!--"))
                    fine = skipPast(m_at + 3, "-->");
                else if (startsWith("![CDATA["))
                    fine = skipPast(m_at + 8, "]]>");
                else if (*m_at == '?') {
                    --m_at;
                    fine = processingInstruction();
                }
                if (!fine)
                    return false;
                if (m_stack.empty())
                    return true;
                const void *next = std::memchr(m_at, '<', size_t(m_end - m_at));
                if (!next)
                    return false;
                m_at = static_cast<const char *>(next);
            }
        }

        bool startTag()
        {
            const char *open = m_at - 1;
            const Name element = name();
            if (m_at == m_end)
                return false;
            noteStart(element, open);
            m_attributes.clear();
            for (;;) {
                if (*m_at == '>') {
                    ++m_at;
                    m_stack.push_back(element);
                    return true;
                }
                if (*m_at == '/') {
                    if (m_end - m_at < 2 || m_at[1] != '>')
                        return false;
                    m_at += 2;
                    noteEnd(m_stack.size());
                    return true;
                }
                if (!is(*m_at, Space))
                    return false;
                skipSpace();
                if (m_at == m_end)
                    return false;
                if (*m_at == '>' || *m_at == '/')
                    continue;
                if (!attribute())
                    return false;
            }
        }

        bool attribute()
        {
            const Name attributeName = name();
            if (attributeName.size == 0)
                return false;
            for (const Name &earlier : m_attributes)
                if (earlier == attributeName)
                    return false;
            m_attributes.push_back(attributeName);
            skipSpace();
            if (m_at == m_end || *m_at != '=')
                return false;
            ++m_at;
            skipSpace();
            if (m_at == m_end || (*m_at != '"' && *m_at != '\''))
                return false;
            const char quote = *m_at++;
            const char *close
                    = static_cast<const char *>(std::memchr(m_at, quote, size_t(m_end - m_at)));
            if (!close || std::memchr(m_at, '<', size_t(close - m_at)))
                return false;
            m_at = close + 1;
            return m_at < m_end;
        }

        bool endTag()
        {
            ++m_at; // past '/'
            const Name element = name();
            if (m_stack.empty() || !(element == m_stack.back()))
                return false;
            m_stack.pop_back();
            skipSpace();
            if (m_at == m_end || *m_at != '>')
                return false;
            ++m_at;
            noteEnd(m_stack.size());
            return true;
        }

        // The body is the root's child; its children are the blocks.
        void noteStart(const Name &element, const char *open)
        {
            const size_t depth = m_stack.size();
            if (m_inBody && depth == 2) {
                m_outline.bodyBlocks.push_back({size_t(open - m_text), 0, false});
            } else if (depth == 1 && element.hasLocal("body")) {
                m_inBody = !m_bodyFound;
                m_twoBodies = m_bodyFound;
                m_bodyFound = true;
            }
            if (m_inBody && depth >= 2
                && (element.hasLocal("sectPr") || element.hasLocal("framePr")))
                m_outline.bodyBlocks.back().holdsProperties = true;
        }

        // depth: open elements left once the element has closed.
        void noteEnd(size_t depth)
        {
            if (!m_inBody)
                return;
            if (depth == 2)
                m_outline.bodyBlocks.back().end = size_t(m_at - m_text);
            else if (depth == 1)
                m_inBody = false;
        }

    public:
        bool hasTwoBodies() const { return m_twoBodies; }

    private:
        const char *m_at;
        const char *m_end;
        const char *m_text;
        Outline &m_outline;
        std::vector<Name> m_stack;
        std::vector<Name> m_attributes;
        bool m_bodyFound = false;
        bool m_inBody = false;
        bool m_twoBodies = false;
    };

} // namespace

bool scan(const char *text, size_t size, Outline &outline)
{
    outline.bodyBlocks.clear();
    Scanner scanner(text, size, outline);
    return scanner.run() && !scanner.hasTwoBodies();
}

} // namespace xmlscan
