/*
 * Builds a reduced tree of a main document part. xmlscan first outlines the body blocks. Each run
 * of blocks without properties, after the first block, is replaced in a copy of the text by a
 * numbered placeholder element, and that copy is parsed in place into the caller's document. Each
 * Hidden entry keeps the byte range of its run in the original text and its placeholder node.
 * expand parses those ranges back into the tree, while serialize swaps the placeholders in the
 * written tree for the original bytes. The caller's text must stay unchanged, since every range is
 * an offset into it.
 */
#include "partskeleton.h"

#include "automationerror.h"
#include "xmlio.h"
#include "xmlscan.h"

#include <cstring>

namespace {

// Placeholders are elements of this name, numbered. The scan leaves parts with such element
// names to the whole parse, and a skeleton whose own text mentions the name elsewhere (in a
// comment, say) is not used: in a serialised skeleton the marker is then a placeholder.
constexpr std::string_view placeholderName = "_hidden";
// serialize searches the written tree for exactly this prefix and expects the number to be
// followed directly by "/>".
constexpr std::string_view placeholderStart = "<_hidden n=\"";

// A half-open byte range, begin included and end excluded, in the part's original text.
struct Range
{
    size_t begin;
    size_t end;
};

// Runs of consecutive blocks without section or frame properties. The first block stays:
// the selection starts in it.
std::vector<Range> hiddenRanges(const std::vector<xmlscan::Block> &blocks)
{
    // With blocks marked [any, none, none, props, none], blocks 1–2 form one range and block 4
    // another. A range spans from the first block's begin to the last block's end, so text between
    // those blocks is hidden with them. The inner loop moves i to the end of the run.
    std::vector<Range> ranges;
    for (size_t i = 1; i < blocks.size(); ++i) {
        if (blocks[i].holdsProperties)
            continue;
        const size_t first = i;
        while (i + 1 < blocks.size() && !blocks[i + 1].holdsProperties)
            ++i;
        ranges.push_back({blocks[first].begin, blocks[i].end});
    }
    return ranges;
}

pugi::xml_node bodyOf(const pugi::xml_document &document)
{
    // Only the first element child with the local name "body" is taken, whatever its prefix; a
    // null handle is returned when there is none.
    for (pugi::xml_node child : document.document_element().children())
        if (child.type() == pugi::node_element
            && std::strcmp(xmlio::localName(child.name()), "body") == 0)
            return child;
    return {};
}

} // namespace

std::unique_ptr<PartSkeleton> PartSkeleton::parse(pugi::xml_document &document, const char *text,
                                                  size_t size, const std::string &fileName,
                                                  const std::string &partName)
{
    xmlscan::Outline outline;
    // Returning null leaves document untouched; the caller then parses the whole part.
    if (!xmlscan::scan(text, size, outline))
        return nullptr;
    const std::vector<Range> ranges = hiddenRanges(outline.bodyBlocks);
    if (ranges.empty())
        return nullptr;

    auto skeleton = std::make_unique<PartSkeleton>();
    std::string skeletonText;
    skeletonText.reserve(size / 8 + 64 * ranges.size());
    size_t copied = 0;
    // The text between ranges is copied as it is, and each range becomes <_hidden n="N"/> with N
    // its index in m_hidden.
    for (size_t n = 0; n < ranges.size(); ++n) {
        skeletonText.append(text + copied, ranges[n].begin - copied);
        skeletonText.append(placeholderStart).append(std::to_string(n)).append("\"/>");
        copied = ranges[n].end;
        skeleton->m_hidden.push_back({ranges[n].begin, ranges[n].end, {}});
    }
    skeletonText.append(text + copied, size - copied);
    // The name must occur only in the placeholders just written. Any other occurrence would be
    // taken for a placeholder when serialising, so such a part gets no skeleton.
    size_t mentions = 0;
    for (size_t at = skeletonText.find(placeholderName); at != std::string::npos;
         at = skeletonText.find(placeholderName, at + 1))
        ++mentions;
    if (mentions != ranges.size())
        return nullptr;
    // The copy is owned by the skeleton because parsing in place makes the document's names and
    // values point into it.
    skeleton->m_text = std::make_unique<char[]>(skeletonText.size());
    std::memcpy(skeleton->m_text.get(), skeletonText.data(), skeletonText.size());
    xmlio::parseInPlace(document, skeleton->m_text.get(), skeletonText.size(), fileName, partName);

    const std::string name(placeholderName);
    for (pugi::xml_node placeholder : bodyOf(document).children(name.c_str())) {
        // A missing or unreadable n falls back to the largest value, which lies outside m_hidden
        // and is ignored.
        const size_t n = placeholder.attribute("n").as_ullong(~0ull);
        if (n < skeleton->m_hidden.size()) {
            skeleton->m_hidden[n].placeholder = placeholder;
            ++skeleton->m_placeholdersLeft;
        }
    }
    // Every placeholder must be found directly under body; otherwise the half-built tree is
    // discarded.
    if (skeleton->m_placeholdersLeft != skeleton->m_hidden.size()) {
        document.reset(); // cannot happen for a scanned body; the whole parse decides
        return nullptr;
    }
    return skeleton;
}

bool PartSkeleton::isPlaceholder(const pugi::xml_node &node)
{
    // The name is compared exactly and without a prefix, the way placeholders are written in
    // parse.
    return node.type() == pugi::node_element && placeholderName == node.name();
}

size_t PartSkeleton::hiddenSize() const
{
    size_t size = 0;
    // Runs that are already expanded no longer count.
    for (const Hidden &hidden : m_hidden)
        if (hidden.placeholder)
            size += hidden.end - hidden.begin;
    return size;
}

void PartSkeleton::expand(const char *text, const std::string &fileName,
                          const std::string &partName)
{
    for (Hidden &hidden : m_hidden) {
        pugi::xml_node placeholder = hidden.placeholder;
        // A placeholder that is already expanded is skipped, so calling expand again does nothing
        // more.
        if (!placeholder)
            continue;
        // The bytes are parsed as children of the placeholder, then moved before it in order.
        if (!xmlio::appendFragment(placeholder, text + hidden.begin, hidden.end - hidden.begin))
            throw AutomationError(AutomationErrors::NotADocument,
                                  fileName + " is damaged: " + partName
                                          + " is not well-formed XML (at offset "
                                          + std::to_string(hidden.begin) + ").");
        pugi::xml_node parent = placeholder.parent();
        while (pugi::xml_node child = placeholder.first_child())
            parent.insert_move_before(child, placeholder);
        parent.remove_child(placeholder);
        hidden.placeholder = pugi::xml_node();
        // The counter drops per placeholder, so after a throw part-way through, the ones already
        // expanded stay consistent with isExpanded.
        --m_placeholdersLeft;
    }
}

std::string PartSkeleton::serialize(const pugi::xml_document &document, const char *text,
                                    size_t size) const
{
    const std::string tree
            = xmlio::serialize(document, size / 8, xmlio::spaceAfterDeclaration(text, size));
    std::string out;
    out.reserve(tree.size() + hiddenSize());
    size_t at = 0;
    // Each placeholder in the written tree is replaced by its original bytes. For `<_hidden
    // n="2"/>`, n is 2 and text[m_hidden[2].begin, m_hidden[2].end) is copied; at then moves past
    // the closing "/>".
    for (size_t found = tree.find(placeholderStart); found != std::string::npos;
         found = tree.find(placeholderStart, at)) {
        out.append(tree, at, found - at);
        char *numberEnd = nullptr;
        const unsigned long long n
                = std::strtoull(tree.c_str() + found + placeholderStart.size(), &numberEnd, 10);
        // A number out of range, or anything but "/>" after it, means the placeholder was not
        // written as it was parsed.
        if (n >= m_hidden.size() || std::strncmp(numberEnd, "\"/>", 3) != 0)
            throw std::logic_error("A placeholder of " + std::string(placeholderName)
                                   + " lost its number.");
        out.append(text + m_hidden[n].begin, m_hidden[n].end - m_hidden[n].begin);
        at = size_t(numberEnd + 3 - tree.c_str());
    }
    out.append(tree, at, std::string::npos);
    return out;
}

std::vector<std::string_view> PartSkeleton::hiddenText(const char *text) const
{
    // The views point into text and stay valid only while the caller's text does.
    std::vector<std::string_view> stretches;
    for (const Hidden &hidden : m_hidden)
        if (hidden.placeholder)
            stretches.emplace_back(text + hidden.begin, hidden.end - hidden.begin);
    return stretches;
}
