#include "opc.h"
#include "xmlio.h"

#include <QTest>

#include <algorithm>
#include <string>
#include <vector>

Q_DECLARE_METATYPE(std::vector<opc::Relationship>)

// What the engine checks in every part before trusting it: the memory a parse will take
// and the faults the parser itself lets through.
class TestXmlIo : public QObject
{
    Q_OBJECT
private slots:
    void parseCostCountsEveryNodeAndAttribute_data();
    void parseCostCountsEveryNodeAndAttribute();
    void repeatedAttributeIsFoundWhereverItIs_data();
    void repeatedAttributeIsFoundWhereverItIs();
    void relationshipsAreWrittenAsTheirTreeWouldBe_data();
    void relationshipsAreWrittenAsTheirTreeWouldBe();
};

void TestXmlIo::parseCostCountsEveryNodeAndAttribute_data()
{
    QTest::addColumn<QByteArray>("text");
    const std::string element = R"(<w:r w:a="1">x</w:r>)"; // 2 nodes' markers, 1 attribute
    auto repeated = [](const std::string &piece, size_t times) {
        std::string out;
        for (size_t i = 0; i < times; ++i)
            out += piece;
        return QByteArray::fromStdString(out);
    };
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("shorter than one block") << QByteArray("<a b='1'/>");
    QTest::newRow("one block exactly") << QByteArray("<a b='1'/><c/>x<");
    QTest::newRow("a block and a tail") << QByteArray("<a b='1'/><c/>x<d/>=");
    QTest::newRow("many blocks of markup") << repeated(element, 1000);
    // Every byte counted: a counter that wraps after 255 blocks would lose some.
    QTest::newRow("nothing but markers") << repeated("<", 255 * 16 * 3 + 7);
    QTest::newRow("nothing but equals signs") << repeated("=", 256 * 16 + 1);
    QTest::newRow("text without markup") << repeated("plain text ", 500);
}

void TestXmlIo::parseCostCountsEveryNodeAndAttribute()
{
    QFETCH(QByteArray, text);
    // From a few offsets too: the counting reads blocks at any alignment.
    for (int offset = 0; offset < 3 && offset <= text.size(); ++offset) {
        const QByteArray part = text.mid(offset);
        const auto nodes = std::count(part.begin(), part.end(), '<');
        const auto attributes = std::count(part.begin(), part.end(), '=');
        QCOMPARE(xmlio::estimatedParseCost(text.constData() + offset, size_t(part.size())),
                 static_cast<unsigned long long>(part.size() + 96 * nodes + 48 * attributes));
    }
}

void TestXmlIo::repeatedAttributeIsFoundWhereverItIs_data()
{
    QTest::addColumn<QString>("xml");
    QTest::addColumn<QString>("fault");
    QTest::newRow("none") << R"(<a x="1" y="2"><b x="1"/><c y="2" x="3" z="4"/></a>)"
                          << "";
    QTest::newRow("same local name, other prefixes") << R"(<a w:val="1" m:val="2" val="3"/>)"
                                                     << "";
    QTest::newRow("on the root") << R"(<a x="1" y="2" x="3"><b/></a>)"
                                 << "attribute x given twice on a";
    QTest::newRow("deep inside") << R"(<a><b><c><d w:val="1" w:val="2"/></c></b></a>)"
                                 << "attribute w:val given twice on d";
    QTest::newRow("on the last element, after a subtree")
            << R"(<a><b><c/></b><e p="1" q="2" r="3" q="4"/></a>)"
            << "attribute q given twice on e";
    QTest::newRow("second of two, further on") << R"(<a><b m="1"/><b m="1" n="2" n="3"/></a>)"
                                               << "attribute n given twice on b";
}

void TestXmlIo::repeatedAttributeIsFoundWhereverItIs()
{
    QFETCH(QString, xml);
    QFETCH(QString, fault);
    pugi::xml_document document;
    const std::string text = xml.toStdString();
    QVERIFY(document.load_buffer(text.data(), text.size()));
    QCOMPARE(QString::fromStdString(xmlio::wellFormednessFault(document)), fault);
    QCOMPARE(QString::fromStdString(xmlio::wellFormednessFault(document.document_element())),
             fault);
}

void TestXmlIo::relationshipsAreWrittenAsTheirTreeWouldBe_data()
{
    QTest::addColumn<std::vector<opc::Relationship>>("items");
    QTest::addColumn<bool>("strict");
    const std::string base = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    const opc::Relationship styles{"rId1", base + "styles", "styles.xml", false};
    const opc::Relationship link{"rId2", base + "hyperlink", "https://example.org/?a=1&b=2", true};
    const std::string controls = "tab\there, line\nbreak\r, bell\x01, ";
    const opc::Relationship odd{"rId\"3\"", base + "image",
                                "media/<a> & 'b' > " + controls + "\xc3\xa4.png", false};
    QTest::newRow("none") << std::vector<opc::Relationship>{} << false;
    QTest::newRow("plain and external") << std::vector{styles, link} << false;
    QTest::newRow("characters to escape") << std::vector{odd, styles} << false;
    QTest::newRow("strict types") << std::vector{styles, link} << true;
}

void TestXmlIo::relationshipsAreWrittenAsTheirTreeWouldBe()
{
    QFETCH(std::vector<opc::Relationship>, items);
    QFETCH(bool, strict);
    const dialect::Dialect to = strict ? dialect::Dialect::Strict : dialect::Dialect::Transitional;
    opc::Relationships rels;
    for (const auto &item : items)
        rels.addWithId(item.id, item.type, item.target, item.external);

    // The tree the part is read back into, saved the way every other part is.
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("Relationships");
    root.append_attribute("xmlns") = opc::relationshipsNs;
    for (const auto &item : items) {
        pugi::xml_node node = root.append_child("Relationship");
        node.append_attribute("Id") = item.id.c_str();
        node.append_attribute("Type") = dialect::relationshipType(item.type, to).c_str();
        node.append_attribute("Target") = item.target.c_str();
        if (item.external)
            node.append_attribute("TargetMode") = "External";
    }
    QCOMPARE(rels.serialize(to), xmlio::serialize(doc));
}

QTEST_APPLESS_MAIN(TestXmlIo)
#include "tst_xmlio.moc"
