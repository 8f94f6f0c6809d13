/*
 * Builds a set of small .docx packages, plus every .docx in FIXTURE_DATA_DIR, and writes each into
 * FUZZ_SEED_DIR as a seed named after its data row. The _data slot turns each fixture::Entries map
 * into bytes by writing it to a temporary file and reading it back. The test slot then opens the
 * written seed, unprotects it when it is protected, types into the current page header and saves
 * to a scratch directory. It fails if the result lacks word/document.xml.
 */
#include "enginetestutil.h"

#include <QDir>
#include <QTest>

// Writes the fuzzer's seed corpus: small documents that reach every part of the open,
// edit and save path, each proven here to open, take a run's edits and save.
class TestFuzzSeeds : public QObject
{
    Q_OBJECT
private slots:
    void seedsOpenEditAndSave_data();
    void seedsOpenEditAndSave();
};

namespace {

// Appends a sectPr with a page size to the body; settings passes through to fixture::document and
// is empty by default.
fixture::Entries withSection(const std::string &body, const std::string &settings = {})
{
    return fixture::document(body + "<w:sectPr><w:pgSz w:w=\"11906\" w:h=\"16838\"/></w:sectPr>",
                             settings);
}

} // namespace

void TestFuzzSeeds::seedsOpenEditAndSave_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Every call reuses the same temporary file name, so rows are built one after another, and the
    // file is removed once its bytes are read. streamed selects fixture::writeStreamed for the
    // same entries.
    const auto zipOf = [](const fixture::Entries &entries, bool streamed = false) {
        const QString file = QDir::temp().filePath("fuzz-seed.docx");
        if (streamed)
            fixture::writeStreamed(entries, file.toStdString());
        else
            fixture::write(entries, file.toStdString());
        const std::string bytes = fixture::readFile(file.toStdString());
        QFile::remove(file);
        return QByteArray::fromStdString(bytes);
    };

    QTest::newRow("plain") << zipOf(withSection("<w:p><w:r><w:t>Body</w:t></w:r></w:p>"));
    // A body with no sectPr at all.
    QTest::newRow("no-section") << zipOf(fixture::document("<w:p/>"));

    auto withPicture = withSection("<w:p><w:r><w:t>Body</w:t></w:r></w:p>");
    // The header holds an inline picture whose relationship lives in the header's own rels part,
    // with the image bytes at the target path and an unrelated customXml part alongside.
    fixture::addStory(
            withPicture, "header", "default",
            "<w:p>" + fixture::inlineImage("rIdPic", 1) + "</w:p>",
            R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rIdPic" Type=")"
                    + fixture::relBase + R"(image" Target="media/image1.png"/></Relationships>)");
    withPicture["word/media/image1.png"] = fixture::png();
    withPicture["customXml/item1.xml"] = "<root><unknown a=\"1\"/></root>";
    QTest::newRow("header-picture") << zipOf(withPicture);
    // The same package as header-picture, written by the streamed writer.
    QTest::newRow("streamed") << zipOf(withPicture, true);

    // titlePg turns on the first-page header and evenAndOddHeaders in settings turns on the even
    // footer, so first, even and default stories are all in use.
    auto variants = fixture::document("<w:p/><w:sectPr><w:titlePg/></w:sectPr>",
                                      "<w:evenAndOddHeaders/>");
    fixture::addStory(variants, "header", "first", "<w:p><w:r><w:t>First</w:t></w:r></w:p>");
    fixture::addStory(
            variants, "footer", "even",
            R"(<w:p><w:fldSimple w:instr=" PAGE "><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>)");
    fixture::addStory(
            variants, "footer", "default",
            "<w:tbl><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>");
    QTest::newRow("first-even-table") << zipOf(variants);

    QTest::newRow("frames") << zipOf(withSection(
            R"(<w:p><w:pPr><w:framePr w:w="2000" w:wrap="around" w:hAnchor="page" w:x="1000" w:y="1"/></w:pPr><w:r><w:t>Framed</w:t></w:r></w:p>)"));
    // A main part long enough that saving it reuses the compressed form of its beginning.
    std::string longBody;
    // Each paragraph adds about 40 characters, so the loop stops after roughly 300 paragraphs,
    // once the body reaches 12000 characters.
    for (int i = 0; longBody.size() < 12000; ++i)
        longBody += "<w:p><w:r><w:t>Line " + std::to_string(i) + "</w:t></w:r></w:p>";
    QTest::newRow("long-body") << zipOf(withSection(longBody));
    // Blocks between a section break and frames, left out of the main part's tree until
    // something needs them.
    std::string blocks = "<w:p><w:r><w:t>First</w:t></w:r></w:p>";
    for (int i = 0; i < 4; ++i)
        blocks += "<w:p><w:r><w:t>Line</w:t></w:r></w:p><w:tbl><w:tr><w:tc><w:p/></w:tc></w:tr>"
                  "</w:tbl>";
    // A paragraph with its own sectPr marks a section break; it is followed by two framed
    // paragraphs, each with an empty paragraph after it.
    blocks += R"(<w:p><w:pPr><w:sectPr><w:titlePg/></w:sectPr></w:pPr></w:p><w:p/>)"
              R"(<w:p><w:pPr><w:framePr w:w="2000" w:y="1"/></w:pPr></w:p><w:p/>)"
              R"(<w:p><w:pPr><w:framePr w:w="2000" w:y="1"/></w:pPr></w:p><w:p/>)";
    QTest::newRow("sections-frames-body") << zipOf(withSection(blocks));
    QTest::newRow("protected-without-password") << zipOf(withSection(
            "<w:p/>", R"(<w:documentProtection w:edit="readOnly" w:enforcement="1"/>)"));

    // Each .docx in the fixture directory becomes a row tagged with its name minus the
    // five-character .docx suffix.
    for (const QString &name : QDir(FIXTURE_DATA_DIR).entryList({"*.docx"})) {
        QFile file(QDir(FIXTURE_DATA_DIR).filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QTest::newRow(qPrintable(name.chopped(5))) << file.readAll();
    }
}

void TestFuzzSeeds::seedsOpenEditAndSave()
{
    QFETCH(QByteArray, bytes);
    // The seed is written before anything is opened, so the corpus keeps it even if the engine
    // fails on it below.
    QVERIFY(QDir().mkpath(FUZZ_SEED_DIR));
    const std::string seed = QDir(FUZZ_SEED_DIR)
                                     .filePath(QString(QTest::currentDataTag()) + ".docx")
                                     .toStdString();
    fixture::writeFile(seed, bytes.toStdString());

    QTemporaryDir scratch;
    const std::string out = scratch.filePath("out.docx").toStdString();
    EngineSession session;
    auto app = session.automation->createApplication();
    WordDocument &document = app->Documents().Open(seed);
    // Protection is removed before typing; as the protection tests show, this call throws for a
    // password-protected document.
    if (document.ProtectionType() != WordConstants::wdNoProtection)
        document.Unprotect();
    // Moving the view to the current page's header sends the typing below into a header story.
    document.ActiveWindow().ActivePane().View().setSeekView(WordConstants::wdSeekCurrentPageHeader);
    document.ActiveWindow().Selection().TypeText("Seed");
    document.SaveAs(out);
    app->Quit();
    // count is 1 when the saved package contains the main part, and 0 otherwise.
    QVERIFY(fixture::read(out).count("word/document.xml"));
}

QTEST_GUILESS_MAIN(TestFuzzSeeds)
#include "tst_fuzzseeds.moc"
