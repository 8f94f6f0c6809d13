/*
 * Turns a copied story into a stand-alone Word package and back. packageOf writes the story as
 * word/document.xml into a zip held in an anonymous temporary file, together with its styles,
 * numbering and carried parts, their relationships and the content types, and returns the file's
 * bytes. bodyOf writes such bytes into a private folder, opens them as a WordPackage and runs
 * storyPayload on its w:body. Relationship ids are kept on the way out, so the story's references
 * still match.
 */
#include "storydocument.h"

#include "automationerror.h"
#include "opc.h"
#include "privatefolder.h"
#include "storyclip.h"
#include "wml.h"
#include "wordpackage.h"
#include "xmlio.h"
#include "zipwriter.h"

#include <cstdio>
#include <memory>
#include <set>
#include <unistd.h>

namespace storydocument {

namespace {

    constexpr const char *mainPart = "word/document.xml";
    constexpr const char *stylesPart = "word/styles.xml";
    constexpr const char *numberingPart = "word/numbering.xml";
    constexpr const char *wordTypes
            = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

    // parse_ws_pcdata keeps whitespace-only text, such as a w:t holding one space. Every child of
    // the copied root, meaning the story's blocks, becomes a child of w:body, and the root's
    // attributes, its namespace declarations among them, move to w:document.
    std::string documentXml(const std::string &storyXml)
    {
        pugi::xml_document story;
        if (!story.load_buffer(storyXml.data(), storyXml.size(),
                               pugi::parse_default | pugi::parse_ws_pcdata)
            || !story.document_element())
            throw AutomationError(AutomationErrors::ClipboardEmpty,
                                  "The copied header or footer is damaged; copy it again.");
        pugi::xml_node root = story.document_element();
        const wml::Names names(root);
        pugi::xml_document out;
        pugi::xml_node document = out.append_child(names.w("document").c_str());
        for (pugi::xml_attribute attribute : root.attributes())
            document.append_attribute(attribute.name()) = attribute.value();
        pugi::xml_node body = document.append_child(names.w("body").c_str());
        for (pugi::xml_node child : root.children())
            body.append_copy(child);
        return xmlio::serialize(out);
    }

    std::string relationshipType(const char *suffix)
    {
        return std::string(reltype::transitionalBase) + suffix;
    }

    // Call add for each entry, then finish once. The writer writes through the file's descriptor,
    // and finish reads the whole file back from offset 0 with pread, whatever the FILE's position.
    // Any failure throws SaveFailed.
    class Zip
    {
    public:
        Zip()
            : m_file(std::tmpfile(), &std::fclose)
        {
            if (!m_file)
                fail();
            m_writer = std::make_unique<zipwriter::Writer>(fileno(m_file.get()));
        }

        void add(const std::string &name, const std::string &bytes)
        {
            if (!m_writer->addEntry(name, bytes))
                fail();
        }

        std::string finish()
        {
            if (!m_writer->finish())
                fail();
            const int fd = fileno(m_file.get());
            std::string bytes;
            char buffer[65536];
            // Reads 64 KiB at a time until pread reports end of file by returning 0.
            for (off_t at = 0;;) {
                const ssize_t got = pread(fd, buffer, sizeof buffer, at);
                if (got < 0)
                    fail();
                if (got == 0)
                    return bytes;
                bytes.append(buffer, std::size_t(got));
                at += got;
            }
        }

    private:
        [[noreturn]] static void fail()
        {
            throw AutomationError(AutomationErrors::SaveFailed,
                                  "The copied header or footer could not be written to a "
                                  "temporary file.");
        }

        std::unique_ptr<FILE, int (*)(FILE *)> m_file; // unlinked already: nothing to remove
        std::unique_ptr<zipwriter::Writer> m_writer;
    };

} // namespace

std::string packageOf(const StoryPayload &payload)
{
    // Parts named like the package's fixed parts are not carried, so they cannot overwrite them;
    // neither are names that isPlainPartName rejects.
    const std::set<std::string> ours{mainPart, stylesPart, numberingPart};
    std::set<std::string> carried;
    for (const auto &part : payload.parts)
        if (opc::isPlainPartName(part.name) && !ours.count(part.name))
            carried.insert(part.name);

    opc::ContentTypes types;
    types.parse({});
    types.setOverride(mainPart, std::string(wordTypes) + "document.main+xml");
    opc::Relationships documentRels;
    // Ids are kept so that r:id references in the story still match. Internal relationships whose
    // part is not carried are dropped, and the rest point relative to word/document.xml.
    for (const auto &rel : payload.rels) {
        if (rel.external)
            documentRels.addWithId(rel.id, rel.type, rel.target, true);
        else if (carried.count(rel.target))
            documentRels.addWithId(rel.id, rel.type, opc::relativeTarget(mainPart, rel.target),
                                   false);
    }

    Zip zip;
    opc::Relationships packageRels;
    packageRels.add(relationshipType(reltype::officeDocument), mainPart);
    zip.add("_rels/.rels", packageRels.serialize());
    zip.add(mainPart, documentXml(payload.storyXml));
    if (!payload.stylesXml.empty()) {
        documentRels.add(relationshipType(reltype::styles), "styles.xml");
        types.setOverride(stylesPart, std::string(wordTypes) + "styles+xml");
        zip.add(stylesPart, payload.stylesXml);
    }
    if (!payload.numberingXml.empty()) {
        documentRels.add(relationshipType(reltype::numbering), "numbering.xml");
        types.setOverride(numberingPart, std::string(wordTypes) + "numbering+xml");
        zip.add(numberingPart, payload.numberingXml);
    }
    // This must be written only after the styles and numbering relationships have been added.
    zip.add(opc::relsPartFor(mainPart), documentRels.serialize());
    for (const auto &part : payload.parts) {
        if (!carried.count(part.name))
            continue;
        types.setOverride(part.name,
                          part.contentType.empty() ? "application/octet-stream" : part.contentType);
        zip.add(part.name, part.bytes);
        if (!part.relationshipsXml.empty())
            zip.add(opc::relsPartFor(part.name), part.relationshipsXml);
    }
    // Written last, once every override is set.
    zip.add("[Content_Types].xml", types.serialize());
    return zip.finish();
}

StoryPayload bodyOf(const std::string &packageBytes)
{
    const PrivateFolder folder;
    // The folder lives until the function returns, and storyPayload builds the payload from the
    // package before then.
    WordPackage package(folder.write("story.docx", packageBytes));
    pugi::xml_node root = package.xml(package.mainPart()).document_element();
    const wml::Names names(root);
    const Story body{StoryKind::Main, package.mainPart(), root.child(names.w("body").c_str())};
    // A package whose document has no w:body throws here.
    if (!body)
        throw AutomationError(AutomationErrors::ClipboardEmpty,
                              "The copied header or footer holds no text; copy it again.");
    return storyPayload(package, body);
}

} // namespace storydocument
