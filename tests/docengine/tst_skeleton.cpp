/*
 * Checks that opening the main part as a skeleton, where body blocks nothing inspects stay as
 * unparsed text, leaves the written output the same. Each scenario is a Run that takes a session,
 * an input, an output and a scratch path. Each Run is executed twice, once with WordPackage
 * skeletons disabled and once enabled, and the two saved packages must match entry for entry. The
 * helpers build a long body of paragraphs, a picture, a table, a section break and frames, and
 * rewrite it through xmlio so untouched blocks serialize identically both ways. Further slots
 * cover formatting kept byte for byte, markup-like text, drawing ids hidden in unparsed text, lazy
 * expansion, and damage refused at open.
 */
#include "automationerror.h"
#include "enginetestutil.h"
#include "wordpackage.h"
#include "xmlio.h"

#include <QTest>

#include <functional>

using Run = std::function<void(EngineSession &, const std::string &in, const std::string &out,
                               const std::string &scratch)>;
// Registered with Qt's meta-type system so that QTest data columns can carry a Run and a
// std::string.
Q_DECLARE_METATYPE(Run)
Q_DECLARE_METATYPE(std::string)

// A main part opened as a skeleton (the body's blocks that nothing looks at left as text)
// must give exactly the document the whole tree gives, whatever the run does.
class TestSkeleton : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string path(const std::string &name) const
    {
        return m_dir.filePath(QString::fromStdString(name)).toStdString();
    }

private slots:
    // setSkeletonsAllowed is process-wide, and several slots turn it off. cleanup runs after every
    // slot and turns it back on, so a failed slot cannot leave later slots on the whole tree.
    void cleanup() { WordPackage::setSkeletonsAllowed(true); }
    void runGivesTheWholeTreesDocument_data();
    void runGivesTheWholeTreesDocument();
    void blocksLeftAloneKeepTheirBytes();
    void textLikeAPlaceholderStaysText();
    void drawingIdsLeftOutAreCountedHoweverWritten();
    void elementNamedLikeAPlaceholderIsAnElement();
    void bodyIsLeftOutUntilSomethingNeedsIt();
    void damageAnywhereInTheBodyIsRefusedAtOpen_data();
    void damageAnywhereInTheBodyIsRefusedAtOpen();
};

namespace {

// Prefix declarations needed by the picture markup. Callers splice them into the document element
// in place of its tag name.
const std::string drawingNamespaces
        = R"( xmlns:wp="http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing")"
          R"( xmlns:a="http://schemas.openxmlformats.org/drawingml/2006/main")"
          R"( xmlns:pic="http://schemas.openxmlformats.org/drawingml/2006/picture")";

// The exact opening tag, with its rsid attribute, is what the "attribute given twice" damage row
// searches for.
std::string paragraph(const std::string &text)
{
    return "<w:p w:rsidR=\"00A1\"><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// A paragraph with page-anchored frame properties. Adjacent framed paragraphs form one frame. A
// plain paragraph between them keeps them apart, and any other element between them does not.
std::string framed(const std::string &text)
{
    return R"(<w:p><w:pPr><w:framePr w:w="2000" w:wrap="around" w:hAnchor="page" w:x="1000" w:y="1"/></w:pPr>)"
           R"(<w:r><w:t>)"
            + text + "</w:t></w:r></w:p>";
}

// A body of many blocks: plain paragraphs between a picture, a table, a section break,
// frames (two kept apart by a paragraph between, two joined over a bookmark between) and
// the final section.
std::string longBody()
{
    // Block count of the body: 21 paragraphs, the picture paragraph, the table, two paragraphs for
    // the break, then five, five more around the frames and five closing paragraphs. The final
    // sectPr makes 41, the count bodyIsLeftOutUntilSomethingNeedsIt expects.
    std::string body = paragraph("First");
    for (int i = 0; i < 20; ++i)
        body += paragraph("Paragraph " + std::to_string(i));
    // The body's only drawing, with id 7. templatePasted expects the pasted picture to receive id
    // 8, which holds only if this id is counted while its block stays unparsed.
    body += "<w:p>" + fixture::inlineImage("rIdBodyPicture", 7) + "</w:p>";
    body += "<w:tbl><w:tr><w:tc>" + paragraph("Cell") + "</w:tc></w:tr></w:tbl>";
    body += paragraph("Before the break")
            + R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:pPr></w:p>)";
    for (int i = 0; i < 5; ++i)
        body += paragraph("Second section " + std::to_string(i));
    // The bookmarkStart joins the second and third framed paragraphs into one frame, so
    // framesRemoved finds two frames.
    body += framed("Frame one") + paragraph("Between frames") + framed("Frame two")
            + R"(<w:bookmarkStart w:id="0" w:name="mark"/>)" + framed("Frame two, continued");
    for (int i = 0; i < 5; ++i)
        body += paragraph("Closing " + std::to_string(i));
    return body + R"(<w:sectPr><w:titlePg/></w:sectPr>)";
}

// The main part as the engine writes a whole tree, so that both ways give the same bytes
// for blocks they leave alone.
fixture::Entries canonical(fixture::Entries entries)
{
    // Round-trips the main part through the engine's own parser and serializer. Blocks that
    // neither mode touches then already have the bytes the whole tree would write.
    pugi::xml_document document;
    xmlio::parse(document, entries.at("word/document.xml"), "fixture.docx", "word/document.xml");
    entries["word/document.xml"] = xmlio::serialize(document);
    return entries;
}

fixture::Entries longDocument()
{
    auto entries = fixture::document(longBody());
    std::string &main = entries["word/document.xml"];
    // 12 is the length of "<w:document " including its space, which is put back after the
    // declarations.
    main.replace(main.find("<w:document "), 12, "<w:document" + drawingNamespaces + " ");
    return canonical(entries);
}

void saveAndQuit(WordApplication &app, const std::string &out)
{
    app.setDisplayAlerts(false);
    app.ActiveDocument().SaveAs(out);
    app.Quit();
}

// Appends text at the end of the story chosen by seekView. session.editStory opens in and writes
// out.
void typeIntoStory(EngineSession &session, const std::string &in, int seekView,
                   const std::string &text, const std::string &out)
{
    session.editStory(in, seekView, out, [&](WordSelection &selection) {
        selection.EndKey(6);
        selection.TypeText(text);
    });
}

void headerThenFooter(EngineSession &session, const std::string &in, const std::string &out,
                      const std::string &scratch)
{
    // The footer step reopens what the header step saved, as a run does.
    typeIntoStory(session, in, 9, "Header", scratch);
    // The scratch file is the handoff: the footer step reads the header step's saved output, so a
    // skeleton is also opened from an engine-written file.
    typeIntoStory(session, scratch, 10, "Footer", out);
}

// Always deletes item 1, because each deletion renumbers the frames that remain. Two frames are
// expected, since the bookmark-joined pair counts as one.
void framesRemoved(EngineSession &session, const std::string &in, const std::string &out,
                   const std::string &)
{
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(in);
    QCOMPARE(document.Frames().Count(), 2);
    while (document.Frames().Count() > 0)
        document.Frames().Item(1).Delete();
    saveAndQuit(*app, out);
}

void everySection(EngineSession &session, const std::string &in, const std::string &out,
                  const std::string &)
{
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(in);
    document.ActiveWindow().View().setType(3);
    WordSections &sections = document.Sections();
    QCOMPARE(sections.Count(), 2);
    // Visits three variants of every section and types only into those that exist and are not
    // linked. A story shared by several sections is therefore edited once.
    for (int section = 1; section <= sections.Count(); ++section)
        for (int variant = 1; variant <= 3; ++variant) {
            WordHeaderFooter &header = sections.Item(section).Headers().Item(variant);
            if (!header.Exists() || header.LinkToPrevious())
                continue;
            header.Range().Select();
            document.ActiveWindow().Selection().EndKey(6);
            document.ActiveWindow().Selection().TypeText("Every page");
        }
    document.ActiveWindow().ActivePane().View().setSeekView(0);
    saveAndQuit(*app, out);
}

// Copies the header of a template holding one picture.
void copyTemplateHeader(EngineSession &session, const std::string &scratch)
{
    auto templateEntries = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    fixture::addStory(
            templateEntries, "header", "default",
            "<w:p>" + fixture::inlineImage("rIdLogo", 1) + "</w:p>",
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rIdLogo" Type=")"
                    + fixture::relBase + R"(image" Target="media/logo.png"/></Relationships>)");
    templateEntries["word/media/logo.png"] = fixture::png();
    fixture::write(templateEntries, scratch);
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(scratch);
    document.ActiveWindow().View().setType(3);
    document.ActiveWindow().ActivePane().View().setSeekView(9);
    document.ActiveWindow().Selection().WholeStory();
    document.ActiveWindow().Selection().Copy();
    // Marked saved before Quit, so the template is closed without being written back.
    document.setSaved(true);
    app->Quit();
}

void pasteHeader(EngineSession &session, const std::string &in, const std::string &out)
{
    // Pastes what copyTemplateHeader left on the same session's clipboard, after emptying the
    // story, so both calls must share one session.
    session.editStory(in, 9, out, [](WordSelection &selection) {
        selection.WholeStory();
        selection.TypeBackspace();
        selection.Paste();
    });
}

void templatePasted(EngineSession &session, const std::string &in, const std::string &out,
                    const std::string &scratch)
{
    copyTemplateHeader(session, scratch);
    pasteHeader(session, in, out);
    // The body's picture, left out of the skeleton, still counts for fresh drawing ids.
    const std::string header = fixture::read(out).at("word/header1.xml");
    // The body's picture holds id 7, so the next free drawing id is 8.
    QVERIFY2(header.find("docPr id=\"8\"") != std::string::npos, header.c_str());
}

void mainStoryEdited(EngineSession &session, const std::string &in, const std::string &out,
                     const std::string &)
{
    // Typing at both ends of the main story touches the first and the last blocks. The length
    // check shows that the story counts the long body, not only the blocks held as nodes.
    session.editStory(in, 0, out, [](WordSelection &selection) {
        selection.TypeText("Typed at the start ");
        QVERIFY(selection.StoryLength() > 100);
        selection.EndKey(6);
        selection.TypeText("Typed at the end");
    });
}

} // namespace

void TestSkeleton::runGivesTheWholeTreesDocument_data()
{
    QTest::addColumn<Run>("run");
    QTest::newRow("header, then footer after reopening") << Run(headerThenFooter);
    QTest::newRow("frames removed") << Run(framesRemoved);
    QTest::newRow("every section's header") << Run(everySection);
    QTest::newRow("template header with a picture pasted") << Run(templatePasted);
    QTest::newRow("main story typed into") << Run(mainStoryEdited);
}

void TestSkeleton::runGivesTheWholeTreesDocument()
{
    QFETCH(Run, run);
    fixture::write(longDocument(), path("in.docx"));
    std::map<std::string, fixture::Entries> results;
    // Each pass gets its own session, output and scratch path, so nothing the first pass writes is
    // read by the second.
    for (const bool skeletons : {false, true}) {
        WordPackage::setSkeletonsAllowed(skeletons);
        EngineSession session;
        const std::string out = path(skeletons ? "skeleton.docx" : "whole.docx");
        run(session, path("in.docx"), out, path(skeletons ? "scratch-s.docx" : "scratch-w.docx"));
        // A failed check inside run returns only from run, so the test stops here rather than read
        // an output that may not exist.
        if (QTest::currentTestFailed())
            return;
        results[out] = fixture::read(out);
    }
    const fixture::Entries &whole = results.at(path("whole.docx"));
    const fixture::Entries &skeleton = results.at(path("skeleton.docx"));
    // Comparing document.xml alone first gives a readable difference for the part that a skeleton
    // writes; the full comparison then covers every other entry.
    QCOMPARE(whole.at("word/document.xml"), skeleton.at("word/document.xml"));
    QVERIFY(whole == skeleton);
}

void TestSkeleton::blocksLeftAloneKeepTheirBytes()
{
    // Written unlike the engine writes: single quotes, end tags of empty elements, line
    // breaks between blocks. Only what the run changes is written anew.
    std::string body = paragraph("First") + "\r\n";
    for (int i = 0; i < 5; ++i)
        body += "<w:p w:rsidR='00B2'><w:pPr></w:pPr><w:r><w:t>Kept " + std::to_string(i)
                + "</w:t></w:r></w:p>\r\n";
    body += "<w:sectPr><w:pgSz w:w='11906'/></w:sectPr>";
    // kept starts after the first paragraph and its CRLF (size plus 2) and ends before the CRLF
    // preceding sectPr. Its length works out to find minus size minus 4. It holds the five Kept
    // paragraphs and the line breaks between them, exactly as written.
    const std::string kept = body.substr(paragraph("First").size() + 2,
                                         body.find("<w:sectPr>") - paragraph("First").size() - 4);
    fixture::write(fixture::document(body), path("written.docx"));

    EngineSession session;
    typeIntoStory(session, path("written.docx"), 9, "Header", path("out.docx"));
    const std::string main = fixture::read(path("out.docx")).at("word/document.xml");
    // The skeleton's output must contain that text unchanged, single quotes and empty pPr end tags
    // included; only the section properties that gain a header reference are rewritten.
    QVERIFY2(main.find(kept) != std::string::npos, main.c_str());
    // The header step did reach the main part, so the check above is not passing merely because
    // nothing was written.
    QVERIFY(main.find("headerReference") != std::string::npos);

    // The same document as the whole tree gives it.
    WordPackage::setSkeletonsAllowed(false);
    // Reuses the same session with skeletons off; cleanup restores the switch afterwards.
    typeIntoStory(session, path("written.docx"), 9, "Header", path("whole.docx"));
    pugi::xml_document fromSkeleton, fromWhole;
    xmlio::parse(fromSkeleton, main, "out.docx", "word/document.xml");
    xmlio::parse(fromWhole, fixture::read(path("whole.docx")).at("word/document.xml"), "whole.docx",
                 "word/document.xml");
    // Both outputs are parsed and serialized again, so they are compared as trees, since the
    // skeleton keeps foreign bytes that the whole tree rewrites.
    QCOMPARE(xmlio::serialize(fromSkeleton), xmlio::serialize(fromWhole));
}

void TestSkeleton::textLikeAPlaceholderStaysText()
{
    // Markup-like text where only the parser does not look for markup.
    const std::string placeholder = R"(<_hidden n="0"/>)";
    auto entries = longDocument();
    std::string &main = entries["word/document.xml"];
    const std::string cdata = "<w:r><w:t><![CDATA[" + placeholder + "]]></w:t></w:r>";
    main.insert(main.find("<w:r>"), "<!--" + placeholder + "-->");           // the first block
    main.insert(main.find("</w:pPr></w:p>") + 8, cdata);                     // the section break's
    main.insert(main.find("Cell</w:t>"), "<![CDATA[" + placeholder + "]]>"); // left out
    fixture::write(canonical(entries), path("marked.docx"));

    std::map<bool, std::string> results;
    for (const bool skeletons : {false, true}) {
        WordPackage::setSkeletonsAllowed(skeletons);
        EngineSession session;
        headerThenFooter(session, path("marked.docx"), path("marked-out.docx"),
                         path("marked-scratch.docx"));
        results[skeletons] = fixture::read(path("marked-out.docx")).at("word/document.xml");
    }
    // The comment wrapped around the placeholder must still be there, which shows it stayed text
    // and was not taken for one of the skeleton's own markers.
    QVERIFY(results[true].find("<!--" + placeholder + "-->") != std::string::npos);
    // The CDATA in the section break's paragraph and in the left-out cell must come out the same
    // either way.
    QCOMPARE(results[true], results[false]);
}

void TestSkeleton::elementNamedLikeAPlaceholderIsAnElement()
{
    // Such a body is parsed whole, and the element between two frames is no placeholder:
    // the frames join across it, as they do across any element but a paragraph.
    fixture::write(fixture::document(paragraph("First") + framed("One") + R"(<_hidden n="0"/>)"
                                     + framed("Two")),
                   path("named.docx"));
    EngineSession session;
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(path("named.docx"));
    // One frame: the two framed paragraphs join across the _hidden element, which is treated as an
    // ordinary element.
    QCOMPARE(document.Frames().Count(), 1);
    app->Quit();
}

void TestSkeleton::drawingIdsLeftOutAreCountedHoweverWritten()
{
    // Left out of the skeleton, the body's drawing is found in the text, as spaced and
    // quoted as XML allows.
    std::string picture = "<w:p>" + fixture::inlineImage("rIdBodyPicture", 9) + "</w:p>";
    const std::string plain = R"(docPr id="9" name="Logo")";
    // Rewrites the attribute order and quoting: name first, a newline before id, spaces around the
    // equals sign and single quotes.
    picture.replace(picture.find(plain), plain.size(), "docPr name=\"Logo\"\n id = '9'");
    auto entries
            = fixture::document(paragraph("First") + paragraph("Second") + picture + "<w:sectPr/>");
    std::string &main = entries["word/document.xml"];
    main.replace(main.find("<w:document "), 12, "<w:document" + drawingNamespaces + " ");
    fixture::write(entries, path("spaced.docx"));

    EngineSession session;
    copyTemplateHeader(session, path("spaced-template.docx"));
    pasteHeader(session, path("spaced.docx"), path("spaced-out.docx"));
    const std::string header = fixture::read(path("spaced-out.docx")).at("word/header1.xml");
    // Id 9 must still be found in that spelling, so the pasted picture gets 10.
    QVERIFY2(header.find("docPr id=\"10\"") != std::string::npos, header.c_str());
}

void TestSkeleton::bodyIsLeftOutUntilSomethingNeedsIt()
{
    fixture::write(longDocument(), path("long.docx"));
    WordPackage package(path("long.docx"));
    const std::string mainPart = package.mainPart();
    // The skeleton's document element's first child is the body; only the blocks it holds as nodes
    // are counted.
    pugi::xml_node body = package.skeletonXml(mainPart).document_element().first_child();
    const size_t skeletonBlocks = size_t(std::distance(body.begin(), body.end()));
    // Non-empty unparsed text shows that blocks were left out.
    QVERIFY(!package.unparsedText(mainPart).empty());

    pugi::xml_node first = body.first_child();
    // Asking for xml expands the whole body, after which no unparsed text remains and all 41
    // blocks are nodes.
    const size_t wholeBlocks
            = size_t(std::distance(package.xml(mainPart).document_element().first_child().begin(),
                                   package.xml(mainPart).document_element().first_child().end()));
    QVERIFY(package.unparsedText(mainPart).empty());
    QCOMPARE(wholeBlocks, size_t(41));
    // Fewer than 15 of the 41 blocks are parsed before something needs the whole tree.
    QVERIFY(skeletonBlocks < 15);
    // Expanded in place: what was taken from the skeleton is still the same node.
    QCOMPARE(package.xml(mainPart).document_element().first_child().first_child(), first);
}

void TestSkeleton::damageAnywhereInTheBodyIsRefusedAtOpen_data()
{
    QTest::addColumn<std::string>("damage");
    QTest::addColumn<std::string>("replacement");
    QTest::newRow("mismatched end tag")
            << std::string("</w:t></w:r></w:p>") << std::string("</w:t></w:p></w:r>");
    QTest::newRow("attribute given twice") << std::string("<w:p w:rsidR=\"00A1\">")
                                           << std::string("<w:p w:rsidR=\"00A1\" w:rsidR=\"1\">");
    // Each damage is a local text substitution, so the file still opens as a package and only the
    // main part is broken.
    QTest::newRow("unterminated comment") << std::string("</w:p>") << std::string("</w:p><!--");
}

void TestSkeleton::damageAnywhereInTheBodyIsRefusedAtOpen()
{
    QFETCH(std::string, damage);
    QFETCH(std::string, replacement);
    auto entries = longDocument();
    std::string &main = entries["word/document.xml"];
    // Deep in the body, where a skeleton would leave the block out.
    const size_t at = main.find(damage, main.find("Paragraph 12"));
    main.replace(at, damage.size(), replacement);
    fixture::write(entries, path("damaged.docx"));

    std::map<bool, std::string> messages;
    for (const bool skeletons : {false, true}) {
        WordPackage::setSkeletonsAllowed(skeletons);
        try {
            WordPackage package(path("damaged.docx"));
            // QFAIL returns from the test, so reaching it means the package opened despite the
            // damage.
            QFAIL("A damaged body opened.");
        } catch (const AutomationError &error) {
            messages[skeletons] = error.what();
        }
    }
    // The skeleton must reject the body at open with the same message as the whole tree, even
    // though the damaged block would stay as text.
    QVERIFY2(messages[true].find("not well-formed") != std::string::npos, messages[true].c_str());
    QCOMPARE(messages[true], messages[false]);
}

QTEST_GUILESS_MAIN(TestSkeleton)
#include "tst_skeleton.moc"
