/*
 * Drives the engine's editing calls on a header story and checks the header XML it saves, with one
 * Qt test slot per behaviour. Each slot hands an edit callback to editHeader, which writes a
 * package with one header into a temporary directory, runs the callback through an EngineSession
 * and returns the saved header1.xml as a string. The assertions either search that string for
 * exact XML fragments or compare paragraphTexts joined with '|', so the expected strings fix both
 * element order and attribute spelling. Each data-driven slot pairs a _data method that builds
 * rows with a slot that QFETCHes them.
 */
#include "enginetestutil.h"

#include <QDate>
#include <QTest>

#include <functional>

// Typing and formatting in a header, checked in the XML a word processor writes.
class TestEditing : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Resolves a file name inside m_dir, so every slot's in.docx and out.docx share the one
    // temporary directory.
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }
    std::string editHeader(const std::string &headerInner,
                           const std::function<void(WordSelection &)> &edit);

private slots:
    void appendContinuesTheLastParagraph();
    void clearEmptiesTheStoryButKeepsItsLastParagraphProperties();
    void propertiesLandAsWordWritesThem_data();
    void propertiesLandAsWordWritesThem();
    void typedTextInheritsThePrecedingRunAndPendingFontOverrides();
    void clearFormattingDropsInheritedFormatting();
    void linesBecomeParagraphsAndTabsStayTabs();
    void textThatXmlCannotCarryIsDropped();
    void sizeThatIsNotANumberIsATypeMismatch();
    void backspaceAtAnInsertionPoint_data();
    void backspaceAtAnInsertionPoint();
    void formattingAWholeStoryReachesEveryRun();
    void clearingTheFormattingOfAWholeStory();
    void fieldsAreComplexFieldsWithACachedResult_data();
    void fieldsAreComplexFieldsWithACachedResult();
    void fieldsTakeTheFormatOfTheTypedText();
    void unsupportedFieldTypeThrowsAndBracesTypeLiterally();
    void storyLengthCountsAsAWordProcessorDoes_data();
    void storyLengthCountsAsAWordProcessorDoes();
};

// Builds a body with one empty paragraph and a bare section, adds headerInner as the default
// header, then opens story 9, runs the callback and saves. The .at() lookup throws
// std::out_of_range if the saved package has no word/header1.xml, which ends the calling slot with
// an exception.
std::string TestEditing::editHeader(const std::string &headerInner,
                                    const std::function<void(WordSelection &)> &edit)
{
    auto entries = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    fixture::addStory(entries, "header", "default", headerInner);
    fixture::write(entries, path("in.docx"));
    EngineSession session;
    session.editStory(path("in.docx"), 9, path("out.docx"), edit);
    return fixture::read(path("out.docx")).at("word/header1.xml");
}

void TestEditing::appendContinuesTheLastParagraph()
{
    // The appended text joins the second paragraph instead of starting a third, hence 'PageMemo'
    // after the single '|' separator.
    const std::string xml = editHeader(
            "<w:p><w:r><w:t>Intro</w:t></w:r></w:p><w:p><w:r><w:t>Page</w:t></w:r></w:p>",
            appendText("Memo"));
    QCOMPARE(joined(paragraphTexts(xml)), std::string("Intro|PageMemo"));
}

void TestEditing::clearEmptiesTheStoryButKeepsItsLastParagraphProperties()
{
    // The story mixes a paragraph, a table and a styled last paragraph. Selecting all of it and
    // pressing backspace must delete the table too but keep the last paragraph's pPr, so the
    // emptied story still has one paragraph to type into.
    const std::string xml = editHeader(
            "<w:p><w:r><w:t>A</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr></w:tbl>"
            "<w:p><w:pPr><w:pStyle w:val=\"Header\"/></w:pPr><w:r><w:t>B</w:t></w:r></w:p>",
            [](WordSelection &s) {
                s.WholeStory();
                s.TypeBackspace();
            });
    QCOMPARE(joined(paragraphTexts(xml)), std::string(""));
    // The root <w:hdr element must survive and no <w:tbl> may remain; the XML is printed on
    // failure.
    QVERIFY2(xml.find("<w:hdr") != std::string::npos && xml.find("<w:tbl>") == std::string::npos,
             xml.c_str());
    // The only paragraph left is the former last one, stripped of its run but still carrying the
    // Header style, directly before the closing root tag.
    QVERIFY(xml.find("<w:p><w:pPr><w:pStyle w:val=\"Header\"/></w:pPr></w:p></w:hdr>")
            != std::string::npos);
}

// Each row pairs a setter, applied to an emptied header, with an XML fragment that must appear
// verbatim in the saved part.
void TestEditing::propertiesLandAsWordWritesThem_data()
{
    using Setter = std::function<void(WordSelection &)>;
    QTest::addColumn<Setter>("set");
    QTest::addColumn<QString>("expected");
    // A font name is written to all four rFonts attributes, so text in any script uses it.
    QTest::newRow("font name in every script slot")
            << Setter([](WordSelection &s) { s.Font().setName("Arial"); })
            << R"(<w:rFonts w:ascii="Arial" w:hAnsi="Arial" w:eastAsia="Arial" w:cs="Arial"/>)";
    // Sizes are stored in half-points: "12" becomes 24, written to both sz and szCs.
    QTest::newRow("size in half-points") << Setter([](WordSelection &s) { s.Font().setSize("12"); })
                                         << R"(<w:sz w:val="24"/><w:szCs w:val="24"/>)";
    // Surrounding spaces are ignored, and 10.5 points gives 21 half-points; only sz is matched
    // here, so this row does not check szCs.
    QTest::newRow("fractional size") << Setter([](WordSelection &s) { s.Font().setSize(" 10.5 "); })
                                     << R"(<w:sz w:val="21"/>)";
    // Colour integers keep red in the low byte. 255 is 0x0000FF and prints as FF0000, while
    // 16711680 is 0xFF0000 and prints as 0000FF, so the bytes are reversed into RRGGBB hex.
    QTest::newRow("pure red 255") << Setter([](WordSelection &s) { s.Font().setColor(255); })
                                  << R"(<w:color w:val="FF0000"/>)";
    QTest::newRow("pure blue 16711680")
            << Setter([](WordSelection &s) { s.Font().setColor(16711680); })
            << R"(<w:color w:val="0000FF"/>)";
    // Zero must still produce an explicit colour element.
    QTest::newRow("black 0") << Setter([](WordSelection &s) { s.Font().setColor(0); })
                             << R"(<w:color w:val="000000"/>)";
    QTest::newRow("bold") << Setter([](WordSelection &s) { s.Font().setBold(true); })
                          << "<w:b/><w:bCs/>";
    QTest::newRow("italic") << Setter([](WordSelection &s) { s.Font().setItalic(true); })
                            << "<w:i/><w:iCs/>";
    QTest::newRow("underline") << Setter([](WordSelection &s) { s.Font().setUnderline(true); })
                               << R"(<w:u w:val="single"/>)";
    // Alignments 1, 2 and 3 map to center, right and both, each written as a jc element in the
    // paragraph properties.
    QTest::newRow("centre") << Setter([](WordSelection &s) { s.ParagraphFormat().setAlignment(1); })
                            << R"(<w:jc w:val="center"/>)";
    QTest::newRow("right") << Setter([](WordSelection &s) { s.ParagraphFormat().setAlignment(2); })
                           << R"(<w:jc w:val="right"/>)";
    QTest::newRow("justify") << Setter([](WordSelection &s) {
        s.ParagraphFormat().setAlignment(3);
    }) << R"(<w:jc w:val="both"/>)";
    // The setters run out of schema order, yet the expected rPr lists rFonts, b, bCs, color, sz,
    // szCs, u. So the writer orders children by schema, not by call order. Matching through the
    // <w:t> also checks that the properties sit on the run that holds the typed x.
    QTest::newRow("all in schema order") << Setter([](WordSelection &s) {
        s.Font().setUnderline(true);
        s.Font().setSize("9");
        s.Font().setColor(255);
        s.Font().setBold(true);
        s.Font().setName("Courier New");
    }) << R"(<w:rPr><w:rFonts w:ascii="Courier New" w:hAnsi="Courier New" w:eastAsia="Courier New" w:cs="Courier New"/><w:b/><w:bCs/><w:color w:val="FF0000"/><w:sz w:val="18"/><w:szCs w:val="18"/><w:u w:val="single"/></w:rPr><w:t xml:space="preserve">x</w:t>)";
}

void TestEditing::propertiesLandAsWordWritesThem()
{
    QFETCH(std::function<void(WordSelection &)>, set);
    QFETCH(QString, expected);
    // The header starts as one empty paragraph styled Header. Clearing the story keeps that pPr,
    // so the setter and the typed x land in a paragraph that already has pStyle.
    const std::string xml = editHeader("<w:p><w:pPr><w:pStyle w:val=\"Header\"/></w:pPr></w:p>",
                                       [&](WordSelection &s) {
                                           s.WholeStory();
                                           s.TypeBackspace();
                                           set(s);
                                           s.TypeText("x");
                                       });
    QVERIFY2(xml.find(expected.toStdString()) != std::string::npos, xml.c_str());
    // For alignment rows, jc must come after pStyle inside pPr; rows without jc pass through the
    // npos branch.
    QVERIFY2(xml.find("<w:pStyle w:val=\"Header\"/>") < xml.find("<w:jc")
                     || xml.find("<w:jc") == std::string::npos,
             "jc follows pStyle in pPr");
}

void TestEditing::typedTextInheritsThePrecedingRunAndPendingFontOverrides()
{
    const std::string xml = editHeader(
            R"(<w:p><w:r><w:rPr><w:i/><w:color w:val="00FF00"/></w:rPr><w:t>Page</w:t></w:r></w:p>)",
            [](WordSelection &s) {
                s.EndKey(6);
                s.Font().setColor(255);
                s.TypeText("Memo");
            });
    // The typed run copies the preceding run's rPr as it stands (only <w:i/>, no iCs added) and
    // replaces just its colour with the pending red, written as FF0000 from 255.
    QVERIFY2(
            xml.find(
                    R"(<w:r><w:rPr><w:i/><w:color w:val="FF0000"/></w:rPr><w:t xml:space="preserve">Memo</w:t></w:r>)")
                    != std::string::npos,
            xml.c_str());
    // The original run keeps its green colour and its w:t without xml:space, so the override
    // touched only the new run.
    QVERIFY(xml.find(R"(<w:color w:val="00FF00"/></w:rPr><w:t>Page</w:t>)") != std::string::npos);
}

void TestEditing::clearFormattingDropsInheritedFormatting()
{
    // Both the paragraph (style, right alignment, bold paragraph mark) and the run carry
    // formatting that ClearFormatting must discard.
    const std::string xml = editHeader(
            R"(<w:p><w:pPr><w:pStyle w:val="Header"/><w:jc w:val="right"/><w:rPr><w:b/></w:rPr></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>Old</w:t></w:r></w:p>)",
            [](WordSelection &s) {
                s.WholeStory();
                s.TypeBackspace();
                s.ClearFormatting();
                s.Font().setItalic(true);
                s.TypeText("New");
            });
    // Only the italic set after ClearFormatting may remain. The paragraph may be written with no
    // pPr or with an empty one, so either form is accepted.
    QVERIFY2(
            xml.find(
                    R"(<w:p><w:r><w:rPr><w:i/><w:iCs/></w:rPr><w:t xml:space="preserve">New</w:t></w:r></w:p>)")
                            != std::string::npos
                    || xml.find(
                               R"(<w:p><w:pPr/><w:r><w:rPr><w:i/><w:iCs/></w:rPr><w:t xml:space="preserve">New</w:t></w:r></w:p>)")
                            != std::string::npos,
            xml.c_str());
}

void TestEditing::linesBecomeParagraphsAndTabsStayTabs()
{
    // The starting paragraph is centred, so the test can see whether the paragraphs split off from
    // it copy its pPr.
    const std::string xml = editHeader(
            R"(<w:p><w:pPr><w:jc w:val="center"/></w:pPr><w:r><w:t>Top</w:t></w:r></w:p>)",
            appendText("\r\nA\tB\rC\nD\r\n"));
    // \r\n, a lone \r and a lone \n each end a paragraph. The four breaks give Top, A\tB, C, D and
    // an empty last paragraph, while the tab stays inside its paragraph's text.
    QCOMPARE(QString::fromStdString(joined(paragraphTexts(xml))), QString("Top|A\tB|C|D|"));
    // Every new paragraph keeps the paragraph properties of the one it was split from.
    size_t centred = 0;
    for (size_t at = xml.find("<w:jc w:val=\"center\"/>"); at != std::string::npos;
         at = xml.find("<w:jc w:val=\"center\"/>", at + 1))
        ++centred;
    // Five paragraphs in all, the original plus four from the breaks, so five centred jc elements.
    QCOMPARE(centred, size_t(5));
}

void TestEditing::textThatXmlCannotCarryIsDropped()
{
    // The typed bytes mix a control character (0x01), a byte that is not valid UTF-8 (0xFF), valid
    // two- and three-byte UTF-8 characters and a vertical tab (0x0B).
    const std::string xml = editHeader("<w:p/>", [](WordSelection &s) {
        // The literal is split after each \x escape because a hex escape consumes every following
        // hex digit: "\x01b" would be one character, and "\x0bd" would be 0xBD.
        s.TypeText(std::string("a\x01") + "b\xff" + "c \xc3\xa9 \xe2\x82\xac" + "\x0b" + "d");
    });
    pugi::xml_document doc;
    // pugixml must parse the saved part, so no dropped byte may leave an invalid character in the
    // XML.
    QVERIFY2(doc.load_string(xml.c_str()), "the part stays well-formed");
    // 0x01 and 0xFF are gone from the text and the accented characters survive. The literal is
    // split again so the d is not read as part of \xac.
    QCOMPARE(joined(paragraphTexts(xml)),
             std::string("abc \xc3\xa9 \xe2\x82\xac"
                         "d"));
    // The header started with no <w:br/>, so the typed text produced one, even though its
    // paragraph text keeps none of the control bytes.
    QVERIFY(xml.find("<w:br/>") != std::string::npos);
}

void TestEditing::sizeThatIsNotANumberIsATypeMismatch()
{
    // Runs one edit that sets the given size and returns the number of the AutomationError it
    // threw, or 0 when setSize accepted the value. number is captured by reference so the catch
    // inside the callback can report it.
    const auto failureOf = [&](const char *size) {
        long number = 0;
        editHeader("<w:p/>", [&](WordSelection &s) {
            try {
                s.Font().setSize(size);
            } catch (const AutomationError &error) {
                number = error.number();
            }
        });
        return number;
    };
    // Empty text and a number followed by a unit fail just as letters do, with error number 13.
    QCOMPARE(failureOf("abc"), 13L);
    QCOMPARE(failureOf(""), 13L);
    QCOMPARE(failureOf("12pt"), 13L);
    // A well-formed number beyond the accepted range gives a different error.
    QCOMPARE(failureOf("5000"), AutomationErrors::ValueOutOfRange);
    // 8 is accepted, so nothing is thrown and the lambda returns its initial 0.
    QCOMPARE(failureOf("8"), 0L);
}

void TestEditing::backspaceAtAnInsertionPoint_data()
{
    // Each row holds the header XML, the number of backspaces to press at the end of the story,
    // and the paragraph text expected before the '|' marker typed afterwards.
    QTest::addColumn<QString>("header");
    QTest::addColumn<int>("presses");
    QTest::addColumn<QString>("expected");
    QTest::newRow("last character") << "<w:p><w:r><w:t>Page</w:t></w:r></w:p>" << 1 << "Pag";
    // Removed by one press, as one character rather than one byte.
    QTest::newRow("multi-byte character")
            << "<w:p><w:r><w:t>Caf\u00e9</w:t></w:r></w:p>" << 1 << "Caf";
    // Two presses delete B, then cross the run boundary and delete A, leaving an empty paragraph.
    QTest::newRow("across runs") << "<w:p><w:r><w:t>A</w:t></w:r><w:r><w:t>B</w:t></w:r></w:p>" << 2
                                 << "";
    // A <w:tab/> counts as one character, so one press removes it and leaves A.
    QTest::newRow("a tab") << "<w:p><w:r><w:t>A</w:t><w:tab/></w:r></w:p>" << 1 << "A";
    // The insertion point starts in the empty second paragraph. Backspace merges it into One, so
    // the marker lands in the same paragraph and gives 'One|' instead of 'One||'.
    QTest::newRow("paragraph start joins the paragraph before")
            << "<w:p><w:r><w:t>One</w:t></w:r></w:p><w:p/>" << 1 << "One";
    // Three presses with nothing to delete must neither throw nor remove the only paragraph.
    QTest::newRow("empty story") << "<w:p/>" << 3 << "";
}

void TestEditing::backspaceAtAnInsertionPoint()
{
    QFETCH(QString, header);
    QFETCH(int, presses);
    QFETCH(QString, expected);
    const std::string xml = editHeader(header.toStdString(), [&](WordSelection &s) {
        s.EndKey(6);
        for (int i = 0; i < presses; ++i)
            s.TypeBackspace();
        // The marker shows where the insertion point ended, which is why the comparison appends it
        // to the expected text.
        s.TypeText("|");
    });
    QCOMPARE(QString::fromStdString(joined(paragraphTexts(xml))), expected + "|");
}

void TestEditing::formattingAWholeStoryReachesEveryRun()
{
    // The second paragraph has left alignment and an italic run; the whole-story edits must reach
    // both paragraphs.
    const std::string xml = editHeader(
            R"(<w:p><w:r><w:t>One</w:t></w:r></w:p><w:p><w:pPr><w:jc w:val="left"/></w:pPr><w:r><w:rPr><w:i/></w:rPr><w:t>Two</w:t></w:r></w:p>)",
            [](WordSelection &s) {
                s.WholeStory();
                s.Font().setBold(true);
                s.ParagraphFormat().setAlignment(2);
            });
    // Bold lands on the run and on the paragraph mark's rPr inside pPr, and right alignment is
    // written ahead of that rPr.
    QVERIFY2(
            xml.find(
                    R"(<w:p><w:pPr><w:jc w:val="right"/><w:rPr><w:b/><w:bCs/></w:rPr></w:pPr><w:r><w:rPr><w:b/><w:bCs/></w:rPr><w:t>One</w:t></w:r></w:p>)")
                    != std::string::npos,
            xml.c_str());
    // An existing rPr gains b and bCs ahead of its i, in schema order.
    QVERIFY2(xml.find(R"(<w:r><w:rPr><w:b/><w:bCs/><w:i/></w:rPr><w:t>Two</w:t></w:r>)")
                     != std::string::npos,
             xml.c_str());
    QCOMPARE(QString::fromStdString(joined(paragraphTexts(xml))), QString("One|Two"));
}

void TestEditing::clearingTheFormattingOfAWholeStory()
{
    // Clearing without deleting keeps the text but removes pStyle, jc and the run's bold.
    const std::string xml = editHeader(
            R"(<w:p><w:pPr><w:pStyle w:val="Header"/><w:jc w:val="right"/></w:pPr><w:r><w:rPr><w:b/></w:rPr><w:t>Keep me</w:t></w:r></w:p>)",
            [](WordSelection &s) {
                s.WholeStory();
                s.ClearFormatting();
            });
    // The paragraph is written with an empty <w:pPr/>, and the run loses its rPr entirely.
    QVERIFY2(xml.find(R"(<w:p><w:pPr/><w:r><w:t>Keep me</w:t></w:r></w:p>)") != std::string::npos,
             xml.c_str());
}

// The moc output for a Q_OBJECT class declared in this .cpp must be included here. The slot
// definitions below still belong to the class because it is fully declared above.
QTEST_GUILESS_MAIN(TestEditing)
#include "tst_editing.moc"

void TestEditing::fieldsAreComplexFieldsWithACachedResult_data()
{
    // Each row names a field type, the instruction text it must write (with its surrounding
    // spaces) and the cached result stored after the separator.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("instruction");
    QTest::addColumn<QString>("result");
    // With a single page and a single section, the page-count fields cache 1.
    QTest::newRow("page") << WordConstants::wdFieldPage << " PAGE "
                          << "1";
    QTest::newRow("pages") << WordConstants::wdFieldNumPages << " NUMPAGES "
                           << "1";
    QTest::newRow("section pages") << WordConstants::wdFieldSectionPages << " SECTIONPAGES "
                                   << "1";
    // The expected result is today's ISO date, which is the yyyy-MM-dd form that the instruction's
    // picture switch asks for.
    QTest::newRow("date") << WordConstants::wdFieldDate << R"( DATE \@ "yyyy-MM-dd" )"
                          << QDate::currentDate().toString(Qt::ISODate);
    // The cached file name is in.docx, the input file from editHeader, not the output path.
    QTest::newRow("file name") << WordConstants::wdFieldFileName << " FILENAME "
                               << "in.docx";
}

void TestEditing::fieldsAreComplexFieldsWithACachedResult()
{
    QFETCH(int, type);
    QFETCH(QString, instruction);
    QFETCH(QString, result);
    // The field goes between two typed runs, so the test also checks that typing resumes after the
    // field's end.
    const std::string xml
            = editHeader("<w:p><w:r><w:t>Old</w:t></w:r></w:p>", [&](WordSelection &s) {
                  s.WholeStory();
                  s.TypeBackspace();
                  s.TypeText("Page ");
                  s.Fields().Add(type);
                  s.TypeText(" end");
              });
    // A complex field is five runs: the begin fldChar, instrText, the separate fldChar, the result
    // text and the end fldChar. The text runs use xml:space=preserve because they carry leading or
    // trailing spaces.
    const std::string expected = "<w:p><w:r><w:t xml:space=\"preserve\">Page </w:t></w:r>"
                                 "<w:r><w:fldChar w:fldCharType=\"begin\"/></w:r>"
                                 "<w:r><w:instrText xml:space=\"preserve\">"
            + instruction.toStdString()
            + "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r>"
              "<w:r><w:t xml:space=\"preserve\">"
            + result.toStdString()
            + "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r>"
              "<w:r><w:t xml:space=\"preserve\"> end</w:t></w:r></w:p>";
    QVERIFY2(xml.find(expected) != std::string::npos, xml.c_str());
}

void TestEditing::fieldsTakeTheFormatOfTheTypedText()
{
    // The existing run is bold, and italic is set as a pending override just before the field is
    // added.
    const std::string xml = editHeader(
            "<w:p><w:r><w:rPr><w:b/></w:rPr><w:t>Bold </w:t></w:r></w:p>", [](WordSelection &s) {
                s.EndKey(WordConstants::wdStory);
                s.Font().setItalic(true);
                s.Fields().Add(WordConstants::wdFieldPage);
            });
    // All five runs of the field (begin, instruction, separator, result, end) carry it.
    size_t formatted = 0;
    for (size_t at = xml.find("<w:r><w:rPr><w:b/><w:i/><w:iCs/></w:rPr>"); at != std::string::npos;
         at = xml.find("<w:r><w:rPr><w:b/><w:i/><w:iCs/></w:rPr>", at + 1))
        ++formatted;
    // The pattern needs i as well as b, so the original Bold run, which has only <w:b/>, is not
    // counted; exactly the five field runs match.
    QVERIFY2(formatted == 5, xml.c_str());
}

void TestEditing::unsupportedFieldTypeThrowsAndBracesTypeLiterally()
{
    // Braces are typed as plain text and must not be taken for field delimiters.
    const std::string xml = editHeader("<w:p/>", [](WordSelection &s) {
        s.TypeText("{PAGE} {{x}}");
        try {
            // Type 1 must be rejected with AutomationError; catching it lets the edit finish and
            // save.
            s.Fields().Add(1);
            QFAIL("an unsupported field type was accepted");
        } catch (const AutomationError &) {
        }
    });
    // The braces survive unchanged and no field characters were written.
    QCOMPARE(joined(paragraphTexts(xml)), std::string("{PAGE} {{x}}"));
    QVERIFY(xml.find("fldChar") == std::string::npos);
}

void TestEditing::storyLengthCountsAsAWordProcessorDoes_data()
{
    QTest::addColumn<QString>("header"); // "<none>": the document has no header yet
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("length");
    // With no header part at all, the story still measures 1, the same as an empty paragraph: only
    // the final paragraph mark.
    QTest::newRow("header the document did not have") << "<none>"
                                                      << "" << 1;
    QTest::newRow("empty paragraph") << "<w:p/>"
                                     << "" << 1;
    // A header with no block content also reports 1.
    QTest::newRow("no paragraph at all") << ""
                                         << "" << 1;
    QTest::newRow("empty paragraph in a content control")
            << "<w:sdt><w:sdtContent><w:p/></w:sdtContent></w:sdt>"
            << "" << 1;
    // Four characters plus the paragraph mark: 5.
    QTest::newRow("one line") << "<w:p><w:r><w:t>Page</w:t></w:r></w:p>"
                              << "" << 5;
    // A, its mark, B and C, and the final mark: 1+1+2+1 = 5.
    QTest::newRow("two paragraphs")
            << "<w:p><w:r><w:t>A</w:t></w:r></w:p><w:p><w:r><w:t>BC</w:t></w:r></w:p>"
            << "" << 5;
    // The é, the tab and the break count one each, the emoji counts two as a UTF-16 surrogate
    // pair, and the mark adds one: 1+1+1+2+1 = 6.
    QTest::newRow("tab, break, accent and a character outside the basic plane")
            << "<w:p><w:r><w:t>\u00e9</w:t><w:tab/><w:br/><w:t>\U0001F600</w:t></w:r></w:p>"
            << "" << 6;
    // Begin 1, the six characters of ' PAGE ' 6, separate 1, result 1, end 1 and the mark 1: 11.
    QTest::newRow("field code and result")
            << "<w:p><w:r><w:fldChar w:fldCharType=\"begin\"/></w:r><w:r><w:instrText> PAGE "
               "</w:instrText></w:r><w:r><w:fldChar w:fldCharType=\"separate\"/></w:r><w:r><w:t>1"
               "</w:t></w:r><w:r><w:fldChar w:fldCharType=\"end\"/></w:r></w:p>"
            << "" << 11;
    // A picture counts as one character, plus the mark: 2.
    QTest::newRow("a picture only") << "<w:p><w:r><w:drawing/></w:r></w:p>"
                                    << "" << 2;
    // The text box counts as one object and Inside adds nothing, giving 2.
    QTest::newRow("text box: its text is a story of its own")
            << "<w:p><w:r><w:pict><v:shape><v:textbox><w:txbxContent><w:p><w:r><w:t>Inside</w:t>"
               "</w:r></w:p></w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>"
            << "" << 2;
    // Choice and Fallback describe one object, so it counts once: 2.
    QTest::newRow("alternate content is one object")
            << "<w:p><w:r><mc:AlternateContent><mc:Choice><w:drawing/></mc:Choice><mc:Fallback>"
               "<w:pict/></mc:Fallback></mc:AlternateContent></w:r></w:p>"
            << "" << 2;
    // A 1, the first cell's end 1, the empty cell's end 1, the row end 1 and the paragraph mark
    // that ends the story 1: 5.
    QTest::newRow("table: cell and row ends, then the final paragraph mark")
            << "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>A</w:t></w:r></w:p></w:tc><w:tc><w:p/></w:tc>"
               "</w:tr></w:tbl>"
            << "" << 5;
    // Typed text is measured too: a, b, the mark from \r, c and the final mark give 5.
    QTest::newRow("what was just typed") << "<w:p/>"
                                         << "ab\rc" << 5;
}

void TestEditing::storyLengthCountsAsAWordProcessorDoes()
{
    QFETCH(QString, header);
    QFETCH(QString, typed);
    QFETCH(int, length);
    auto entries = fixture::document("<w:p><w:r><w:t>Body</w:t></w:r></w:p><w:sectPr></w:sectPr>");
    if (header != "<none>")
        fixture::addStory(entries, "header", "default", header.toStdString());
    fixture::write(entries, path("in.docx"));
    long measured = 0;
    EngineSession session;
    session.editStory(path("in.docx"), 9, path("out.docx"), [&](WordSelection &s) {
        s.EndKey(WordConstants::wdStory);
        if (!typed.isEmpty())
            s.TypeText(typed.toStdString());
        // The length is read inside the callback, after moving to the end and typing, on the same
        // story 9 that editHeader edits.
        measured = s.StoryLength();
    });
    QCOMPARE(measured, long(length));
}
