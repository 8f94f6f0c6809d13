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
    void copyHeader(EngineSession &session, const std::string &templatePath);

private slots:
    void templateHeaderArrivesWithImageFieldTableHyperlinkAndStyle();
    void emptyTemplateHeaderEmptiesTheTarget();
    void plainTextFromAnotherProgramIsTyped();
    void pasteWithNothingUsableFails();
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

void TestStoryClip::copyHeader(EngineSession &session, const std::string &templatePath)
{
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(templatePath);
    document.ActiveWindow().View().setType(3);
    document.ActiveWindow().ActivePane().View().setSeekView(9);
    document.ActiveWindow().ActivePane().Selection().WholeStory();
    document.ActiveWindow().ActivePane().Selection().Copy();
    app->ActiveDocument().setSaved(true);
    app->setDisplayAlerts(false);
    app->Quit();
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

QTEST_GUILESS_MAIN(TestStoryClip)
#include "tst_storyclip.moc"
