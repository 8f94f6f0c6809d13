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
    void writeTemplate();
    void writeTarget();
    void copyHeader(EngineSession &session, const std::string &templatePath, int seekView = 9);
    void pasteInto(EngineSession &session, const std::string &target, int seekView,
                   const std::string &out);

private slots:
    void templateHeaderArrivesWithImageFieldTableHyperlinkAndStyle();
    void emptyTemplateHeaderEmptiesTheTarget();
    void plainTextFromAnotherProgramIsTyped();
    void pasteWithNothingUsableFails();
    void partsAddedToAnOverridesOnlyPackageGetContentTypes();
    void drawingIdsStayUniqueAcrossEveryStory();
};

void TestStoryClip::writeTemplate()
{
    const std::string rels
            = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
              R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rIdLogo" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/logo.png"/>)"
              R"(<Relationship Id="rIdLink" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/hyperlink" Target="https://maker.example/" TargetMode="External"/>)"
              R"(</Relationships>)";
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
    styles.insert(
            styles.find("</w:styles>"),
            R"(<w:style w:type="paragraph" w:styleId="LogoLine"><w:name w:val="Logo Line"/><w:basedOn w:val="Header"/><w:jc w:val="center"/></w:style>)");
    fixture::write(entries, path("template.docx"));
}

void TestStoryClip::writeTarget()
{
    const std::string rels
            = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
              R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
              R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/image1.png"/>)"
              R"(</Relationships>)";
    auto entries = fixture::document("<w:p>" + fixture::inlineImage("rId9", 1)
                                     + "</w:p><w:sectPr></w:sectPr>");
    const std::string bodyImage = fixture::addDocumentRel(entries, "image", "media/image1.png");
    std::string &doc = entries["word/document.xml"];
    doc.replace(doc.find("rId9"), 4, bodyImage);
    doc.replace(
            doc.find("<w:document "), 12,
            R"(<w:document xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing" xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main" xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture" )");
    fixture::addStory(entries, "header", "default",
                      "<w:p><w:r><w:t>Old header</w:t></w:r>" + fixture::inlineImage("rId1", 2)
                              + "</w:p>",
                      rels);
    entries["word/media/image1.png"] = fixture::png();
    entries["word/media/oldlogo.png"] = fixture::png();
    std::string &headerRels = entries["word/_rels/header1.xml.rels"];
    headerRels.replace(headerRels.find("media/image1.png"), 16, "media/oldlogo.png");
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
    const std::string templateBytes = fixture::readFile(path("template.docx"));
    const QDateTime templateTime
            = QFileInfo(QString::fromStdString(path("template.docx"))).lastModified();

    EngineSession session;
    copyHeader(session, path("template.docx"));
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
    QVERIFY2(header.find("Old header") == std::string::npos, header.c_str());
    QVERIFY(header.find(R"(<w:fldSimple w:instr=" PAGE ">)") != std::string::npos);
    QVERIFY(header.find(R"(<w:instrText xml:space="preserve"> PAGE </w:instrText>)")
            != std::string::npos);
    QVERIFY(header.find("<w:tbl>") != std::string::npos);
    QVERIFY(header.find(R"(<w:pStyle w:val="LogoLine"/>)") != std::string::npos);

    // Relationships: fresh ids in the target, the image and the hyperlink re-linked.
    opc::Relationships rels;
    rels.parse(out.at("word/_rels/header1.xml.rels"));
    QCOMPARE(int(rels.all().size()), 2);
    std::set<std::string> images;
    for (const auto &rel : rels.all()) {
        QVERIFY2(rel.id != "rIdLogo" && rel.id != "rIdLink", rel.id.c_str());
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
    QVERIFY(out.at("[Content_Types].xml").find("Extension=\"png\"") != std::string::npos);

    // The style came along; drawing ids stay unique in the document.
    QVERIFY(out.at("word/styles.xml").find(R"(w:styleId="LogoLine")") != std::string::npos);
    QVERIFY2(header.find(R"(<wp:docPr id="1")") == std::string::npos, header.c_str());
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
    QCOMPARE(joined(paragraphTexts(fixture::read(path("out.docx")).at("word/header1.xml"))),
             std::string(""));
}

void TestStoryClip::plainTextFromAnotherProgramIsTyped()
{
    writeTarget();
    EngineSession session;
    session.clipboard.setData({{"text/plain", "From elsewhere"}});
    session.editStory(path("target.docx"), 10, path("out.docx"), [](WordSelection &s) {
        s.WholeStory();
        s.TypeBackspace();
        s.Paste();
    });
    const auto out = fixture::read(path("out.docx"));
    QCOMPARE(joined(paragraphTexts(out.at(storyPartOf(out, "footer", "default")))),
             std::string("From elsewhere"));
}

void TestStoryClip::pasteWithNothingUsableFails()
{
    writeTarget();
    EngineSession session;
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
    session.clipboard.setData({});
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
    for (const char *extension : {"rels", "xml", "png"}) {
        const auto at = types.find(std::string("<Default Extension=\"") + extension);
        types.erase(at, types.find("/>", at) + 2 - at);
    }
    for (const char *rels : {"_rels/.rels", "word/_rels/document.xml.rels"})
        fixture::addOverride(entries, rels, opc::relationshipsContentType);
    fixture::write(entries, path("overrides.docx"));

    EngineSession session;
    copyHeader(session, path("template.docx"));
    pasteInto(session, path("overrides.docx"), 9, path("out.docx")); // checks every type
    const auto out = fixture::read(path("out.docx"));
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
    copyHeader(session, path("pictures.docx"), 9);
    pasteInto(session, path("target.docx"), 9, path("step.docx"));
    copyHeader(session, path("pictures.docx"), 10);
    pasteInto(session, path("step.docx"), 10, path("out.docx"));

    std::multiset<std::string> ids;
    for (const auto &[name, bytes] : fixture::read(path("out.docx"))) {
        pugi::xml_document part;
        part.load_string(bytes.c_str());
        for (pugi::xpath_node docPr : part.select_nodes("//*[local-name()='docPr']"))
            ids.insert(docPr.node().attribute("id").value());
    }
    QCOMPARE(int(ids.size()), 4);
    for (const auto &id : ids)
        QVERIFY2(ids.count(id) == 1, ("drawing id " + id + " is used twice").c_str());
}

QTEST_GUILESS_MAIN(TestStoryClip)
#include "tst_storyclip.moc"
