#include "xmlio.h"

#include <QTest>

#include <algorithm>
#include <string>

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

QTEST_APPLESS_MAIN(TestXmlIo)
#include "tst_xmlio.moc"
