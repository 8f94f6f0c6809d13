#include "automationerror.h"
#include "docxfixture.h"
#include "xmlio.h"
#include "xmlscan.h"

#include <QTest>

Q_DECLARE_METATYPE(std::string)

// The scan may only confirm what the parser and its repeated-attribute check accept: a
// part it confirms is never parsed as a whole before it is edited.
class TestXmlScan : public QObject
{
    Q_OBJECT
private slots:
    void confirmsPlainParts_data();
    void confirmsPlainParts();
    void neverConfirmsWhatTheParserRefuses_data();
    void neverConfirmsWhatTheParserRefuses();
    void damagedCopiesOfARealBodyAreNeverConfirmedWrongly();
    void outlinesTheBodysBlocks();
};

namespace {

const std::string rootOpen = "<w:document xmlns:w=\"" + fixture::wNs + "\">";
const std::string rootClose = "</w:document>";

std::string part(const std::string &body)
{
    return rootOpen + "<w:body>" + body + "</w:body>" + rootClose;
}

bool scans(const std::string &text)
{
    xmlscan::Outline outline;
    return xmlscan::scan(text.data(), text.size(), outline);
}

// Today's check: the parser with the engine's flags and the repeated-attribute check.
bool parses(const std::string &text)
{
    try {
        pugi::xml_document document;
        xmlio::parse(document, text, "test.docx", "word/document.xml");
        return true;
    } catch (const AutomationError &) {
        return false;
    }
}

} // namespace

void TestXmlScan::confirmsPlainParts_data()
{
    QTest::addColumn<std::string>("text");
    const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)";
    QTest::newRow("bare") << part("<w:p/>");
    QTest::newRow("declaration") << declaration + "\r\n" + part("<w:p/>");
    QTest::newRow("declaration in single quotes, lower case utf-8")
            << "<?xml version='1.0' encoding='utf-8'?>" + part("<w:p/>");
    QTest::newRow("byte order mark") << "\xef\xbb\xbf" + declaration + part("<w:p/>");
    QTest::newRow("comments and instructions around and inside") << declaration
                    + "<!-- a -- b --><?mso-application progid=\"Word.Document\"?>"
                    + part("<!-- c --><w:p><?pi?><w:r><w:t><![CDATA[<w:p>]]></w:t></w:r></w:p>")
                    + "\n<!-- d -->\n";
    QTest::newRow("attributes in every spacing")
            << part("<w:p w:rsidR = \"00A1\"\tw:x='a\"b' ><w:pPr\n/></w:p  >");
    QTest::newRow("text with markup characters escaped and raw")
            << part("<w:p><w:r><w:t>a &amp; b &lt; c &gt; d ] ]] > &#x263A; \xe2\x98\xba</w:t>"
                    "</w:r></w:p>");
    QTest::newRow("body with nothing") << part("");
    QTest::newRow("empty body element") << rootOpen + "<w:body/>" + rootClose;
    // Long enough to be searched in several rounds of sixteen bytes, and ending at every
    // place within a round.
    for (size_t length : {15, 16, 17, 31, 33}) {
        const std::string run(length, 'v');
        QTest::addRow("value, text and names of %zu bytes", length)
                << part("<w:p w:v=\"" + run + "\" w:w='" + run + "\"'><w:" + run + ">" + run
                        + "</w:" + run + "></w:p>");
    }
    QTest::newRow("default namespace")
            << "<document xmlns=\"" + fixture::wNs + "\"><body><p/></body></document>";
}

void TestXmlScan::confirmsPlainParts()
{
    QFETCH(std::string, text);
    QVERIFY(parses(text));
    QVERIFY(scans(text));
}

void TestXmlScan::neverConfirmsWhatTheParserRefuses_data()
{
    QTest::addColumn<std::string>("text");
    // Malformed, or outside the plain subset the scan confirms.
    QTest::newRow("empty") << std::string();
    QTest::newRow("unclosed element") << rootOpen + "<w:body><w:p></w:body>" + rootClose;
    QTest::newRow("end tag of another element") << part("<w:p></w:r>");
    QTest::newRow("end tag of nothing") << part("<w:p/></w:p>");
    QTest::newRow("root left open") << rootOpen + "<w:body><w:p/></w:body>";
    QTest::newRow("truncated in a tag") << part("<w:p/>").substr(0, 60);
    QTest::newRow("attribute given twice") << part("<w:p w:a=\"1\" w:a=\"2\"/>");
    QTest::newRow("attribute given twice on the root") << "<w:document xmlns:w=\"" + fixture::wNs
                    + "\" xmlns:w=\"" + fixture::wNs + "\"><w:body/></w:document>";
    QTest::newRow("attribute without quotes") << part("<w:p w:a=1/>");
    QTest::newRow("attribute without value") << part("<w:p w:a/>");
    QTest::newRow("attribute with its quote unclosed") << part("<w:p w:a=\"1/>");
    QTest::newRow("attributes run together") << part("<w:p w:a=\"1\"w:b=\"2\"/>");
    QTest::newRow("markup in an attribute value") << part("<w:p w:a=\"<\"/>");
    QTest::newRow("markup deep in a long attribute value")
            << part("<w:p w:a=\"" + std::string(40, 'v') + "<" + std::string(40, 'v') + "\"/>");
    QTest::newRow("long end tag one byte short")
            << part("<w:" + std::string(20, 'n') + "></w:" + std::string(19, 'n') + ">");
    QTest::newRow("long end tag one byte long")
            << part("<w:" + std::string(20, 'n') + "></w:" + std::string(21, 'n') + ">");
    QTest::newRow("end tag differing in its last byte")
            << part("<w:" + std::string(12, 'n') + "a></w:" + std::string(12, 'n') + "b>");
    QTest::newRow("name starting with a digit") << part("<1p/>");
    QTest::newRow("name with other letters") << part("<w:p\xc3\xa9/>");
    QTest::newRow("comment unterminated") << part("<!-- <w:p/>");
    QTest::newRow("cdata unterminated") << part("<w:p><![CDATA[ x</w:p>");
    QTest::newRow("instruction unterminated") << part("<?pi <w:p/>");
    QTest::newRow("declaration inside") << part("<?xml version=\"1.0\"?>");
    QTest::newRow("declaration with an attribute twice")
            << "<?xml version=\"1.0\" version=\"1.0\"?>" + part("<w:p/>");
    QTest::newRow("declaration of another encoding")
            << "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + part("<w:p>\xe9</w:p>");
    QTest::newRow("utf-16 byte order mark") << "\xff\xfe" + part("<w:p/>");
    QTest::newRow("document type") << "<!DOCTYPE w:document>" + part("<w:p/>");
    QTest::newRow("nul byte") << part(std::string("<w:p>\0</w:p>", 12));
    QTest::newRow("text before the root") << "x" + part("<w:p/>");
    QTest::newRow("text after the root") << part("<w:p/>") + "x";
    QTest::newRow("stray '<' at the end") << part("<w:p/>") + "<";
    QTest::newRow("two roots") << part("<w:p/>") + part("<w:p/>");
    QTest::newRow("cdata outside the root") << part("<w:p/>") + "<![CDATA[x]]>";
    QTest::newRow("no body") << rootOpen + "<w:p/>" + rootClose;
    QTest::newRow("two bodies") << rootOpen + "<w:body/><w:body/>" + rootClose;
    QTest::newRow("unknown markup") << part("<w:p><!ELEMENT x></w:p>");
    QTest::newRow("element named like a placeholder") << part("<w:p/><_hidden n=\"0\"/>");
    QTest::newRow("end tag first") << "</w:document>" + part("<w:p/>");
}

void TestXmlScan::neverConfirmsWhatTheParserRefuses()
{
    QFETCH(std::string, text);
    QVERIFY(!scans(text));
}

void TestXmlScan::damagedCopiesOfARealBodyAreNeverConfirmedWrongly()
{
    // A body like a word processor's, damaged at every place in every way a byte can be.
    const std::string text = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>)"
                             "\r\n<w:document xmlns:w=\""
            + fixture::wNs + "\" xmlns:r=\"" + fixture::rNs
            + R"("><w:body><w:p w:rsidR="00A1"><w:pPr><w:jc w:val="center"/></w:pPr>)"
              R"(<w:r><w:t xml:space='preserve'>Text &amp; more</w:t></w:r></w:p><!-- note -->)"
              R"(<w:tbl><w:tr><w:tc><w:p><w:r><w:t><![CDATA[a]]></w:t></w:r></w:p></w:tc></w:tr>)"
              R"(</w:tbl><?pi value?><w:sectPr><w:pgSz w:w="11906"/></w:sectPr></w:body>)"
              "</w:document>";
    QVERIFY(scans(text));
    const std::string replacements("<>/=\"' !-?[]&x\0\xc3", 17);
    int confirmed = 0;
    for (size_t at = 0; at <= text.size(); ++at) {
        const std::string cut = text.substr(0, at);
        QVERIFY2(!scans(cut) || parses(cut), cut.c_str());
        if (at == text.size())
            break;
        for (const char replacement : replacements) {
            std::string damaged = text;
            damaged[at] = replacement;
            if (scans(damaged)) {
                ++confirmed;
                QVERIFY2(parses(damaged), damaged.c_str());
            }
        }
        std::string dropped = text;
        dropped.erase(at, 1);
        QVERIFY2(!scans(dropped) || parses(dropped), dropped.c_str());
    }
    QVERIFY(confirmed > 0); // harmless changes (inside text) are still confirmed
}

void TestXmlScan::outlinesTheBodysBlocks()
{
    const std::vector<std::string> blocks = {
            "<w:p><w:r><w:t>first</w:t></w:r></w:p>",
            "<w:tbl><w:tr><w:tc><w:p><w:pPr><w:framePr w:w=\"1\"/></w:pPr></w:p></w:tc></w:tr>"
            "</w:tbl>",
            "<w:p/>",
            "<w:p><w:pPr><w:sectPr/></w:pPr></w:p>",
            "<w:customXml><w:p><w:r><w:t>sectPr framePr</w:t></w:r></w:p></w:customXml>",
            "<w:sectPr><w:pgSz w:w=\"1\"/></w:sectPr>",
    };
    const std::vector<bool> holdsProperties = {false, true, false, true, false, true};
    std::string body;
    for (const auto &block : blocks)
        body += block + "<!-- between -->\n";
    const std::string text = part(body);

    xmlscan::Outline outline;
    QVERIFY(xmlscan::scan(text.data(), text.size(), outline));
    QCOMPARE(outline.bodyBlocks.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        const xmlscan::Block &block = outline.bodyBlocks[i];
        QCOMPARE(text.substr(block.begin, block.end - block.begin), blocks[i]);
        QCOMPARE(block.holdsProperties, holdsProperties[i]);
    }
}

QTEST_APPLESS_MAIN(TestXmlScan)
#include "tst_xmlscan.moc"
