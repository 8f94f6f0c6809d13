/*
 * Tests how the engine maps a document's sections to their header and footer variants. It checks
 * which variant exists and which links to the previous section, which story part an edit through a
 * variant lands in, where a missing footer story is created, and which indexes are refused. The
 * anonymous helpers build a three-section package as raw XML entries. Each test writes that
 * package to the temporary directory and opens it through an EngineSession's application. It then
 * either reads properties directly or runs an edit through edited, which saves a copy and returns
 * its entries.
 */
#include "enginetestutil.h"

#include <QTest>

#include <functional>

namespace {

// A story part with one paragraph of text and its relationship; returns the reference
// element for a section's properties.
std::string addPart(fixture::Entries &entries, const std::string &kind, const std::string &type,
                    const std::string &part, const std::string &text)
{
    // The root element is hdr when kind is "header" and ftr for any other kind, and it holds one
    // paragraph with one run of text.
    entries["word/" + part] = std::string(R"(<?xml version="1.0" encoding="UTF-8"?>)")
            + "<w:" + (kind == "header" ? "hdr" : "ftr") + " xmlns:w=\"" + fixture::wNs
            + "\"><w:p><w:r><w:t>" + text
            + "</w:t></w:r></w:p></w:" + (kind == "header" ? "hdr" : "ftr") + ">";
    // The content type is registered by override and its name is built from kind, so headers and
    // footers get different types.
    fixture::addOverride(entries, "/word/" + part,
                         "application/vnd.openxmlformats-officedocument.wordprocessingml." + kind
                                 + "+xml");
    // addDocumentRel returns the new relationship's id, which the reference element points at. The
    // element's name is kind plus "Reference", so "header" gives headerReference.
    const std::string id = fixture::addDocumentRel(entries, fixture::relBase + kind, part);
    return "<w:" + kind + "Reference w:type=\"" + type + "\" r:id=\"" + id + "\"/>";
}

// Three sections: the first with a distinct first page and its own default, first-page
// and even-page headers; the second with its own default header only; the third with
// nothing of its own. Odd and even pages differ throughout.
fixture::Entries threeSections()
{
    // With even-and-odd headers switched on, even-page variants apply throughout. The data rows
    // rely on this: section 2's and section 3's even variants exist only by inheriting section
    // 1's.
    fixture::Entries entries = fixture::document("", "<w:evenAndOddHeaders/>");
    // Each call adds a part and a relationship to entries and returns the reference element, so
    // the concatenation holds section 1's three references.
    const std::string one = addPart(entries, "header", "default", "header1.xml", "One")
            + addPart(entries, "header", "first", "header2.xml", "One first")
            + addPart(entries, "header", "even", "header3.xml", "One even");
    const std::string two = addPart(entries, "header", "default", "header4.xml", "Two");
    std::string &document = entries["word/document.xml"];
    // Inserts right after the opening body tag, 8 being the length of "<w:body>". It adds two
    // paragraphs that carry section breaks, then an empty paragraph and the body-level sectPr that
    // closes the third section. titlePg turns on section 1's first-page variant; section 2 has
    // none, so its first-page variant is reported as not shown.
    document.replace(document.find("<w:body>") + 8, 0,
                     "<w:p><w:pPr><w:sectPr>" + one + "<w:titlePg/></w:sectPr></w:pPr></w:p>"
                             + "<w:p><w:pPr><w:sectPr>" + two + "</w:sectPr></w:pPr></w:p>"
                             + "<w:p/><w:sectPr/>");
    return entries;
}

// Joins the text of every paragraph in the named part of entries.
std::string textOf(const fixture::Entries &entries, const std::string &part)
{
    return joined(paragraphTexts(entries.at(part)));
}

} // namespace

// A document's sections and the header and footer variants each of them shows.
class TestSections : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // The temporary directory belongs to the test object and lives across all slots and rows, so
    // in.docx and out.docx are overwritten on each row.
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }

    // Opens in, runs edit on the document, saves to out and returns what was written.
    fixture::Entries edited(const std::string &in, const std::function<void(WordDocument &)> &edit)
    {
        // Each call uses its own session. The application is quit after SaveAs and before the
        // output is checked and read.
        EngineSession session;
        auto app = session.automation->createApplication();
        WordDocument &document = app->Documents().Open(in);
        edit(document);
        document.SaveAs(path("out.docx"));
        app->Quit();
        // A part without a content type is only warned about, so the row still goes on to check
        // the text it expects.
        const std::string problems = EngineSession::untypedParts(path("out.docx"));
        if (!problems.empty())
            qWarning("%s", problems.c_str());
        return fixture::read(path("out.docx"));
    }

private slots:
    void variantsReportWhatPagesShow_data();
    void variantsReportWhatPagesShow();
    void selectingAVariantEditsTheStoryItsPagesShow_data();
    void selectingAVariantEditsTheStoryItsPagesShow();
    void missingStoriesAreCreatedInTheFirstSection_data();
    void missingStoriesAreCreatedInTheFirstSection();
    void badIndexesThrow();
};

void TestSections::variantsReportWhatPagesShow_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("variant");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("linked");
    // Section 1 owns all three variants. Section 2 owns only its default. Its first page is not
    // shown because it lacks titlePg, and its even variant is linked to section 1's. Section 3
    // owns nothing, so its default is linked.
    QTest::newRow("1 default") << 1 << 1 << true << false;
    QTest::newRow("1 first page") << 1 << 2 << true << false;
    QTest::newRow("1 even") << 1 << 3 << true << false;
    QTest::newRow("2 default, own") << 2 << 1 << true << false;
    QTest::newRow("2 first page, not shown") << 2 << 2 << false << true;
    QTest::newRow("2 even, linked") << 2 << 3 << true << true;
    QTest::newRow("3 default, linked") << 3 << 1 << true << true;
}

void TestSections::variantsReportWhatPagesShow()
{
    QFETCH(int, section);
    QFETCH(int, variant);
    QFETCH(bool, exists);
    QFETCH(bool, linked);
    // A fresh input file is written for every row, so no row sees another row's saved state.
    fixture::write(threeSections(), path("in.docx"));
    EngineSession session;
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(path("in.docx"));
    QCOMPARE(document.Sections().Count(), 3);
    // Item is 1-based for both the section and the variant; badIndexesThrow shows that 0 and
    // values past the count throw.
    WordHeaderFooter &header = document.Sections().Item(section).Headers().Item(variant);
    QCOMPARE(header.Exists(), exists);
    QCOMPARE(header.LinkToPrevious(), linked);
    // Reading changes nothing.
    QVERIFY(document.Saved());
    app->Quit();
}

void TestSections::selectingAVariantEditsTheStoryItsPagesShow_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<int>("variant");
    QTest::addColumn<QString>("part");
    QTest::addColumn<QString>("expected");
    // Appending "!" must land in the part that the variant's pages actually show. Section 3's
    // default resolves to section 2's header4.xml. Its even variant passes over section 2, which
    // has none, and resolves to section 1's header3.xml.
    QTest::newRow("own first page") << 1 << 2 << "word/header2.xml"
                                    << "One first!";
    QTest::newRow("own even") << 1 << 3 << "word/header3.xml"
                              << "One even!";
    QTest::newRow("own default of section 2") << 2 << 1 << "word/header4.xml"
                                              << "Two!";
    QTest::newRow("linked: the one before's") << 3 << 1 << "word/header4.xml"
                                              << "Two!";
    QTest::newRow("linked even: the first section's") << 3 << 3 << "word/header3.xml"
                                                      << "One even!";
}

void TestSections::selectingAVariantEditsTheStoryItsPagesShow()
{
    QFETCH(int, section);
    QFETCH(int, variant);
    QFETCH(QString, part);
    QFETCH(QString, expected);
    fixture::write(threeSections(), path("in.docx"));
    const auto out = edited(path("in.docx"), [&](WordDocument &document) {
        // Selecting the variant's range moves the active selection into that story. EndKey with
        // wdStory then puts the caret after its last character.
        document.Sections().Item(section).Headers().Item(variant).Range().Select();
        document.ActiveWindow().Selection().EndKey(WordConstants::wdStory);
        document.ActiveWindow().Selection().TypeText("!");
    });
    QCOMPARE(QString::fromStdString(textOf(out, part.toStdString())), expected);
    // Only the edited story part may differ between input and output, so any write to document.xml
    // or to another header fails here.
    QCOMPARE(changedEntries(path("in.docx"), path("out.docx")), QStringList{part});
}

void TestSections::missingStoriesAreCreatedInTheFirstSection_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<int>("sections");
    QTest::addColumn<QString>("reference");
    // Two sections, no footer anywhere: the second one's is the first one's, created there;
    // the last section stays without properties of its own, so it keeps inheriting.
    QTest::newRow("linked to the first section")
            << "<w:p><w:pPr><w:sectPr/></w:pPr></w:p><w:p/>" << 2
            << "<w:pPr><w:sectPr><w:footerReference w:type=\"default\"";
    // One section without any properties: they are added at the body's end.
    QTest::newRow("no section properties at all")
            << "<w:p/>" << 1 << "<w:p/><w:sectPr><w:footerReference w:type=\"default\"";
}

void TestSections::missingStoriesAreCreatedInTheFirstSection()
{
    QFETCH(QString, body);
    QFETCH(int, sections);
    QFETCH(QString, reference);
    // The body has no header or footer parts at all, so asking for a footer makes the engine
    // create one.
    fixture::write(fixture::document(body.toStdString()), path("in.docx"));
    const auto out = edited(path("in.docx"), [&](WordDocument &document) {
        QCOMPARE(document.Sections().Count(), sections);
        // Item(sections) is the last section's default footer. In the two-section row it has a
        // section before it, so it is linked; in the one-section row it has none, so it is not.
        WordHeaderFooter &footer = document.Sections().Item(sections).Footers().Item(1);
        QCOMPARE(footer.LinkToPrevious(), sections > 1);
        footer.Range().Select();
        document.ActiveWindow().Selection().TypeText("Shared");
    });
    // storyPartOf locates the part through the default footer reference, so the check does not
    // depend on the name the engine gives the new part.
    QCOMPARE(textOf(out, storyPartOf(out, "footer", "default")), std::string("Shared"));
    const std::string document = out.at("word/document.xml");
    // The raw-text match pins where the single reference sits. In the two-section row it sits
    // inside the first paragraph's sectPr. In the one-section row it sits in a sectPr appended
    // after the last paragraph.
    QVERIFY2(document.find(reference.toStdString()) != std::string::npos, document.c_str());
    // A second search starting just past the first hit must fail: exactly one footerReference is
    // written, not one per section.
    QCOMPARE(document.find("footerReference", document.find("footerReference") + 1),
             std::string::npos);
}

void TestSections::badIndexesThrow()
{
    fixture::write(threeSections(), path("in.docx"));
    EngineSession session;
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(path("in.docx"));
    // The fixture has sections 1 to 3 and footer variants 1 to 3, so section 0, section 4 and
    // footer 4 all lie outside.
    QVERIFY_THROWS_EXCEPTION(AutomationError, document.Sections().Item(0));
    QVERIFY_THROWS_EXCEPTION(AutomationError, document.Sections().Item(4));
    QVERIFY_THROWS_EXCEPTION(AutomationError, document.Sections().Item(1).Footers().Item(4));
    app->Quit();
}

QTEST_GUILESS_MAIN(TestSections)
#include "tst_sections.moc"
