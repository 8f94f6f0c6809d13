/*
 * Tests copying a header or footer story from one document and pasting it into another through the
 * session's clipboard. Most slots follow one shape. A template and a target are written into the
 * temporary directory. copyHeader opens the template, selects one whole story and copies it.
 * pasteInto empties the chosen story of the target, pastes and saves to a new file. The checks
 * read the saved package and follow what the paste must carry along: relationships under fresh
 * ids, image parts, styles and numbering merged by name or renumbered, unique drawing ids, content
 * types and the target's dialect. Other slots feed the clipboard directly with a package, plain
 * text or unusable payloads.
 */
#include "enginetestutil.h"
#include "opc.h"

#include <QFileInfo>
#include <QTest>

#include <set>

// A header carried from a template document to another document through the clipboard.
class TestStoryClip : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }
    // strict converts the written package with fixture::toStrict, so the same content can be
    // tested in either dialect.
    void writeTemplate(bool strict = false);
    void writeTarget(bool strict = false);
    // seekView picks the story to copy; 9 is what the header tests pass, and
    // drawingIdsStayUniqueAcrossEveryStory also copies with 10.
    void copyHeader(EngineSession &session, const std::string &templatePath, int seekView = 9);
    void pasteInto(EngineSession &session, const std::string &target, int seekView,
                   const std::string &out);

private slots:
    void templateHeaderArrivesWithImageFieldTableHyperlinkAndStyle();
    void headerCarriedAsAWordPackageKeepsEverything();
    void emptyTemplateHeaderEmptiesTheTarget();
    void plainTextFromAnotherProgramIsTyped();
    void pasteWithNothingUsableFails();
    void partsAddedToAnOverridesOnlyPackageGetContentTypes();
    void drawingIdsStayUniqueAcrossEveryStory();
    void stylesClashingByIdAreMatchedByName();
    void listInTemplateHeaderCarriesItsNumbering_data();
    void listInTemplateHeaderCarriesItsNumbering();
    void pasteWritesTheTargetsDialect_data();
    void pasteWritesTheTargetsDialect();
};

void TestStoryClip::writeTemplate(bool strict)
{
    // The template header has two relationships, an image and an external hyperlink. The test
    // checks that their ids rIdLogo and rIdLink are not reused in the target.
    const std::string rels
            = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
              R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rIdLogo" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/logo.png"/>)"
              R"(<Relationship Id="rIdLink" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://maker.example/" TargetMode="External"/>)"
              R"(</Relationships>)";
    // One header carries every feature the first test looks for. A paragraph in style LogoLine
    // holds picture id 1 and a hyperlink. A table cell holds a simple PAGE field. A last paragraph
    // holds a PAGE field built from begin, separate and end characters.
    const std::string header = R"(<w:p><w:pPr><w:pStyle w:val="LogoLine"/></w:pPr>)"
            + fixture::inlineImage("rIdLogo", 1)
            + R"(<w:hyperlink r:id="rIdLink"><w:r><w:t>maker.example</w:t></w:r></w:hyperlink></w:p>)"
              R"(<w:tbl><w:tblPr><w:tblW w:w="0" w:type="auto"/></w:tblPr><w:tblGrid><w:gridCol w:w="4000"/></w:tblGrid>)"
              R"(<w:tr><w:tc><w:p><w:r><w:t>Page </w:t></w:r><w:fldSimple w:instr=" PAGE "><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p></w:tc></w:tr></w:tbl>)"
              R"(<w:p><w:r><w:fldChar w:fldCharType="begin"/></w:r><w:r><w:instrText xml:space="preserve"> PAGE </w:instrText></w:r>)"
              R"(<w:r><w:fldChar w:fldCharType="separate"/></w:r><w:r><w:t>1</w:t></w:r><w:r><w:fldChar w:fldCharType="end"/></w:r></w:p>)";
    auto entries = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    fixture::addStory(entries, "header", "default", header, rels);
    entries["word/media/logo.png"] = fixture::png();
    std::string &styles = entries["word/styles.xml"];
    // LogoLine is inserted before the closing styles tag so it is defined in the template and can
    // be carried along with the paragraph that uses it.
    styles.insert(
            styles.find("</w:styles>"),
            R"(<w:style w:type="paragraph" w:styleId="LogoLine"><w:name w:val="Logo Line"/><w:basedOn w:val="Header"/><w:jc w:val="center"/></w:style>)");
    if (strict)
        fixture::toStrict(entries);
    fixture::write(entries, path("template.docx"));
}

void TestStoryClip::writeTarget(bool strict)
{
    const std::string rels
            = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
              R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/>)"
              R"(</Relationships>)";
    // The body holds picture id 1, the same id as the template's picture. rId9 is only a marker,
    // replaced below by the id addDocumentRel returns.
    auto entries = fixture::document("<w:p>" + fixture::inlineImage("rId9", 1)
                                     + "</w:p><w:sectPr></w:sectPr>");
    const std::string bodyImage = fixture::addDocumentRel(entries, "image", "media/image1.png");
    std::string &doc = entries["word/document.xml"];
    doc.replace(doc.find("rId9"), 4, bodyImage);
    // 12 is the length of "<w:document " including its space; the drawing prefixes are declared in
    // its place.
    doc.replace(
            doc.find("<w:document "), 12,
            R"(<w:document xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" )");
    // The old header has text and picture id 2, and after the redirect below its own image part.
    fixture::addStory(entries, "header", "default",
                      "<w:p><w:r><w:t>Old header</w:t></w:r>" + fixture::inlineImage("rId1", 2)
                              + "</w:p>",
                      rels);
    entries["word/media/image1.png"] = fixture::png();
    entries["word/media/oldlogo.png"] = fixture::png();
    std::string &headerRels = entries["word/_rels/header1.xml.rels"];
    // 16 is the length of "media/image1.png". Redirecting the header's relationship to oldlogo.png
    // gives it a part that the body does not share, so the tests can check that the body's image
    // survives while the replaced header's image is removed.
    headerRels.replace(headerRels.find("media/image1.png"), 16, "media/oldlogo.png");
    if (strict)
        fixture::toStrict(entries);
    fixture::write(entries, path("target.docx"));
}

void TestStoryClip::copyHeader(EngineSession &session, const std::string &templatePath,
                               int seekView)
{
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(templatePath);
    document.ActiveWindow().View().setType(3);
    document.ActiveWindow().ActivePane().View().setSeekView(seekView);
    document.ActiveWindow().ActivePane().Selection().WholeStory();
    document.ActiveWindow().ActivePane().Selection().Copy();
    // Marked saved with alerts off so that Quit closes the template without writing it; the first
    // test checks the template's bytes and modification time stay unchanged.
    app->ActiveDocument().setSaved(true);
    app->setDisplayAlerts(false);
    app->Quit();
}

// What the program does with a template: empty the story, then paste.
void TestStoryClip::pasteInto(EngineSession &session, const std::string &target, int seekView,
                              const std::string &out)
{
    session.editStory(target, seekView, out, [](WordSelection &s) {
        s.WholeStory();
        s.TypeBackspace();
        s.Paste();
    });
}

void TestStoryClip::templateHeaderArrivesWithImageFieldTableHyperlinkAndStyle()
{
    writeTemplate();
    writeTarget();
    // Bytes and modification time are captured before the session runs, to show afterwards that
    // copying did not write the template.
    const std::string templateBytes = fixture::readFile(path("template.docx"));
    const QDateTime templateTime
            = QFileInfo(QString::fromStdString(path("template.docx"))).lastModified();

    EngineSession session;
    copyHeader(session, path("template.docx"));
    // Formatting is set on the emptied story before pasting; the checks below look only at the
    // content the paste brings.
    session.editStory(path("target.docx"), 9, path("out.docx"), [](WordSelection &s) {
        s.WholeStory();
        s.TypeBackspace();
        s.ClearFormatting();
        s.Font().setItalic(true);
        s.ParagraphFormat().setAlignment(1);
        s.Paste();
    });

    QCOMPARE(fixture::readFile(path("template.docx")), templateBytes);
    QCOMPARE(QFileInfo(QString::fromStdString(path("template.docx"))).lastModified(), templateTime);

    const auto out = fixture::read(path("out.docx"));
    const std::string header = out.at("word/header1.xml");
    // Emptying the story first means none of the old header's text may survive the paste.
    QVERIFY2(header.find("Old header") == std::string::npos, header.c_str());
    QVERIFY(header.find(R"(<w:fldSimple w:instr=" PAGE ">)") != std::string::npos);
    QVERIFY(header.find(R"(<w:instrText xml:space="preserve"> PAGE </w:instrText>)")
            != std::string::npos);
    QVERIFY(header.find("<w:tbl>") != std::string::npos);
    QVERIFY(header.find(R"(<w:pStyle w:val="LogoLine"/>)") != std::string::npos);

    // Relationships: fresh ids in the target, the image and the hyperlink re-linked.
    opc::Relationships rels;
    rels.parse(out.at("word/_rels/header1.xml.rels"));
    // Exactly two relationships remain. The replaced header's own image relationship is not kept
    // beside the pasted ones.
    QCOMPARE(int(rels.all().size()), 2);
    std::set<std::string> images;
    for (const auto &rel : rels.all()) {
        QVERIFY2(rel.id != "rIdLogo" && rel.id != "rIdLink", rel.id.c_str());
        // Each new id must be referenced from the header as a quoted attribute value, so no
        // relationship is left dangling.
        QVERIFY2(header.find("\"" + rel.id + "\"") != std::string::npos, rel.id.c_str());
        if (rel.external)
            QCOMPARE(rel.target, std::string("https://maker.example/"));
        else
            images.insert(opc::resolveTarget("word/header1.xml", rel.target));
    }
    QCOMPARE(int(images.size()), 1);
    const std::string image = *images.begin();
    QCOMPARE(out.at(image), fixture::png());
    QVERIFY2(image != "word/media/image1.png", "the body's image keeps its part");
    QCOMPARE(out.at("word/media/image1.png"), fixture::png());
    QVERIFY2(!out.count("word/media/oldlogo.png"), "the replaced header's own image is gone");
    // The pasted image needs its extension typed in the target, whatever the target typed before.
    QVERIFY(out.at("[Content_Types].xml").find("Extension=\"png\"") != std::string::npos);

    // The style came along; drawing ids stay unique in the document.
    QVERIFY(out.at("word/styles.xml").find(R"(w:styleId="LogoLine")") != std::string::npos);
    // The template picture had id 1, which the target body already uses, so the pasted drawing
    // must receive another id.
    QVERIFY2(header.find(R"(<wp:docPr id="1")") == std::string::npos, header.c_str());
}

// The office suite takes and gives a story as a Word package whose body holds it; only
// that form may be on the clipboard.
void TestStoryClip::headerCarriedAsAWordPackageKeepsEverything()
{
    writeTemplate();
    writeTarget();
    EngineSession session;
    copyHeader(session, path("template.docx"));
    // Copying must put the DocxPackage form on the clipboard. Its bytes are written to a file and
    // read as an ordinary package.
    const std::optional<std::string> package = session.clipboard.data(ClipboardMime::DocxPackage);
    QVERIFY(package);
    fixture::writeFile(path("story.docx"), *package);
    const auto story = fixture::read(path("story.docx"));
    // The story travels as the body of the carried package, with the styles part beside it.
    QVERIFY2(story.at("word/document.xml").find("<w:body>") != std::string::npos,
             story.at("word/document.xml").c_str());
    QVERIFY(story.count("word/styles.xml"));

    // Leaving only that form on the clipboard makes the paste read everything from the package.
    session.clipboard.setData({{ClipboardMime::DocxPackage, *package}});
    pasteInto(session, path("target.docx"), 9, path("out.docx"));
    const auto out = fixture::read(path("out.docx"));
    const std::string header = out.at("word/header1.xml");
    QVERIFY2(header.find("Old header") == std::string::npos, header.c_str());
    QVERIFY(header.find(R"(<w:fldSimple w:instr=" PAGE ">)") != std::string::npos);
    QVERIFY(header.find(R"(<w:instrText xml:space="preserve"> PAGE </w:instrText>)")
            != std::string::npos);
    QVERIFY(header.find("<w:tbl>") != std::string::npos);
    // The carried package's section properties must not come along into the header.
    QVERIFY(header.find("<w:sectPr") == std::string::npos);
    QVERIFY(header.find(R"(<w:pStyle w:val="LogoLine"/>)") != std::string::npos);
    QVERIFY(out.at("word/styles.xml").find(R"(w:styleId="LogoLine")") != std::string::npos);
    opc::Relationships rels;
    rels.parse(out.at("word/_rels/header1.xml.rels"));
    QCOMPARE(int(rels.all().size()), 2);
    for (const auto &rel : rels.all()) {
        QVERIFY2(header.find("\"" + rel.id + "\"") != std::string::npos, rel.id.c_str());
        if (rel.external)
            QCOMPARE(rel.target, std::string("https://maker.example/"));
        else
            QCOMPARE(out.at(opc::resolveTarget("word/header1.xml", rel.target)), fixture::png());
    }
}

void TestStoryClip::emptyTemplateHeaderEmptiesTheTarget()
{
    auto entries = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    fixture::addStory(entries, "header", "default", "<w:p/>");
    fixture::write(entries, path("empty.docx"));
    writeTarget();
    EngineSession session;
    copyHeader(session, path("empty.docx"));
    session.editStory(path("target.docx"), 9, path("out.docx"), [](WordSelection &s) {
        s.WholeStory();
        s.TypeBackspace();
        s.Paste();
    });
    // The template's header holds one empty paragraph, so the target's header must end with no
    // text at all, not the old header's.
    QCOMPARE(joined(paragraphTexts(fixture::read(path("out.docx")).at("word/header1.xml"))),
             std::string(""));
}

void TestStoryClip::plainTextFromAnotherProgramIsTyped()
{
    writeTarget();
    EngineSession session;
    // Only text/plain is offered, and its text becomes the story's content.
    session.clipboard.setData({{"text/plain", "From elsewhere"}});
    session.editStory(path("target.docx"), 10, path("out.docx"), [](WordSelection &s) {
        s.WholeStory();
        s.TypeBackspace();
        s.Paste();
    });
    const auto out = fixture::read(path("out.docx"));
    // The target has no footer, so the created footer's part is found through its reference rather
    // than by name.
    QCOMPARE(joined(paragraphTexts(out.at(storyPartOf(out, "footer", "default")))),
             std::string("From elsewhere"));
}

void TestStoryClip::pasteWithNothingUsableFails()
{
    writeTarget();
    EngineSession session;
    // An unreadable Story payload makes Paste throw. It is caught inside the edit, so the
    // exception does not escape editStory.
    session.clipboard.setData({{ClipboardMime::Story, "not a payload"}});
    bool failed = false;
    session.editStory(path("target.docx"), 9, path("out.docx"), [&](WordSelection &s) {
        try {
            s.Paste();
        } catch (const AutomationError &) {
            failed = true;
        }
    });
    QVERIFY(failed);
    session.clipboard.setData({{ClipboardMime::DocxPackage, "not a package"}});
    // An invalid DocxPackage payload is left uncaught here, so the exception must pass out through
    // editStory.
    QVERIFY_THROWS_EXCEPTION(AutomationError,
                             session.editStory(path("target.docx"), 9, path("out.docx"),
                                               [](WordSelection &s) { s.Paste(); }));
    session.clipboard.setData({});
    // An empty clipboard is refused the same way.
    QVERIFY_THROWS_EXCEPTION(AutomationError,
                             session.editStory(path("target.docx"), 9, path("out.docx"),
                                               [](WordSelection &s) { s.Paste(); }));
}

void TestStoryClip::partsAddedToAnOverridesOnlyPackageGetContentTypes()
{
    writeTemplate();
    // Every part typed by an override, none by extension; the header has no relationships.
    auto entries = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    fixture::addStory(entries, "header", "default", "<w:p><w:r><w:t>Old</w:t></w:r></w:p>");
    std::string &types = entries["[Content_Types].xml"];
    // Removes the Default entries for rels, xml and png. The erase runs from the match to the end
    // of its self-closing tag, where the plus 2 covers "/>".
    for (const char *extension : {"rels", "xml", "png"}) {
        const auto at = types.find(std::string("<Default Extension=\"") + extension);
        types.erase(at, types.find("/>", at) + 2 - at);
    }
    // The two relationship parts that exist are typed by override instead, so the package stays
    // fully typed before the paste.
    for (const char *rels : {"_rels/.rels", "word/_rels/document.xml.rels"})
        fixture::addOverride(entries, rels, opc::relationshipsContentType);
    fixture::write(entries, path("overrides.docx"));

    EngineSession session;
    copyHeader(session, path("template.docx"));
    pasteInto(session, path("overrides.docx"), 9, path("out.docx")); // checks every type
    const auto out = fixture::read(path("out.docx"));
    // The header had no relationships, so its relationships part must be created by the paste and
    // typed in the overrides-only package.
    QVERIFY(out.count("word/_rels/header1.xml.rels"));
    QVERIFY(out.at("word/header1.xml").find("maker.example") != std::string::npos);
}

void TestStoryClip::drawingIdsStayUniqueAcrossEveryStory()
{
    // A template whose header and footer each hold a picture.
    const std::string rels
            = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rIdPic" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/logo.png"/>)"
              R"(</Relationships>)";
    auto templ = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    fixture::addStory(templ, "header", "default",
                      "<w:p>" + fixture::inlineImage("rIdPic", 1) + "</w:p>", rels);
    fixture::addStory(templ, "footer", "default",
                      "<w:p>" + fixture::inlineImage("rIdPic", 1) + "</w:p>", rels);
    templ["word/media/logo.png"] = fixture::png();
    fixture::write(templ, path("pictures.docx"));

    // A target whose footnotes and comments hold drawings too.
    auto target = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    const std::string drawingNs
            = R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")";
    // The target's footnotes and comments hold drawing ids 3 and 4, outside the header and footer
    // being pasted.
    for (const auto &[kind, id] : {std::pair{"footnotes", 3}, std::pair{"comments", 4}}) {
        const std::string part = std::string("word/") + kind + ".xml";
        target[part] = "<w:" + std::string(kind) + " xmlns:w=\"" + fixture::wNs + "\"" + drawingNs
                + "><w:p><w:r><w:drawing><wp:inline><wp:docPr id=\"" + std::to_string(id)
                + "\" name=\"x\"/></wp:inline></w:drawing></w:r></w:p></w:" + kind + ">";
        fixture::addOverride(target, part,
                             "application/vnd.openxmlformats-officedocument.wordprocessingml."
                                     + std::string(kind) + "+xml");
        fixture::addDocumentRel(target, kind, std::string(kind) + ".xml");
    }
    fixture::write(target, path("target.docx"));

    // Header and footer one after the other, each saved, as a batch run does.
    EngineSession session;
    // The header and the footer are copied and pasted in turn, and the intermediate file is
    // reopened, so the second paste must see ids assigned by the first.
    copyHeader(session, path("pictures.docx"), 9);
    pasteInto(session, path("target.docx"), 9, path("step.docx"));
    copyHeader(session, path("pictures.docx"), 10);
    pasteInto(session, path("step.docx"), 10, path("out.docx"));

    // Collects every docPr id from every entry. Entries that are not XML, such as the image, parse
    // to nothing and add no ids.
    std::multiset<std::string> ids;
    for (const auto &[name, bytes] : fixture::read(path("out.docx"))) {
        pugi::xml_document part;
        part.load_string(bytes.c_str());
        for (pugi::xpath_node docPr : part.select_nodes("//*[local-name()='docPr']"))
            ids.insert(docPr.node().attribute("id").value());
    }
    // Four drawings in all: footnotes, comments, the pasted header and the pasted footer. None may
    // repeat, although both template pictures had id 1.
    QCOMPARE(int(ids.size()), 4);
    for (const auto &id : ids)
        QVERIFY2(ids.count(id) == 1, ("drawing id " + id + " is used twice").c_str());
}

namespace {

// Inserts before the closing tag, so the styles part must already exist in entries.
void addStyles(fixture::Entries &entries, const std::string &styles)
{
    std::string &part = entries["word/styles.xml"];
    part.insert(part.find("</w:styles>"), styles);
}

// Creates the numbering part with its content type and a relationship from the main part; any
// earlier numbering entry is replaced.
void addNumbering(fixture::Entries &entries, const std::string &inner)
{
    entries["word/numbering.xml"]
            = "<w:numbering xmlns:w=\"" + fixture::wNs + "\">" + inner + "</w:numbering>";
    fixture::addOverride(
            entries, "word/numbering.xml",
            "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml");
    fixture::addDocumentRel(entries, "numbering", "numbering.xml");
}

// An abstract list with one level 0 starting at 1. Its nsid is given explicitly so that two
// documents can share one.
std::string abstractNum(int id, const char *nsid, const char *format, const char *text)
{
    return "<w:abstractNum w:abstractNumId=\"" + std::to_string(id) + "\"><w:nsid w:val=\"" + nsid
            + "\"/><w:lvl w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\"" + format
            + "\"/><w:lvlText w:val=\"" + text + "\"/></w:lvl></w:abstractNum>";
}

std::string num(int id, int abstractId)
{
    return "<w:num w:numId=\"" + std::to_string(id) + "\"><w:abstractNumId w:val=\""
            + std::to_string(abstractId) + "\"/></w:num>";
}

// The w:val of the first element matching query in xml.
std::string valueAt(const std::string &xml, const std::string &query)
{
    // pugixml matches prefixed names literally in XPath, so queries use the w: prefix the parts
    // are written with. When nothing matches, the null node's attribute gives an empty string.
    pugi::xml_document doc;
    doc.load_string(xml.c_str());
    return doc.select_node(query.c_str()).node().attribute("w:val").value();
}

} // namespace

void TestStoryClip::stylesClashingByIdAreMatchedByName()
{
    // A writer with numeric ids: "8" is its header style, "1" its Normal.
    auto templ = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    addStyles(
            templ,
            R"(<w:style w:type="paragraph" w:default="1" w:styleId="1"><w:name w:val="Normal"/></w:style>)"
            R"(<w:style w:type="paragraph" w:styleId="8"><w:name w:val="header"/><w:basedOn w:val="1"/><w:link w:val="9"/><w:next w:val="8"/></w:style>)"
            R"(<w:style w:type="character" w:styleId="9"><w:name w:val="Header Char"/><w:link w:val="8"/></w:style>)"
            R"(<w:style w:type="paragraph" w:styleId="20"><w:name w:val="Logo Line"/><w:basedOn w:val="8"/><w:next w:val="1"/></w:style>)"
            R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="Quote"/><w:basedOn w:val="1"/></w:style>)");
    fixture::addStory(
            templ, "header", "default",
            R"(<w:p><w:pPr><w:pStyle w:val="8"/></w:pPr><w:r><w:rPr><w:rStyle w:val="9"/></w:rPr><w:t>Head</w:t></w:r></w:p>)"
            R"(<w:p><w:pPr><w:pStyle w:val="20"/></w:pPr><w:r><w:t>Logo</w:t></w:r></w:p>)"
            R"(<w:p><w:pPr><w:pStyle w:val="2"/></w:pPr><w:r><w:t>Motto</w:t></w:r></w:p>)");
    fixture::write(templ, path("numeric.docx"));

    // A target where "1", "2" and "8" are other styles.
    auto target = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    addStyles(
            target,
            R"(<w:style w:type="paragraph" w:styleId="1"><w:name w:val="heading 1"/><w:rPr><w:b/><w:sz w:val="48"/></w:rPr></w:style>)"
            R"(<w:style w:type="paragraph" w:styleId="2"><w:name w:val="heading 2"/><w:rPr><w:b/></w:rPr></w:style>)"
            R"(<w:style w:type="paragraph" w:styleId="8"><w:name w:val="caption"/></w:style>)");
    fixture::write(target, path("target.docx"));

    EngineSession session;
    copyHeader(session, path("numeric.docx"));
    pasteInto(session, path("target.docx"), 9, path("out.docx"));
    const auto out = fixture::read(path("out.docx"));
    const std::string header = out.at("word/header1.xml");
    const std::string styles = out.at("word/styles.xml");

    // Template style 8 is named header and clashes with the target's caption. The paragraph is
    // therefore matched by name and ends up on Header.
    QCOMPARE(valueAt(header, "//w:p[1]//w:pStyle"), std::string("Header")); // by name
    QCOMPARE(valueAt(header, "//w:p[1]//w:rStyle"), std::string("9"));      // free id kept
    // Id 20 is free in the target, so Logo Line keeps it.
    QCOMPARE(valueAt(header, "//w:p[2]//w:pStyle"), std::string("20"));
    // Quote clashes with the target's heading 2 on id 2 and has no match by name, so it is added
    // under a fresh id.
    QCOMPARE(valueAt(header, "//w:p[3]//w:pStyle"), std::string("Quote")); // fresh id
    // References inside copied styles follow the same mapping: 8 becomes Header and 1 becomes
    // Normal, in basedOn, next and link alike.
    QCOMPARE(valueAt(styles, "//w:style[@w:styleId='20']/w:basedOn"), std::string("Header"));
    QCOMPARE(valueAt(styles, "//w:style[@w:styleId='20']/w:next"), std::string("Normal"));
    QCOMPARE(valueAt(styles, "//w:style[@w:styleId='9']/w:link"), std::string("Header"));
    QCOMPARE(valueAt(styles, "//w:style[@w:styleId='Quote']/w:basedOn"), std::string("Normal"));
    // The target's own style 1 keeps its name, so the merge did not overwrite it.
    QCOMPARE(valueAt(styles, "//w:style[@w:styleId='1']/w:name"), std::string("heading 1"));

    pugi::xml_document doc;
    doc.load_string(styles.c_str());
    std::multiset<std::string> ids;
    // No style id may appear twice in the merged part.
    for (pugi::xpath_node style : doc.select_nodes("//w:style"))
        ids.insert(style.node().attribute("w:styleId").value());
    for (const auto &id : ids)
        QVERIFY2(ids.count(id) == 1, ("style id " + id + " is used twice").c_str());
    // The template's default paragraph style must not add a second default to the target.
    QCOMPARE(int(doc.select_nodes("//w:style[@w:type='paragraph' and @w:default='1']").size()), 1);
}

void TestStoryClip::listInTemplateHeaderCarriesItsNumbering_data()
{
    QTest::addColumn<bool>("targetHasNumbering");
    QTest::newRow("target without a numbering part") << false;
    QTest::newRow("target with lists of its own") << true;
}

void TestStoryClip::listInTemplateHeaderCarriesItsNumbering()
{
    QFETCH(bool, targetHasNumbering);
    // A bulleted header line, and a style that numbers its paragraphs.
    auto templ = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    // Two lists in the template: num 1 is a bullet list used directly by the first paragraph, and
    // num 2 is an upper-roman list reached only through the Numbered style.
    addNumbering(templ,
                 abstractNum(0, "11111111", "bullet", "\xE2\x80\xA2")
                         + abstractNum(1, "22222222", "upperRoman", "%1.") + num(1, 0) + num(2, 1));
    addStyles(templ,
              R"(<w:style w:type="paragraph" w:styleId="Numbered"><w:name w:val="Numbered Line"/>)"
              R"(<w:pPr><w:numPr><w:numId w:val="2"/></w:numPr></w:pPr></w:style>)");
    fixture::addStory(
            templ, "header", "default",
            R"(<w:p><w:pPr><w:numPr><w:ilvl w:val="0"/><w:numId w:val="1"/></w:numPr></w:pPr><w:r><w:t>Point</w:t></w:r></w:p>)"
            R"(<w:p><w:pPr><w:pStyle w:val="Numbered"/></w:pPr><w:r><w:t>One</w:t></w:r></w:p>)");
    fixture::write(templ, path("list.docx"));

    // The target's body always refers to numId 1. In the first row no numbering part backs that
    // reference.
    auto target = fixture::document("<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId "
                                    "w:val=\"1\"/></w:numPr></w:pPr></w:p><w:sectPr></w:sectPr>");
    if (targetHasNumbering)
        addNumbering(target, abstractNum(0, "11111111", "decimal", "%1.") + num(1, 0));
    fixture::write(target, path("target.docx"));

    EngineSession session;
    copyHeader(session, path("list.docx"));
    pasteInto(session, path("target.docx"), 9, path("out.docx"));
    const auto out = fixture::read(path("out.docx"));
    // The paste must create the numbering part with its relationship and content type when the
    // target lacks one.
    QVERIFY2(out.count("word/numbering.xml"), "the numbering part is created");
    QVERIFY(out.at("word/_rels/document.xml.rels").find("numbering.xml") != std::string::npos);
    QVERIFY(out.at("[Content_Types].xml").find("numbering+xml") != std::string::npos);
    const std::string numbering = out.at("word/numbering.xml");
    // Follows a numId to its abstractNum and returns the first numFmt found. An empty result means
    // either lookup missed.
    const auto formatOf = [&](const std::string &numId) {
        const std::string abstractId
                = valueAt(numbering, "//w:num[@w:numId='" + numId + "']/w:abstractNumId");
        return valueAt(numbering,
                       "//w:abstractNum[@w:abstractNumId='" + abstractId + "']//w:numFmt");
    };

    const std::string header = out.at("word/header1.xml");
    const std::string pointList = valueAt(header, "//w:p[1]//w:numId");
    const std::string styleList
            = valueAt(out.at("word/styles.xml"), "//w:style[@w:styleId='Numbered']//w:numId");
    QCOMPARE(formatOf(pointList), std::string("bullet"));
    QCOMPARE(formatOf(styleList), std::string("upperRoman"));
    // The two carried lists must stay distinct after renumbering.
    QVERIFY(pointList != styleList);
    if (targetHasNumbering) {
        QCOMPARE(formatOf("1"), std::string("decimal")); // the body's list is untouched
        // The template's num 1 clashes with the target's num 1, so neither carried list may take
        // that id.
        QVERIFY(pointList != "1" && styleList != "1");
        pugi::xml_document doc;
        doc.load_string(numbering.c_str());
        std::set<std::string> nsids;
        for (pugi::xpath_node nsid : doc.select_nodes("//w:nsid"))
            nsids.insert(nsid.node().attribute("w:val").value());
        // The template's bullet list shares nsid 11111111 with the target's list. Three distinct
        // nsids show that the carried list received a new one instead of merging with the body's.
        QCOMPARE(int(nsids.size()), 3);
    }
}

void TestStoryClip::pasteWritesTheTargetsDialect_data()
{
    QTest::addColumn<bool>("strictTemplate");
    QTest::addColumn<bool>("strictTarget");
    QTest::newRow("transitional template into a Strict document") << false << true;
    QTest::newRow("Strict template into a transitional document") << true << false;
    QTest::newRow("Strict into Strict") << true << true;
}

void TestStoryClip::pasteWritesTheTargetsDialect()
{
    QFETCH(bool, strictTemplate);
    QFETCH(bool, strictTarget);
    writeTemplate(strictTemplate);
    writeTarget(strictTarget);
    EngineSession session;
    copyHeader(session, path("template.docx"));
    pasteInto(session, path("target.docx"), 9, path("out.docx"));

    // An empty result is required: no entry of the output may be written in the dialect other than
    // the target's.
    QCOMPARE(entriesInOtherDialect(path("out.docx"), strictTarget), std::string());
    const auto out = fixture::read(path("out.docx"));
    const std::string header = out.at("word/header1.xml");
    QVERIFY(header.find(R"(<w:pStyle w:val="LogoLine"/>)") != std::string::npos);
    QVERIFY(out.at("word/styles.xml").find(R"(w:styleId="LogoLine")") != std::string::npos);
    opc::Relationships rels;
    rels.parse(out.at("word/_rels/header1.xml.rels"));
    // The pasted image relationship must exist, be the one the picture embeds, and resolve to the
    // copied image's bytes.
    const opc::Relationship *image = rels.firstOfType("/image");
    QVERIFY(image);
    QVERIFY2(header.find("r:embed=\"" + image->id + "\"") != std::string::npos, header.c_str());
    QCOMPARE(out.at(opc::resolveTarget("word/header1.xml", image->target)), fixture::png());
}

QTEST_GUILESS_MAIN(TestStoryClip)
#include "tst_storyclip.moc"
