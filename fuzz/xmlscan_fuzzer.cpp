// libFuzzer target for the quick scan of XML parts, against the parser it stands in for:
// whatever the scan confirms, the parser and its repeated-attribute check must accept, and
// a skeleton built on it must expand to, and write back as, what the whole tree gives.
#include "automationerror.h"
#include "partskeleton.h"
#include "xmlio.h"
#include "xmlscan.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string wholeTreeText(const std::string &text)
{
    pugi::xml_document document;
    xmlio::parse(document, text, "fuzz.docx", "word/document.xml");
    return xmlio::serialize(document);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string text(reinterpret_cast<const char *>(data), size);
    xmlscan::Outline outline;
    if (!xmlscan::scan(text.data(), text.size(), outline))
        return 0;
    std::string whole;
    try {
        whole = wholeTreeText(text);
    } catch (const AutomationError &) {
        std::abort(); // confirmed what the parser refuses
    }
    for (const xmlscan::Block &block : outline.bodyBlocks)
        if (block.begin >= block.end || block.end > text.size() || text[block.begin] != '<'
            || text[block.end - 1] != '>')
            std::abort();

    pugi::xml_document skeletonTree;
    const std::unique_ptr<PartSkeleton> skeleton = PartSkeleton::parse(
            skeletonTree, text.data(), text.size(), "fuzz.docx", "word/document.xml");
    if (!skeleton)
        return 0;
    // Written back with the placeholders' bytes, it reads as the whole part.
    if (wholeTreeText(skeleton->serialize(skeletonTree, text.data(), text.size())) != whole)
        std::abort();
    skeleton->expand(text.data(), "fuzz.docx", "word/document.xml");
    if (xmlio::serialize(skeletonTree) != whole)
        std::abort();
    return 0;
}
