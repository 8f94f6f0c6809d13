/*
 * Builds the parts of a Word package as strings and hands them out as ordered PackageEntry pairs
 * ready for writePackage. The constructor takes the body, and addStory, addMedia,
 * setDistinctFirstPage and setNumbering collect the rest. Nothing is serialized until entries()
 * runs. It calls documentXml, contentTypesXml and documentRelationshipsXml, so the section's
 * references, the content type overrides and the document relationships all come from the same
 * story list and cannot disagree. toStrict rewrites a finished entry list by namespace
 * substitution, and tinyPng supplies image bytes for addMedia.
 */
#include "fixturedocument.h"

#include <utility>

namespace {

// Put in front of every XML part built here: document, stories, styles, settings, numbering and
// each .rels part.
const char *const Declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
// Declared on the root of the document, header, footer and numbering parts, so inline content may
// use these five prefixes without declaring them itself; the leading space separates them from the
// element name.
const char *const Namespaces
        = " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
          " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
          " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
          " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
          " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";
// Joined with a Relationship's type, so "image" yields the full transitional type ending in
// relationships/image.
const char *const RelationshipBase
        = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// Completed per part with a suffix such as "document.main+xml" or "header+xml" to form its content
// type.
const char *const WordprocessingType
        = "application/vnd.openxmlformats-officedocument.wordprocessingml.";

// Serializes one .rels part for the package, the document and each story alike. Each Type is
// RelationshipBase plus the short type, in list order. An empty list would give an empty
// Relationships element, but entries() never writes a story .rels without relationships.
std::string relationshipsXml(const std::vector<FixtureDocument::Relationship> &relationships)
{
    std::string xml = std::string(Declaration)
            + "<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto &relationship : relationships)
        xml += "<Relationship Id=\"" + relationship.id + "\" Type=\"" + RelationshipBase
                + relationship.type + "\" Target=\"" + relationship.target + "\"/>";
    return xml + "</Relationships>";
}

// Styles kept to a default run size of 22 half-points plus Normal, the Header and Footer paragraph
// styles based on it, and a Table Grid table style, so fixture content can refer to these style
// ids.
const char *const StylesXml
        = "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
          "<w:docDefaults><w:rPrDefault><w:rPr><w:sz w:val=\"22\"/></w:rPr></w:rPrDefault>"
          "</w:docDefaults>"
          "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\">"
          "<w:name w:val=\"Normal\"/></w:style>"
          "<w:style w:type=\"paragraph\" w:styleId=\"Header\"><w:name w:val=\"header\"/>"
          "<w:basedOn w:val=\"Normal\"/></w:style>"
          "<w:style w:type=\"paragraph\" w:styleId=\"Footer\"><w:name w:val=\"footer\"/>"
          "<w:basedOn w:val=\"Normal\"/></w:style>"
          "<w:style w:type=\"table\" w:styleId=\"TableGrid\"><w:name w:val=\"Table Grid\"/>"
          "<w:tblPr><w:tblBorders><w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" "
          "w:color=\"auto\"/></w:tblBorders></w:tblPr></w:style>"
          "</w:styles>";

// Only a default tab stop is set.
const char *const SettingsXml
        = "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
          "<w:defaultTabStop w:val=\"720\"/></w:settings>";

} // namespace

FixtureDocument::FixtureDocument(std::string bodyXml)
    : m_bodyXml(std::move(bodyXml))
{
}

// Stories are numbered by position across both kinds. Adding a header and then a footer gives
// header1.xml with rIdStory1 and footer2.xml with rIdStory2, so part names and ids never collide.
// Any kind other than "header" gets a w:ftr root, but the kind string itself still names the part,
// the reference element and the content type.
FixtureDocument &FixtureDocument::addStory(const std::string &kind, const std::string &variant,
                                           const std::string &contentXml,
                                           const std::vector<Relationship> &relationships)
{
    const std::string number = std::to_string(m_stories.size() + 1);
    const std::string tag = kind == "header" ? "w:hdr" : "w:ftr";
    Story story;
    story.partName = kind + number + ".xml";
    story.kind = kind;
    story.variant = variant;
    story.relationshipId = "rIdStory" + number;
    story.xml = std::string(Declaration) + "<" + tag + Namespaces + ">" + contentXml + "</" + tag
            + ">";
    story.relationships = relationships;
    m_stories.push_back(std::move(story));
    return *this;
}

FixtureDocument &FixtureDocument::addMedia(const std::string &name, std::string bytes)
{
    // Stored already as a finished package entry, so entries() appends it unchanged. The png
    // Default content type covers it, and a story relationship reaches it with the target
    // "media/<name>", relative to word/.
    m_media.emplace_back("word/media/" + name, std::move(bytes));
    return *this;
}

FixtureDocument &FixtureDocument::setDistinctFirstPage()
{
    m_distinctFirstPage = true;
    return *this;
}

FixtureDocument &FixtureDocument::setNumbering(std::string innerXml)
{
    // An empty innerXml means no numbering part at all, since contentTypesXml,
    // documentRelationshipsXml and entries() each test m_numbering.empty(); a later empty call
    // therefore removes the part again.
    m_numbering = std::move(innerXml);
    return *this;
}

// The body XML comes before a single sectPr, so the whole body is one section. Its children come
// out as story references, page size, margins and, when set, titlePg, the order the schema
// requires; titlePg is what makes a "first" story apply to page one.
std::string FixtureDocument::documentXml() const
{
    std::string sectPr = "<w:sectPr>";
    for (const Story &story : m_stories)
        sectPr += "<w:" + story.kind + "Reference w:type=\"" + story.variant + "\" r:id=\""
                + story.relationshipId + "\"/>";
    sectPr += "<w:pgSz w:w=\"11906\" w:h=\"16838\"/>"
              "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
              "w:header=\"708\" w:footer=\"708\" w:gutter=\"0\"/>";
    if (m_distinctFirstPage)
        sectPr += "<w:titlePg/>";
    sectPr += "</w:sectPr>";
    return std::string(Declaration) + "<w:document" + Namespaces + "><w:body>" + m_bodyXml + sectPr
            + "</w:body></w:document>";
}

// Defaults cover .rels, all other .xml and .png entries. Overrides name the main document, styles,
// settings, numbering when present and one per story, e.g. /word/footer2.xml as the
// wordprocessingml footer+xml type.
std::string FixtureDocument::contentTypesXml() const
{
    std::string xml = std::string(Declaration)
            + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" "
              "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Default Extension=\"png\" ContentType=\"image/png\"/>"
              "<Override PartName=\"/word/document.xml\" ContentType=\""
            + WordprocessingType + "document.main+xml\"/>"
            + "<Override PartName=\"/word/styles.xml\" ContentType=\"" + WordprocessingType
            + "styles+xml\"/>" + "<Override PartName=\"/word/settings.xml\" ContentType=\""
            + WordprocessingType + "settings+xml\"/>";
    if (!m_numbering.empty())
        xml += "<Override PartName=\"/word/numbering.xml\" ContentType=\""
                + std::string(WordprocessingType) + "numbering+xml\"/>";
    for (const Story &story : m_stories)
        xml += "<Override PartName=\"/word/" + story.partName + "\" ContentType=\""
                + WordprocessingType + story.kind + "+xml\"/>";
    return xml + "</Types>";
}

// Targets are relative to word/, where document.xml sits. Styles and settings come first, then
// numbering, then the stories in insertion order with the ids addStory assigned, which are the
// same ids documentXml references.
std::string FixtureDocument::documentRelationshipsXml() const
{
    std::vector<Relationship> relationships{{"rIdStyles", "styles", "styles.xml"},
                                            {"rIdSettings", "settings", "settings.xml"}};
    if (!m_numbering.empty())
        relationships.push_back({"rIdNumbering", "numbering", "numbering.xml"});
    for (const Story &story : m_stories)
        relationships.push_back({story.relationshipId, story.kind, story.partName});
    return relationshipsXml(relationships);
}

std::vector<PackageEntry> FixtureDocument::entries() const
{
    // The order built here is the order writePackage puts the entries in the zip: content types,
    // package relationships, document, its relationships, styles and settings, then each story
    // with its own .rels when it has relationships.
    std::vector<PackageEntry> entries{
            {"[Content_Types].xml", contentTypesXml()},
            {"_rels/.rels", relationshipsXml({{"rId1", "officeDocument", "word/document.xml"}})},
            {"word/document.xml", documentXml()},
            {"word/_rels/document.xml.rels", documentRelationshipsXml()},
            {"word/styles.xml", std::string(Declaration) + StylesXml},
            {"word/settings.xml", std::string(Declaration) + SettingsXml},
    };
    for (const Story &story : m_stories) {
        entries.emplace_back("word/" + story.partName, story.xml);
        if (!story.relationships.empty())
            entries.emplace_back("word/_rels/" + story.partName + ".rels",
                                 relationshipsXml(story.relationships));
    }
    if (!m_numbering.empty())
        entries.emplace_back("word/numbering.xml",
                             std::string(Declaration) + "<w:numbering" + Namespaces + ">"
                                     + m_numbering + "</w:numbering>");
    // Media come last, already named under word/media by addMedia.
    entries.insert(entries.end(), m_media.begin(), m_media.end());
    return entries;
}

// Rewrites every entry, media included, by plain substring replacement. Because the relationships
// namespace is matched as a prefix, a type such as .../2006/relationships/image becomes
// .../ooxml/officeDocument/relationships/image. The package-level namespaces are not in the table
// and stay transitional.
std::vector<PackageEntry> toStrict(std::vector<PackageEntry> entries)
{
    static const std::pair<std::string, std::string> twins[] = {
            {"http://schemas.openxmlformats.org/wordprocessingml/2006/main",
             "http://purl.oclc.org/ooxml/wordprocessingml/main"},
            {"http://schemas.openxmlformats.org/officeDocument/2006/relationships",
             "http://purl.oclc.org/ooxml/officeDocument/relationships"}, // and the types
            {"http://schemas.openxmlformats.org/drawingml/2006/main",
             "http://purl.oclc.org/ooxml/drawingml/main"},
            {"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing",
             "http://purl.oclc.org/ooxml/drawingml/wordprocessingDrawing"},
            {"http://schemas.openxmlformats.org/drawingml/2006/picture",
             "http://purl.oclc.org/ooxml/drawingml/picture"},
    };
    for (auto &[name, bytes] : entries)
        for (const auto &[transitional, strict] : twins)
            for (auto at = bytes.find(transitional); at != std::string::npos;
                 at = bytes.find(transitional, at + strict.size()))
                bytes.replace(at, transitional.size(), strict);
    return entries;
}

std::string tinyPng()
{
    static const char bytes[]
            = "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x04"
              "\x00\x00\x00\x04\x08\x02\x00\x00\x00\x26\x93\x09\x29\x00\x00\x00\x10\x49\x44\x41"
              "\x54\x78\xda\x63\x38\x21\x27\x07\x47\x0c\xc4\x71\x00\xb1\x63\x10\x41\xd3\x4a\xcc"
              "\x0d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
    // sizeof counts the terminating null the literal adds, hence the minus one. Passing the length
    // explicitly also keeps the embedded zero bytes, where a constructor taking only a char
    // pointer would stop.
    return std::string(bytes, sizeof bytes - 1);
}
