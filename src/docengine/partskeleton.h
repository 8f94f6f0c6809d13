#pragma once

#include <pugixml.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The tree of a main document part in which each run of body blocks that no section,
// frame or selection logic looks at is one placeholder element standing for those blocks'
// bytes in the part's text. A large body then costs a scan instead of a tree of every
// node; what needs the whole tree expands the placeholders in place.
class PartSkeleton
{
public:
    // Parses the skeleton of text into document, which then points into the skeleton's own
    // text; the part's text is left as it is and must outlive the skeleton. Null (document
    // untouched) when the text is not confirmed well-formed by a scan or has nothing to
    // leave out: the part is then to be parsed as a whole. Throws AutomationError when the
    // skeleton itself is malformed.
    static std::unique_ptr<PartSkeleton> parse(pugi::xml_document &document, const char *text,
                                               size_t size, const std::string &fileName,
                                               const std::string &partName);

    PartSkeleton() = default;
    PartSkeleton(const PartSkeleton &) = delete;
    PartSkeleton &operator=(const PartSkeleton &) = delete;

    // Whether node stands for hidden blocks (no part's own element can: a part whose text
    // has the placeholders' name gets no skeleton).
    static bool isPlaceholder(const pugi::xml_node &node);

    bool isExpanded() const { return m_placeholdersLeft == 0; }
    // Bytes of the part's text that placeholders still stand for.
    size_t hiddenSize() const;
    // Replaces each placeholder by the nodes of its bytes, in place, so node handles held
    // elsewhere stay valid. Throws AutomationError when those bytes do not parse.
    void expand(const char *text, const std::string &fileName, const std::string &partName);
    // The part's new text: the tree serialised as a whole tree would be, each remaining
    // placeholder given back its bytes exactly as they were.
    std::string serialize(const pugi::xml_document &document, const char *text, size_t size) const;
    // The stretches of text that placeholders still stand for.
    std::vector<std::string_view> hiddenText(const char *text) const;

private:
    struct Hidden
    {
        size_t begin = 0;
        size_t end = 0;
        pugi::xml_node placeholder; // null once expanded
    };

    std::unique_ptr<char[]> m_text; // the skeleton's text, parsed in place
    std::vector<Hidden> m_hidden;
    size_t m_placeholdersLeft = 0;
};
