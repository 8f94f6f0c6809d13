#include "deflatesplice.h"
#include "enginetestutil.h"
#include "fixedblock.h"

#include <zlib.h>

#include <QTest>

#include <functional>
#include <random>

// Saving a large part that changed only near its end reuses the compressed form of its
// beginning. Whatever stream the part had, the result must inflate to exactly the new
// text, with nothing after its final block, and satisfy every zip reader.
class TestDeflateSplice : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }

private slots:
    void cutStreamInflatesToTheNewText_data();
    void cutStreamInflatesToTheNewText();
    void shortTailsInflateToTheNewText_data();
    void shortTailsInflateToTheNewText();
    void continuationCheckRefusesWhatIsAmiss_data();
    void continuationCheckRefusesWhatIsAmiss();
    void streamsThatCannotBeWalkedGiveNoCut_data();
    void streamsThatCannotBeWalkedGiveNoCut();
    void headerThenFooterStepReuseTheBeginningOfTheMainPart();
    void editNearTheStartIsCompressedWhole();
    void lineBreakAfterTheDeclarationIsKept();
};

namespace {

// Body-like text: repeated markup with words drawn at random, so that zlib writes several
// blocks at its smaller settings.
std::string sampleText(size_t size, unsigned seed = 7)
{
    static const char *const words[] = {"alpha", "beta", "gamma", "delta", "epsilon",
                                        "zeta",  "eta",  "theta", "iota",  "kappa"};
    std::mt19937 random(seed);
    std::string text = "<?xml version=\"1.0\"?>\r\n<w:body>";
    while (text.size() < size) {
        text += "<w:p><w:r><w:t>";
        for (int i = 0; i < 6; ++i)
            text += std::string(words[random() % 10]) + (random() % 3 ? " " : ", ");
        text += std::to_string(random() % 100000) + "</w:t></w:r></w:p>";
    }
    return text + "<w:sectPr/></w:body>";
}

std::string zlibDeflate(const std::string &text, int level, int memLevel, int strategy,
                        size_t flushEvery = 0)
{
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, -15, memLevel, strategy);
    std::string out(deflateBound(&stream, uLong(text.size())) + 1024, '\0');
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    for (size_t at = 0; at < text.size();) {
        const size_t piece = flushEvery ? std::min(flushEvery, text.size() - at) : text.size();
        stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data() + at));
        stream.avail_in = uInt(piece);
        at += piece;
        deflate(&stream, at < text.size() ? Z_SYNC_FLUSH : Z_FINISH);
    }
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// The text a raw stream inflates to; "<damaged>" when it is not exactly one complete
// stream (trailing bytes included).
std::string inflated(const std::string &stream)
{
    z_stream in{};
    inflateInit2(&in, -15);
    in.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stream.data()));
    in.avail_in = uInt(stream.size());
    std::string out;
    char buffer[1 << 14];
    int result = Z_OK;
    while (result == Z_OK) {
        in.next_out = reinterpret_cast<Bytef *>(buffer);
        in.avail_out = sizeof buffer;
        result = inflate(&in, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - in.avail_out);
    }
    const bool complete = result == Z_STREAM_END && in.avail_in == 0;
    inflateEnd(&in);
    return complete ? out : "<damaged>";
}

const unsigned char *bytesOf(const std::string &stream)
{
    return reinterpret_cast<const unsigned char *>(stream.data());
}

// A header step's splice of a zlib stream, then a footer step's splice of its result from
// the boundary it left.
struct TwoSplices
{
    std::string previous;        // the header step's stream
    deflatesplice::Cut boundary; // where its new blocks begin
    std::string result;          // the footer step's stream
    std::string text;            // what result inflates to
};

TwoSplices twoSplices()
{
    const std::string original = sampleText(30000);
    const std::string stream = zlibDeflate(original, 6, 8, Z_DEFAULT_STRATEGY);
    std::string first = original;
    first.insert(original.size() - 300, "<w:headerReference r:id=\"rId9\"/>");
    TwoSplices splices;
    const auto cut = deflatesplice::findCut(bytesOf(stream), stream.size(), original.size() - 300);
    const size_t at = size_t(cut->textOffset);
    deflatesplice::splice(bytesOf(stream), *cut, first.data() + at, first.size() - at,
                          first.data() + at - 2048, 2048, splices.previous, splices.boundary);
    splices.text = first;
    splices.text.insert(original.size() - 250, "<w:footerReference r:id=\"rId10\"/>");
    const auto again = deflatesplice::findCut(bytesOf(splices.previous), splices.previous.size(),
                                              original.size() - 250, splices.boundary);
    const size_t at2 = size_t(again->textOffset);
    deflatesplice::Cut next;
    deflatesplice::splice(bytesOf(splices.previous), *again, splices.text.data() + at2,
                          splices.text.size() - at2, splices.text.data() + at2 - 2048, 2048,
                          splices.result, next);
    return splices;
}

// A large body with a final sectPr, for the engine-level cases.
fixture::Entries largeDocument()
{
    std::string body;
    for (int i = 0; body.size() < 200000; ++i)
        body += "<w:p><w:r><w:t>Paragraph " + std::to_string(i * 7919 % 100003)
                + " of a long report.</w:t></w:r></w:p>";
    return fixture::document(body + R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr>)");
}

// The compressed bytes of the main part of the package at path.
std::string compressedMainPart(const std::string &path)
{
    const std::string raw = fixture::rawEntries(path).at("word/document.xml");
    return raw.substr(raw.find(':', raw.find(':') + 1) + 1); // after checksum and method
}

// How many of the first count bytes of two compressed entries differ.
size_t differingBytes(const std::string &a, const std::string &b, size_t count)
{
    size_t differing = 0;
    for (size_t at = 0; at < count; ++at)
        differing += at >= a.size() || at >= b.size() || a[at] != b[at];
    return differing;
}

} // namespace

void TestDeflateSplice::cutStreamInflatesToTheNewText_data()
{
    QTest::addColumn<std::string>("stream");
    QTest::addColumn<size_t>("editAt");
    QTest::addColumn<size_t>("slack"); // how far before the edit the cut may lie

    const std::string text = sampleText(120000);
    const struct
    {
        const char *name;
        std::string stream;
        size_t slack;
    } streams[] = {
            {"zlib default", zlibDeflate(text, 6, 8, Z_DEFAULT_STRATEGY), 258},
            {"many small blocks", zlibDeflate(text, 1, 1, Z_DEFAULT_STRATEGY), 258},
            {"fixed codes", zlibDeflate(text, 6, 8, Z_FIXED), 258},
            {"codes only", zlibDeflate(text, 6, 8, Z_HUFFMAN_ONLY), 1},
            {"flushed to bytes", zlibDeflate(text, 6, 8, Z_DEFAULT_STRATEGY, 10000), 258},
            // Stored blocks can only be cut where they begin.
            {"stored", zlibDeflate(text, 0, 8, Z_DEFAULT_STRATEGY, 10000), 10000},
    };
    for (const auto &[name, stream, slack] : streams) {
        QCOMPARE(inflated(stream), text);
        QTest::addRow("%s, near the end", name) << stream << text.size() - 300 << slack;
        QTest::addRow("%s, in the middle", name) << stream << text.size() / 2 << slack;
        QTest::addRow("%s, at the very end", name) << stream << text.size() << slack;
    }
}

void TestDeflateSplice::cutStreamInflatesToTheNewText()
{
    QFETCH(std::string, stream);
    QFETCH(size_t, editAt);
    QFETCH(size_t, slack);
    const std::string text = sampleText(120000);

    // First save: an insertion at editAt. Second save (footer step): another insertion a
    // little further on, spliced against the first result from the boundary it left.
    std::string first = text;
    first.insert(editAt, "<w:headerReference r:id=\"rId9\"/>");
    const auto cut = deflatesplice::findCut(bytesOf(stream), stream.size(), editAt);
    QVERIFY(cut);
    QVERIFY(cut->textOffset <= editAt);
    QVERIFY2(editAt - cut->textOffset <= slack, std::to_string(cut->textOffset).c_str());
    std::string out;
    deflatesplice::Cut boundary;
    const size_t at = size_t(cut->textOffset);
    const size_t history = std::min<size_t>(at, 4096);
    QVERIFY(deflatesplice::splice(bytesOf(stream), *cut, first.data() + at, first.size() - at,
                                  first.data() + at - history, history, out, boundary));
    QCOMPARE(inflated(out), first);
    QCOMPARE(boundary.textOffset, cut->textOffset);
    // The kept bits are the original's, but for the final mark of the block that was cut.
    std::string kept = stream.substr(0, size_t(cut->bitOffset / 8));
    if (cut->finalBit >= 0 && size_t(cut->finalBit / 8) < kept.size())
        kept[size_t(cut->finalBit / 8)] &= char(~(1 << (cut->finalBit % 8)));
    QCOMPARE(out.substr(0, kept.size()), kept);

    std::string second = first;
    const size_t secondAt = std::min(editAt + 40, first.size());
    second.insert(secondAt, "<w:footerReference r:id=\"rId10\"/>");
    const auto again = deflatesplice::findCut(bytesOf(out), out.size(), secondAt, boundary);
    QVERIFY(again);
    QVERIFY(again->textOffset >= boundary.textOffset && again->textOffset <= secondAt);
    std::string twice;
    deflatesplice::Cut next;
    const size_t at2 = size_t(again->textOffset);
    const size_t history2 = std::min<size_t>(at2, 4096);
    QVERIFY(deflatesplice::splice(bytesOf(out), *again, second.data() + at2, second.size() - at2,
                                  second.data() + at2 - history2, history2, twice, next));
    QCOMPARE(inflated(twice), second);
    // Checking only what follows the boundary the first splice left agrees.
    QVERIFY(deflatesplice::continuesTo(bytesOf(out), out.size(), twice, boundary, second));
}

void TestDeflateSplice::shortTailsInflateToTheNewText_data()
{
    QTest::addColumn<std::string>("tail");
    QTest::addColumn<size_t>("atMostBytes"); // what its compressed form may take

    std::string everyByte;
    for (int value = 255; value >= 0; --value)
        everyByte += char(value);
    const std::string text = sampleText(20000);
    const std::string seenBefore = text.substr(text.size() - 900, 700);
    QTest::newRow("nothing") << std::string() << size_t(4);
    QTest::newRow("shorter than a match") << std::string("</w") << size_t(7);
    QTest::newRow("every byte value") << everyByte << everyByte.size() * 9 / 8 + 4;
    QTest::newRow("one byte repeated") << std::string(700, 'x') << size_t(20);
    QTest::newRow("markup seen just before") << seenBefore << size_t(20);
    // With the up to 258 bytes before the edit that the cut keeps out.
    const size_t longest = fixedblock::worthwhileSize - 258;
    QTest::newRow("as long as is worthwhile")
            << sampleText(longest, 3).substr(0, longest) << longest / 2;
}

void TestDeflateSplice::shortTailsInflateToTheNewText()
{
    QFETCH(std::string, tail);
    QFETCH(size_t, atMostBytes);
    const std::string text = sampleText(20000);
    const std::string stream = zlibDeflate(text, 6, 8, Z_DEFAULT_STRATEGY);

    // Everything after the edit is replaced by the tail; the result continues the kept
    // stream with a block of its own.
    const size_t editAt = text.size() - 200;
    const auto cut = deflatesplice::findCut(bytesOf(stream), stream.size(), editAt);
    QVERIFY(cut);
    const size_t at = size_t(cut->textOffset);
    const std::string edited = text.substr(0, editAt) + tail;
    const std::string after = edited.substr(at);
    QVERIFY(after.size() <= fixedblock::worthwhileSize);
    const size_t history = std::min<size_t>(at, 2048);
    std::string out;
    deflatesplice::Cut boundary;
    QVERIFY(deflatesplice::splice(bytesOf(stream), *cut, after.data(), after.size(),
                                  edited.data() + at - history, history, out, boundary));
    QCOMPARE(inflated(out), edited);
    // What the text kept from before the edit takes is at most the 258 bytes of a match.
    QVERIFY2(out.size() - cut->bitOffset / 8 <= atMostBytes + 258,
             std::to_string(out.size() - cut->bitOffset / 8).c_str());
}

void TestDeflateSplice::continuationCheckRefusesWhatIsAmiss_data()
{
    QTest::addColumn<std::string>("stream");
    QTest::addColumn<std::string>("text");

    const TwoSplices splices = twoSplices();
    QVERIFY(deflatesplice::continuesTo(bytesOf(splices.previous), splices.previous.size(),
                                       splices.result, splices.boundary, splices.text));
    const uint64_t boundary = splices.boundary.bitOffset;
    const std::string &good = splices.result;
    QVERIFY(boundary > 64 && good.size() * 8 > boundary + 64);
    const auto flipped = [&](uint64_t bit) {
        std::string stream = good;
        stream[size_t(bit / 8)] ^= char(1 << (bit % 8));
        return stream;
    };
    const std::string &text = splices.text;
    QTest::newRow("a bit before the boundary") << flipped(boundary - 40) << text;
    QTest::newRow("the bit just before the boundary") << flipped(boundary - 1) << text;
    QTest::newRow("a bit after the boundary") << flipped(boundary + 40) << text;
    QTest::newRow("the last byte") << flipped(good.size() * 8 - 8) << text;
    QTest::newRow("cut short") << good.substr(0, good.size() - 1) << text;
    QTest::newRow("a byte after the end") << good + '\0' << text;
    std::string otherEnding = text;
    otherEnding[otherEnding.size() - 5] = 'X';
    QTest::newRow("other text after the boundary") << good << otherEnding;
    QTest::newRow("longer text") << good << text + " ";
}

void TestDeflateSplice::continuationCheckRefusesWhatIsAmiss()
{
    QFETCH(std::string, stream);
    QFETCH(std::string, text);
    const TwoSplices splices = twoSplices();
    QVERIFY(!deflatesplice::continuesTo(bytesOf(splices.previous), splices.previous.size(), stream,
                                        splices.boundary, text));
}

void TestDeflateSplice::streamsThatCannotBeWalkedGiveNoCut_data()
{
    QTest::addColumn<std::string>("stream");
    const std::string good = zlibDeflate(sampleText(60000), 6, 8, Z_DEFAULT_STRATEGY);

    std::string reserved = good;
    reserved[0] = char(reserved[0] | 0x06);           // block type 3
    std::string badStored("\x00\x10\x00\x10\x00", 5); // length and its complement disagree
    badStored += std::string(16, 'x');
    std::string random(4000, '\0');
    std::mt19937 generator(3);
    for (char &c : random)
        c = char(generator());
    QTest::newRow("empty") << std::string();
    QTest::newRow("reserved block type") << reserved;
    QTest::newRow("stored length mismatch") << badStored;
    QTest::newRow("truncated") << good.substr(0, good.size() / 3);
    QTest::newRow("random bytes") << random;
}

void TestDeflateSplice::streamsThatCannotBeWalkedGiveNoCut()
{
    QFETCH(std::string, stream);
    // Asked for more text than the stream holds: only a complete walk could answer.
    const auto cut = deflatesplice::findCut(bytesOf(stream), stream.size(), 1u << 30);
    QVERIFY(!cut);
}

void TestDeflateSplice::headerThenFooterStepReuseTheBeginningOfTheMainPart()
{
    fixture::write(largeDocument(), path("in.docx"));
    // The same document with its main part stored: nothing to reuse, compressed whole.
    fixture::write(largeDocument(), path("stored.docx"), {{"word/document.xml", 0}});

    EngineSession session;
    for (const char *name : {"in", "stored"}) {
        const std::string input = path((std::string(name) + ".docx").c_str());
        const std::string output = path((std::string(name) + "-out.docx").c_str());
        session.editStory(input, 9, output, appendText("Header"));
        session.editStory(output, 10, output, appendText("Footer"));
    }
    // The same text either way; splicing changed only how it was compressed.
    const auto spliced = fixture::read(path("in-out.docx"));
    const auto whole = fixture::read(path("stored-out.docx"));
    QCOMPARE(spliced.at("word/document.xml"), whole.at("word/document.xml"));
    const std::string &main = spliced.at("word/document.xml");
    QVERIFY(main.find("<w:headerReference") != std::string::npos);
    QVERIFY(main.find("<w:footerReference") != std::string::npos);

    // Most of the compressed main part is still the bits the input had; only the final
    // mark of the block that was cut differs.
    const std::string original = compressedMainPart(path("in.docx"));
    const std::string result = compressedMainPart(path("in-out.docx"));
    QCOMPARE(differingBytes(original, result, original.size() * 9 / 10) <= 1, true);
}

void TestDeflateSplice::editNearTheStartIsCompressedWhole()
{
    // A header reference in a first section near the start changes the part early.
    auto entries = largeDocument();
    std::string &main = entries["word/document.xml"];
    main.insert(
            main.find("<w:body>") + 8,
            R"(<w:p><w:pPr><w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr></w:pPr></w:p>)");
    fixture::write(entries, path("early.docx"));
    EngineSession session;
    session.editStory(path("early.docx"), 9, path("early-out.docx"), appendText("Header"));

    const std::string written = fixture::read(path("early-out.docx")).at("word/document.xml");
    QVERIFY(written.find("<w:headerReference") < 1000);
    // Everything after the first section is the body as it was.
    const size_t tail = main.size() - main.find("</w:p>", 1000);
    QCOMPARE(written.substr(written.size() - tail), main.substr(main.size() - tail));
    // Compressed anew: little of the input's stream is left.
    const std::string original = compressedMainPart(path("early.docx"));
    QVERIFY(differingBytes(original, compressedMainPart(path("early-out.docx")), original.size())
            > original.size() / 2);
}

void TestDeflateSplice::lineBreakAfterTheDeclarationIsKept()
{
    auto entries = fixture::document(R"(<w:p/><w:sectPr/>)");
    std::string &main = entries["word/document.xml"];
    main.insert(main.find("?>") + 2, "\r\n");
    fixture::write(entries, path("break.docx"));
    EngineSession session;
    session.editStory(path("break.docx"), 9, path("break-out.docx"), appendText("Header"));
    const std::string written = fixture::read(path("break-out.docx")).at("word/document.xml");
    QVERIFY(written.find("<w:headerReference") != std::string::npos);
    QCOMPARE(written.substr(0, main.find("<w:document")), main.substr(0, main.find("<w:document")));
}

QTEST_GUILESS_MAIN(TestDeflateSplice)
#include "tst_deflatesplice.moc"
