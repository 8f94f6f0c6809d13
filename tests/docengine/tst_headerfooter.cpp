#include "enginetestutil.h"
#include "stylelookup.h"

#include <QTest>

#include <optional>

// Which header or footer "the current page" means, and creating one where none exists.
class TestHeaderFooter : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }

private slots:
    void missingStoryIsCreatedAndFoundAgainAfterReopening_data();
    void missingStoryIsCreatedAndFoundAgainAfterReopening();
    void firstPageVariantIsUsedWhenTheSectionHasADistinctFirstPage();
    void firstSectionDecidesAmongSeveral();
    void referenceToAMissingPartGetsANewPart();
    void headerEditNeverTouchesFooter();
    void packagesFromOtherWritersAreHandled_data();
    void packagesFromOtherWritersAreHandled();
    void contentControlsTextBoxesAndWatermarksSurvive();
    void documentsWrittenByLibreOffice_data();
    void documentsWrittenByLibreOffice();
    void headerStyleIsFoundWithoutParsingTheStylesPart_data();
    void headerStyleIsFoundWithoutParsingTheStylesPart();
    void newStoryTakesTheStyleOnlyWhenItIsDefined();
    void eachDocumentIsAnsweredFromItsOwnStylesPart();
};

void TestHeaderFooter::missingStoryIsCreatedAndFoundAgainAfterReopening_data()
{
    QTest::addColumn<int>("seekView");
    QTest::addColumn<QString>("kind");
    QTest::newRow("header") << 9 << "header";
    QTest::newRow("footer") << 10 << "footer";
}

void TestHeaderFooter::missingStoryIsCreatedAndFoundAgainAfterReopening()
{
    QFETCH(int, seekView);
    QFETCH(QString, kind);
    const std::string k = kind.toStdString();
    fixture::write(fixture::document("<w:p><w:r><w:t>Body</w:t></w:r></w:p><w:sectPr><w:pgSz "
                                     "w:w=\"12240\"/></w:sectPr>"),
                   path("in.docx"));
    EngineSession session;
    session.editStory(path("in.docx"), seekView, path("one.docx"),
                      [](WordSelection &s) { s.TypeText("First"); });
    session.editStory(path("one.docx"), seekView, path("two.docx"), appendText(" second"));

    const auto out = fixture::read(path("two.docx"));
    const std::string part = storyPartOf(out, k, "default");
    QCOMPARE(part, "word/" + k + "1.xml");
    QCOMPARE(joined(paragraphTexts(out.at(part))), std::string("First second"));
    QVERIFY(out.at("[Content_Types].xml")
                    .find("/" + part
                          + "\" "
                            "ContentType=\"application/"
                            "vnd.openxmlformats-officedocument.wordprocessingml."
                          + k + "+xml\"")
            != std::string::npos);
    // The reference is the first child of sectPr, as the schema orders it.
    QVERIFY(out.at("word/document.xml").find("<w:sectPr><w:" + k + "Reference")
            != std::string::npos);
    QVERIFY2(out.at(part).find("<w:pStyle w:val=\""
                               + std::string(k == "header" ? "Header" : "Footer") + "\"/>")
                     != std::string::npos,
             out.at(part).c_str());
    QCOMPARE(int(std::count_if(out.begin(), out.end(),
                               [&](const auto &e) { return e.first.find("word/" + k) == 0; })),
             1);
}

void TestHeaderFooter::firstPageVariantIsUsedWhenTheSectionHasADistinctFirstPage()
{
    auto entries = fixture::document("<w:p/><w:sectPr><w:titlePg/></w:sectPr>");
    fixture::addStory(entries, "header", "default", "<w:p><w:r><w:t>Default</w:t></w:r></w:p>");
    fixture::addStory(entries, "header", "first", "<w:p><w:r><w:t>First</w:t></w:r></w:p>");
    fixture::write(entries, path("in.docx"));
    EngineSession session;
    session.editStory(path("in.docx"), 9, path("out.docx"), appendText("!"));
    const auto out = fixture::read(path("out.docx"));
    QCOMPARE(joined(paragraphTexts(out.at(storyPartOf(out, "header", "first")))),
             std::string("First!"));
    QCOMPARE(joined(paragraphTexts(out.at(storyPartOf(out, "header", "default")))),
             std::string("Default"));

    // A distinct first page without a first-page footer gets one of its own.
    session.editStory(path("in.docx"), 10, path("footer.docx"),
                      [](WordSelection &s) { s.TypeText("F"); });
    const auto withFooter = fixture::read(path("footer.docx"));
    QCOMPARE(joined(paragraphTexts(withFooter.at(storyPartOf(withFooter, "footer", "first")))),
             std::string("F"));
}

void TestHeaderFooter::firstSectionDecidesAmongSeveral()
{
    auto entries = fixture::document(
            "<w:p><w:pPr><w:sectPr><w:pgSz "
            "w:w=\"1\"/></w:sectPr></w:pPr></w:p><w:p/><w:sectPr><w:titlePg/></w:sectPr>");
    fixture::addStory(entries, "header", "first", "<w:p><w:r><w:t>Last section</w:t></w:r></w:p>");
    fixture::write(entries, path("in.docx"));
    EngineSession session;
    session.editStory(path("in.docx"), 9, path("out.docx"),
                      [](WordSelection &s) { s.TypeText("Section one"); });
    const auto out = fixture::read(path("out.docx"));
    const std::string doc = out.at("word/document.xml");
    // The new default header belongs to the first section's properties inside the paragraph.
    QVERIFY2(doc.find("<w:pPr><w:sectPr><w:headerReference w:type=\"default\"")
                     != std::string::npos,
             doc.c_str());
    QCOMPARE(joined(paragraphTexts(out.at("word/header1.xml"))), std::string("Last section"));
    QCOMPARE(joined(paragraphTexts(out.at("word/header2.xml"))), std::string("Section one"));
}

void TestHeaderFooter::referenceToAMissingPartGetsANewPart()
{
    auto entries = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    fixture::addStory(entries, "footer", "default", "<w:p/>");
    entries.erase("word/footer1.xml");
    fixture::write(entries, path("in.docx"));
    EngineSession session;
    session.editStory(path("in.docx"), 10, path("out.docx"),
                      [](WordSelection &s) { s.TypeText("Fixed"); });
    const auto out = fixture::read(path("out.docx"));
    const std::string part = storyPartOf(out, "footer", "default");
    QVERIFY(!part.empty());
    QCOMPARE(joined(paragraphTexts(out.at(part))), std::string("Fixed"));
    const std::string doc = out.at("word/document.xml");
    QCOMPARE(doc.find("footerReference", doc.find("footerReference") + 20),
             std::string::npos); // still one reference
}

void TestHeaderFooter::headerEditNeverTouchesFooter()
{
    auto entries = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    fixture::addStory(entries, "header", "default", "<w:p><w:r><w:t>H</w:t></w:r></w:p>");
    fixture::addStory(entries, "footer", "default", "<w:p><w:r><w:t>F</w:t></w:r></w:p>");
    fixture::write(entries, path("in.docx"));
    EngineSession session;
    session.editStory(path("in.docx"), 9, path("out.docx"), [](WordSelection &s) {
        s.WholeStory();
        s.TypeBackspace();
        s.TypeText("New");
    });
    QCOMPARE(changedEntries(path("in.docx"), path("out.docx")), QStringList{"word/header1.xml"});
    QCOMPARE(joined(paragraphTexts(fixture::read(path("out.docx")).at("word/header1.xml"))),
             std::string("New"));
}

void TestHeaderFooter::packagesFromOtherWritersAreHandled_data()
{
    QTest::addColumn<QString>("variant");
    QTest::addColumn<QString>("expectedHeaderPart");
    QTest::newRow("main part elsewhere") << "moved"
                                         << "office/header1.xml";
    QTest::newRow("default namespace, no prefix") << "unprefixed"
                                                  << "word/header1.xml";
    QTest::newRow("macro-enabled template keeps its type and macros") << "dotm"
                                                                      << "word/header1.xml";
    QTest::newRow("empty header part") << "emptyheader"
                                       << "word/header1.xml";
    QTest::newRow("no section properties at all") << "nosection"
                                                  << "word/header1.xml";
}

void TestHeaderFooter::packagesFromOtherWritersAreHandled()
{
    QFETCH(QString, variant);
    QFETCH(QString, expectedHeaderPart);
    auto entries = fixture::document("<w:p><w:r><w:t>Body</w:t></w:r></w:p><w:sectPr></w:sectPr>");
    const std::string v = variant.toStdString();
    if (v == "moved") {
        entries["office/main.xml"] = entries["word/document.xml"];
        entries["office/_rels/main.xml.rels"] = entries["word/_rels/document.xml.rels"];
        entries["office/styles.xml"] = entries["word/styles.xml"];
        entries["office/settings.xml"] = entries["word/settings.xml"];
        for (const char *gone : {"word/document.xml", "word/_rels/document.xml.rels",
                                 "word/styles.xml", "word/settings.xml"})
            entries.erase(gone);
        std::string &rels = entries["_rels/.rels"];
        rels.replace(rels.find("word/document.xml"), 17, "office/main.xml");
        std::string &types = entries["[Content_Types].xml"];
        types.replace(types.find("/word/document.xml"), 18, "/office/main.xml");
    } else if (v == "unprefixed") {
        entries["word/document.xml"] = std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)")
                + "<document xmlns=\"" + fixture::wNs
                + "\"><body><p><r><t>Body</t></r></p><sectPr/></body></document>";
    } else if (v == "dotm") {
        std::string &types = entries["[Content_Types].xml"];
        types.replace(
                types.find("application/"
                           "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"),
                80, "application/vnd.ms-word.template.macroEnabledTemplate.main+xml");
        entries["word/vbaProject.bin"] = std::string("\xD0\xCF\x11\xE0 macros", 11);
        fixture::addOverride(entries, "word/vbaProject.bin",
                             "application/vnd.ms-office.vbaProject");
        fixture::addDocumentRel(entries,
                                "../../../microsoft.com/office/2006/relationships/vbaProject",
                                "vbaProject.bin");
    } else if (v == "emptyheader") {
        fixture::addStory(entries, "header", "default", "");
    } else if (v == "nosection") {
        std::string &doc = entries["word/document.xml"];
        doc.erase(doc.find("<w:sectPr></w:sectPr>"), 21);
    }
    fixture::write(entries, path("in.docx"));
    EngineSession session;
    session.editStory(path("in.docx"), 9, path("out.docx"), appendText("Stamp"));
    const auto out = fixture::read(path("out.docx"));
    QVERIFY2(out.count(expectedHeaderPart.toStdString()),
             "the header part sits beside the main part");
    QCOMPARE(joined(paragraphTexts(out.at(expectedHeaderPart.toStdString()))),
             std::string("Stamp"));
    if (v == "dotm") {
        QCOMPARE(out.at("word/vbaProject.bin"), entries.at("word/vbaProject.bin"));
        QVERIFY(out.at("[Content_Types].xml").find("macroEnabledTemplate.main+xml")
                != std::string::npos);
    }
    if (v == "unprefixed") {
        const std::string doc = out.at("word/document.xml");
        // Unprefixed attributes are in no namespace, so the engine declares a prefix for them.
        QVERIFY2(doc.find("<headerReference w:type=\"default\" r:id=\"") != std::string::npos,
                 doc.c_str());
        QVERIFY2(doc.find("<w:") == std::string::npos, "no second prefix for the same namespace");
    }
}

void TestHeaderFooter::contentControlsTextBoxesAndWatermarksSurvive()
{
    const std::string watermark
            = R"(<w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml" id="PowerPlusWaterMarkObject" type="#_x0000_t136">)"
              R"(<v:textpath string="DRAFT"/></v:shape></w:pict></w:r>)";
    const std::string textBox
            = R"(<w:r><w:pict><v:shape xmlns:v="urn:schemas-microsoft-com:vml"><v:textbox><w:txbxContent>)"
              R"(<w:p><w:r><w:t>In the box</w:t></w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r>)";
    auto entries = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    fixture::addStory(
            entries, "header", "default",
            "<w:p>" + watermark + textBox
                    + "</w:p><w:sdt><w:sdtPr><w:alias w:val=\"Company\"/></w:sdtPr><w:sdtContent>"
                    + "<w:p><w:r><w:t>Controlled</w:t></w:r></w:p></w:sdtContent></w:sdt>");
    fixture::write(entries, path("in.docx"));
    EngineSession session;
    session.editStory(path("in.docx"), 9, path("out.docx"), appendText(" text"));
    const std::string header = fixture::read(path("out.docx")).at("word/header1.xml");
    QVERIFY2(header.find(watermark) != std::string::npos, header.c_str());
    QVERIFY(header.find("<w:t>In the box</w:t></w:r></w:p></w:txbxContent>") != std::string::npos);
    // The end of the story is the end of the content control's last paragraph.
    QVERIFY(header.find(
                    R"(<w:t>Controlled</w:t></w:r><w:r><w:t xml:space="preserve"> text</w:t></w:r></w:p></w:sdtContent></w:sdt>)")
            != std::string::npos);
}

void TestHeaderFooter::documentsWrittenByLibreOffice_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");
    QTest::newRow("with header, footer field and table") << "libreoffice-header.docx"
                                                         << "Existing LO headerStamp"
                                                         << "Fresh";
    QTest::newRow("plain text") << "libreoffice-plain.docx"
                                << "Stamp"
                                << "Fresh";
}

void TestHeaderFooter::documentsWrittenByLibreOffice()
{
    QFETCH(QString, file);
    QFETCH(QString, header);
    QFETCH(QString, footer);
    const std::string input = std::string(FIXTURE_DATA_DIR) + "/" + file.toStdString();
    EngineSession session;
    session.editStory(input, 9, path("out.docx"), appendText("Stamp"));
    session.editStory(path("out.docx"), 10, path("out.docx"), [](WordSelection &s) {
        s.WholeStory();
        s.TypeBackspace();
        s.TypeText("Fresh");
    });
    const auto out = fixture::read(path("out.docx"));
    QCOMPARE(QString::fromStdString(
                     joined(paragraphTexts(out.at(storyPartOf(out, "header", "default"))))),
             header);
    QCOMPARE(QString::fromStdString(
                     joined(paragraphTexts(out.at(storyPartOf(out, "footer", "default"))))),
             footer);
    const QStringList changed = changedEntries(input, path("out.docx"));
    for (const char *kept : {"word/styles.xml", "word/settings.xml", "docProps/core.xml"})
        QVERIFY2(!changed.contains(kept), kept);
}

void TestHeaderFooter::headerStyleIsFoundWithoutParsingTheStylesPart_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("rootAttributes");
    QTest::addColumn<int>("expected"); // 1 yes, 0 no, -1 needs a full parse

    const QString w = QString(" xmlns:w=\"%1\"").arg(QString::fromStdString(fixture::wNs));
    const QString style
            = R"(<w:style w:type="paragraph" w:styleId="%1"><w:name w:val="%2"/></w:style>)";
    QTest::newRow("defined") << style.arg("Normal", "Normal") + style.arg("Header", "header") << w
                             << 1;
    QTest::newRow("self-closing") << R"(<w:style w:styleId="Header"/>)" << w << 1;
    QTest::newRow("single quotes, > in a value")
            << R"(<w:style w:type='a>b' w:styleId='Header'></w:style>)" << w << 1;
    QTest::newRow("another prefix")
            << R"(<x:style x:styleId="Header"/>)"
            << QString(" xmlns:x=\"%1\"").arg(QString::fromStdString(fixture::wNs)) << 1;
    QTest::newRow("only as a name and a latent style")
            << R"(<w:latentStyles><w:lsdException w:name="Header"/></w:latentStyles>)"
                    + style.arg("Kopfzeile", "Header")
            << w << 0;
    QTest::newRow("nested deeper, in a comment, in CDATA")
            << R"(<w:docDefaults><w:style w:styleId="Header"/></w:docDefaults>)"
               R"(<!-- <w:style w:styleId="Header"/> --><w:x><![CDATA[<w:style w:styleId="Header"/>]]></w:x>)"
            << w << 0;
    QTest::newRow("id of another namespace")
            << R"(<w:style o:styleId="Header"/>)" << w + " xmlns:o=\"urn:other\"" << 0;
    QTest::newRow("no styles") << "" << w << 0;
    QTest::newRow("default namespace")
            << R"(<style styleId="Header"/>)"
            << QString(" xmlns=\"%1\"").arg(QString::fromStdString(fixture::wNs)) << -1;
    QTest::newRow("entity in an id") << R"(<w:style w:styleId="He&#97;der"/>)" << w << -1;
    QTest::newRow("namespace declared on a style")
            << R"(<w:style xmlns:w="urn:other" w:styleId="Header"/>)" << w << -1;
    QTest::newRow("unterminated") << R"(<w:style w:styleId="Header)" << w << -1;
    QTest::newRow("end tag that does not match")
            << R"(<w:style w:styleId="Header"></w:stylez>)" << w << -1;
    QTest::newRow("attribute without a value") << R"(<w:style w:styleId="Header" w:x/>)" << w << -1;
}

void TestHeaderFooter::headerStyleIsFoundWithoutParsingTheStylesPart()
{
    QFETCH(QString, inner);
    QFETCH(QString, rootAttributes);
    QFETCH(int, expected);
    const std::string xml = "<?xml version=\"1.0\"?><w:styles" + rootAttributes.toStdString() + ">"
            + inner.toStdString() + "</w:styles>";
    std::string text = xml;
    if (rootAttributes.contains("xmlns=\"")) // the root too is unprefixed then
        text.replace(text.find("<w:styles"), 9, "<styles")
                .replace(text.rfind("</w:styles>"), 11, "</styles>");
    if (rootAttributes.contains("xmlns:x="))
        text.replace(text.find("<w:styles"), 9, "<x:styles")
                .replace(text.rfind("</w:styles>"), 11, "</x:styles>");
    const std::optional<bool> found = stylesTextDefines(text.data(), text.size(), "Header");
    QCOMPARE(found ? int(*found) : -1, expected);
}

void TestHeaderFooter::newStoryTakesTheStyleOnlyWhenItIsDefined()
{
    auto entries = fixture::document("<w:p/><w:sectPr/>");
    std::string &styles = entries["word/styles.xml"];
    // The Header style renamed away; "Header" is still mentioned where it defines nothing.
    styles.replace(styles.find("w:styleId=\"Header\""), 18, "w:styleId=\"Kopf\"");
    styles.replace(styles.find("<w:style "), 0,
                   R"(<w:latentStyles><w:lsdException w:name="Header"/></w:latentStyles>)");
    fixture::write(entries, path("nostyle.docx"));
    EngineSession session;
    session.editStory(path("nostyle.docx"), 9, path("nostyle-out.docx"), appendText("H"));
    session.editStory(path("nostyle-out.docx"), 10, path("nostyle-out.docx"), appendText("F"));
    const auto out = fixture::read(path("nostyle-out.docx"));
    QVERIFY(out.at(storyPartOf(out, "header", "default")).find("pStyle") == std::string::npos);
    QVERIFY2(out.at(storyPartOf(out, "footer", "default")).find("<w:pStyle w:val=\"Footer\"/>")
                     != std::string::npos,
             out.at(storyPartOf(out, "footer", "default")).c_str());
}

void TestHeaderFooter::eachDocumentIsAnsweredFromItsOwnStylesPart()
{
    // One run meets a template's styles again and again; a styles part of the same size
    // that lacks the style must not get the answer remembered for the other.
    auto entries = fixture::document("<w:p/><w:sectPr/>");
    fixture::write(entries, path("with.docx"));
    std::string &styles = entries["word/styles.xml"];
    styles.replace(styles.find("w:styleId=\"Header\""), 18, "w:styleId=\"Headex\"");
    fixture::write(entries, path("without.docx"));

    EngineSession session;
    for (const char *name : {"with", "without", "with", "without"}) {
        const std::string in = path((std::string(name) + ".docx").c_str());
        const std::string out = path((std::string(name) + "-out.docx").c_str());
        session.editStory(in, 9, out, appendText("H"));
        const auto saved = fixture::read(out);
        const bool styled = saved.at(storyPartOf(saved, "header", "default")).find("pStyle")
                != std::string::npos;
        QCOMPARE(styled, std::string(name) == "with");
    }
}

QTEST_GUILESS_MAIN(TestHeaderFooter)
#include "tst_headerfooter.moc"
