#include "deflatecache.h"
#include "enginetestutil.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

// Opening and saving packages: what is kept, what is refused, and that a failed save
// never damages what was there.
class TestPackage : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }
    static fixture::Entries richDocument();
private slots:
    void saveWithoutChangesKeepsEveryEntryByteIdentical();
    void headerEditLeavesOtherEntriesByteIdenticalAndMarkupIntact();
    void roundTripOfChangedPartKeepsWhitespacePrefixesAndIgnorable();
    void badInputIsRefusedWithAClearError_data();
    void badInputIsRefusedWithAClearError();
    void zipBombPartIsRefusedBeforeInflating();
    void missingFolderAndUnreadableInputs();
    void refusedSavesLeaveTheTargetAlone();
    void saveThatFailsMidwayKeepsTheOriginalAndLeavesNoTemporaryFile();
    void replacingAFileKeepsItsPermissions();
    void quitDiscardsUnsavedChanges();
    void streamedPackageIsCopiedIntact();
    void packagesOfEveryLayoutAreEditedIntact_data();
    void packagesOfEveryLayoutAreEditedIntact();
    void zipIrregularitiesOtherReadersAcceptAreOpened_data();
    void zipIrregularitiesOtherReadersAcceptAreOpened();
    void strictDocumentIsEditedAndStaysStrict();
    void contentTypesMatchPartNamesWhateverTheirCase();
    void fontNamesAreTheInstalledFamilies();
    void deflatedFormsAreReusedOnlyForTheSameBytesAndLevel();

private:
    // The engine refuses parts that inflate past this many bytes.
    static size_t inflateBound() { return 256u << 20; }
};

fixture::Entries TestPackage::richDocument()
{
    auto entries = fixture::document(
            R"(<w:p><w:r><w:t xml:space="preserve"> </w:t></w:r><w:r><w:t>Body</w:t></w:r></w:p>)"
            R"(<w:sectPr><w:pgSz w:w="11906" w:h="16838"/></w:sectPr>)");
    fixture::addStory(entries, "header", "default", "<w:p><w:r><w:t>Page</w:t></w:r></w:p>");
    entries["word/media/image1.png"] = fixture::png();
    entries["customXml/item1.xml"] = "<root><unknown a=\"1\"/></root>";
    return entries;
}

void TestPackage::saveWithoutChangesKeepsEveryEntryByteIdentical()
{
    fixture::write(richDocument(), path("in.docx"));
    EngineSession session;
    auto app = session.automation->createApplication();
    app->Documents().Open(path("in.docx")).SaveAs(path("out.docx"));
    app->Quit();
    QCOMPARE(fixture::rawEntries(path("out.docx")), fixture::rawEntries(path("in.docx")));
    QCOMPARE(fixture::zipProblems(path("out.docx")), std::string());
}

void TestPackage::headerEditLeavesOtherEntriesByteIdenticalAndMarkupIntact()
{
    auto entries = richDocument();
    // Markup the engine does not know, a foreign prefix list and a single space.
    std::string &doc = entries["word/document.xml"];
    doc.replace(
            doc.find("<w:document "), 12,
            R"(<w:document xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:w14="urn:w14" mc:Ignorable="w14" )");
    fixture::write(entries, path("in.docx"));
    EngineSession session;
    session.editStory(path("in.docx"), 9, path("out.docx"), appendText("Memo"));

    QCOMPARE(changedEntries(path("in.docx"), path("out.docx")), QStringList{"word/header1.xml"});
    const auto out = fixture::read(path("out.docx"));
    QCOMPARE(joined(paragraphTexts(out.at("word/header1.xml"))), std::string("PageMemo"));
    QVERIFY(out.at("word/header1.xml")
                    .rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0)
            == 0);
}

void TestPackage::roundTripOfChangedPartKeepsWhitespacePrefixesAndIgnorable()
{
    auto entries = fixture::document(
            R"(<w:p><w:r><w:t xml:space="preserve"> </w:t></w:r></w:p><w:sectPr></w:sectPr>)");
    std::string &doc = entries["word/document.xml"];
    doc.replace(
            doc.find("<w:document "), 12,
            R"(<w:document xmlns:mc="http://schemas.openxmlformats.org/markup-compatibility/2006" xmlns:w14="urn:w14" mc:Ignorable="w14" )");
    fixture::write(entries, path("in.docx"));
    EngineSession session;
    // Creating a header rewrites the main part (a new reference in sectPr).
    session.editStory(path("in.docx"), 10, path("out.docx"),
                      [](WordSelection &s) { s.TypeText("F"); });
    const std::string out = fixture::read(path("out.docx")).at("word/document.xml");
    QVERIFY(out.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>", 0) == 0);
    QVERIFY2(out.find(R"(<w:t xml:space="preserve"> </w:t>)") != std::string::npos, out.c_str());
    QVERIFY(out.find(R"(mc:Ignorable="w14")") != std::string::npos);
    QVERIFY(out.find(R"(xmlns:w14="urn:w14")") != std::string::npos);
    QVERIFY2(out.find("\n") == std::string::npos, "no indentation is added");
}

void TestPackage::badInputIsRefusedWithAClearError_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected");

    const auto zipOf = [&](const fixture::Entries &entries) {
        fixture::write(entries, path("tmp.zip"));
        return QByteArray::fromStdString(fixture::readFile(path("tmp.zip")));
    };
    const QByteArray good = zipOf(fixture::document("<w:p/>"));

    QTest::newRow("plain text") << QByteArray("just some text") << "is not a Word document";
    QTest::newRow("empty file") << QByteArray() << "is not a Word document";
    QTest::newRow("truncated zip") << good.left(good.size() / 2) << "is damaged";
    QByteArray ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    QByteArray encrypted = ole + QByteArray(504, '\0');
    for (char c : QByteArray("EncryptedPackage"))
        encrypted += QByteArray(1, c) + QByteArray(1, '\0');
    QTest::newRow("encrypted package") << encrypted << "encrypted";
    QTest::newRow("binary 97-2003 document") << ole + QByteArray(1024, '\0') << "97-2003";
    auto noMain = fixture::document("<w:p/>");
    noMain["_rels/.rels"]
            = R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"/>)";
    QTest::newRow("no main document part") << zipOf(noMain) << "no main document part";
    auto broken = fixture::document("<w:p>");
    QTest::newRow("malformed XML") << zipOf(broken) << "not well-formed";
    auto dotdot = fixture::document("<w:p/>");
    dotdot["../evil.txt"] = "x";
    QTest::newRow("entry name with ..") << zipOf(dotdot) << "unsafe name";
    // Two entries of one name: readers disagree on which is the part, and a save would
    // write the first one's bytes under both. Renamed in the bytes, same length.
    auto twice = fixture::document("<w:p/>");
    twice["word/documenz.xml"] = "<other/>";
    QByteArray twiceBytes = zipOf(twice);
    twiceBytes.replace("word/documenz.xml", "word/document.xml");
    QTest::newRow("two entries of one name") << twiceBytes << "two entries named";
    fixture::write(fixture::document("<w:p/>"), path("crc.zip"));
    fixture::setCentralChecksum(path("crc.zip"), "word/document.xml", 0x12345678);
    QTest::newRow("part with a wrong checksum")
            << QByteArray::fromStdString(fixture::readFile(path("crc.zip"))) << "is damaged";
    auto spreadsheet = fixture::document("<w:p/>");
    std::string &types = spreadsheet["[Content_Types].xml"];
    types.replace(types.find("wordprocessingml.document.main+xml"), 34,
                  "spreadsheetml.sheet.main+xml");
    QTest::newRow("another office format") << zipOf(spreadsheet) << "is not a Word document";
    auto foreign = fixture::document("<w:p/>");
    foreign["word/document.xml"] = R"(<doc xmlns="urn:example:not-word"><body/></doc>)";
    QTest::newRow("main part in another vocabulary") << zipOf(foreign) << "not WordprocessingML";
    auto theme = fixture::document("<w:p/>");
    std::string &themeTypes = theme["[Content_Types].xml"];
    themeTypes.replace(themeTypes.find("wordprocessingml.document.main+xml"), 34, "theme+xml");
    QTest::newRow("theme package") << zipOf(theme) << "is not a Word document";
}

void TestPackage::badInputIsRefusedWithAClearError()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    fixture::writeFile(path("bad.docx"), bytes.toStdString());
    EngineSession session;
    auto app = session.automation->createApplication();
    try {
        app->Documents().Open(path("bad.docx"));
        QFAIL("opening must fail");
    } catch (const AutomationError &error) {
        QVERIFY2(QString::fromStdString(error.description()).contains(expected),
                 error.description().c_str());
        QVERIFY(QString::fromStdString(error.description()).contains("bad.docx"));
    }
}

void TestPackage::zipBombPartIsRefusedBeforeInflating()
{
    auto entries = fixture::document("<w:p/>");
    // Highly compressible: a few hundred kilobytes that inflate past the bound.
    entries["word/document.xml"] += std::string(inflateBound() + 1, ' ');
    fixture::write(entries, path("bomb.docx"));
    QVERIFY(QFileInfo(QString::fromStdString(path("bomb.docx"))).size() < 2 * 1024 * 1024);
    EngineSession session;
    auto app = session.automation->createApplication();
    try {
        app->Documents().Open(path("bomb.docx"));
        QFAIL("opening must fail");
    } catch (const AutomationError &error) {
        QVERIFY2(QString::fromStdString(error.description()).contains("sane size"),
                 error.description().c_str());
    }
}

void TestPackage::missingFolderAndUnreadableInputs()
{
    EngineSession session;
    auto app = session.automation->createApplication();
    const auto refuses = [&](const std::string &p, const char *expected) {
        try {
            app->Documents().Open(p);
            return std::string("opened");
        } catch (const AutomationError &error) {
            return error.description().find(expected) != std::string::npos ? std::string()
                                                                           : error.description();
        }
    };
    QCOMPARE(refuses(path("absent.docx"), "could not be found"), std::string());
    QCOMPARE(refuses(m_dir.path().toStdString(), "is a folder"), std::string());
    fixture::write(fixture::document("<w:p/>"), path("locked.docx"));
    ::chmod(path("locked.docx").c_str(), 0);
    if (::geteuid() != 0) // root reads anything
        QCOMPARE(refuses(path("locked.docx"), "permission denied"), std::string());
    ::chmod(path("locked.docx").c_str(), 0644);
}

void TestPackage::refusedSavesLeaveTheTargetAlone()
{
    fixture::write(fixture::document("<w:p/><w:sectPr></w:sectPr>"), path("src.docx"));
    fixture::writeFile(path("readonly.docx"), "original");
    ::chmod(path("readonly.docx").c_str(), 0444);

    EngineSession session;
    auto app = session.automation->createApplication();
    WordDocument &document = EngineSession::openWithHeaderText(*app, path("src.docx"), "x");
    const auto saveFails = [&](const std::string &target, const char *expected) {
        try {
            document.SaveAs(target);
            return std::string("saved");
        } catch (const AutomationError &error) {
            return error.description().find(expected) != std::string::npos ? std::string()
                                                                           : error.description();
        }
    };
    QCOMPARE(saveFails(path("readonly.docx"), "read-only"), std::string());
    QCOMPARE(fixture::readFile(path("readonly.docx")), std::string("original"));
    QCOMPARE(saveFails(path("no/such/folder/out.docx"), "does not exist"), std::string());
    QCOMPARE(saveFails(m_dir.path().toStdString(), "folder"), std::string());
    app->Quit();
}

void TestPackage::saveThatFailsMidwayKeepsTheOriginalAndLeavesNoTemporaryFile()
{
    auto entries = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    entries["word/media/big.bin"] = std::string(200000, 'x') + fixture::png();
    fixture::write(entries, path("full.docx"));
    const std::string original = fixture::readFile(path("full.docx"));

    EngineSession session;
    auto app = session.automation->createApplication();
    WordDocument &document = EngineSession::openWithHeaderText(*app, path("full.docx"), "x");

    // A file-size limit makes the write fail part way, as a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    ::getrlimit(RLIMIT_FSIZE, &old);
    rlimit tight = old;
    tight.rlim_cur = 1024;
    ::setrlimit(RLIMIT_FSIZE, &tight);
    bool failed = false;
    try {
        document.SaveAs(path("full.docx"));
    } catch (const AutomationError &error) {
        failed = true;
        QVERIFY2(error.description().find("full.docx") != std::string::npos,
                 error.description().c_str());
    }
    ::setrlimit(RLIMIT_FSIZE, &old);
    QVERIFY(failed);
    QCOMPARE(fixture::readFile(path("full.docx")), original);
    QCOMPARE(QDir(m_dir.path()).entryList(QStringList{".~fq*"}, QDir::Files | QDir::Hidden),
             QStringList());
    app->Quit();
}

void TestPackage::replacingAFileKeepsItsPermissions()
{
    fixture::write(fixture::document("<w:p/><w:sectPr></w:sectPr>"), path("perm.docx"));
    ::chmod(path("perm.docx").c_str(), 0640);
    EngineSession session;
    session.editStory(path("perm.docx"), 9, path("perm.docx"),
                      [](WordSelection &s) { s.TypeText("x"); });
    struct stat info
    {
    };
    ::stat(path("perm.docx").c_str(), &info);
    QCOMPARE(info.st_mode & 0777, 0640u);
    QCOMPARE(joined(paragraphTexts(fixture::read(path("perm.docx")).at("word/header1.xml"))),
             std::string("x"));
}

void TestPackage::quitDiscardsUnsavedChanges()
{
    fixture::write(fixture::document("<w:p/><w:sectPr></w:sectPr>"), path("q.docx"));
    const std::string original = fixture::readFile(path("q.docx"));
    EngineSession session;
    auto app = session.automation->createApplication();
    WordDocument &document = EngineSession::openWithHeaderText(*app, path("q.docx"), "never saved");
    QVERIFY(!document.Saved());
    app->Quit();
    QCOMPARE(fixture::readFile(path("q.docx")), original);
    QVERIFY_THROWS_EXCEPTION(AutomationError, app->ActiveDocument());
    QVERIFY_THROWS_EXCEPTION(AutomationError, session.automation->attachToRunning());
}

void TestPackage::streamedPackageIsCopiedIntact()
{
    auto entries = richDocument();
    fixture::writeStreamed(entries, path("streamed.docx"));
    EngineSession session;
    session.editStory(path("streamed.docx"), 9, path("out.docx"), appendText("Memo"));
    QCOMPARE(changedEntries(path("streamed.docx"), path("out.docx")),
             QStringList{"word/header1.xml"});
    const auto out = fixture::read(path("out.docx"));
    QCOMPARE(out.at("word/media/image1.png"), fixture::png());
    QCOMPARE(joined(paragraphTexts(out.at("word/header1.xml"))), std::string("PageMemo"));
}

void TestPackage::packagesOfEveryLayoutAreEditedIntact_data()
{
    // Most packages are read whole at open and through the engine's own reading of the
    // zip directory; the rest must come out the same.
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QString>("media");
    QTest::newRow("small and deflated") << "deflated"
                                        << "word/media/image1.png";
    QTest::newRow("larger than what is read whole") << "large"
                                                    << "word/media/image1.png";
    QTest::newRow("a name beyond ASCII") << "deflated"
                                         << "word/media/bild-\u00e4.png";
    QTest::newRow("a part compressed another way") << "bzip2"
                                                   << "word/media/image1.png";
}

void TestPackage::packagesOfEveryLayoutAreEditedIntact()
{
    QFETCH(QString, layout);
    QFETCH(QString, media);
    constexpr int bzip2Method = 12; // the zip format's number for it
    auto entries = richDocument();
    std::string picture = entries.at("word/media/image1.png");
    entries.erase("word/media/image1.png");
    if (layout == "large")
        picture += std::string(17u << 20, 'x'); // stored as it is: the file is that large
    entries[media.toStdString()] = picture;
    if (layout == "large")
        fixture::writeStreamed(entries, path("in.docx"));
    else if (layout == "bzip2")
        fixture::write(entries, path("in.docx"), {{"word/header1.xml", bzip2Method}});
    else
        fixture::write(entries, path("in.docx"));

    EngineSession session;
    session.editStory(path("in.docx"), 9, path("out.docx"), appendText("Memo"));
    QCOMPARE(changedEntries(path("in.docx"), path("out.docx")), QStringList{"word/header1.xml"});
    const auto out = fixture::read(path("out.docx"));
    QCOMPARE(joined(paragraphTexts(out.at("word/header1.xml"))), std::string("PageMemo"));
    QVERIFY(out.at(media.toStdString()) == picture);
}

void TestPackage::zipIrregularitiesOtherReadersAcceptAreOpened_data()
{
    QTest::addColumn<QString>("irregularity");
    QTest::newRow("local times a few seconds off") << "local";
    QTest::newRow("central times zeroed to 1980-01-01") << "central";
    QTest::newRow("bytes after the end record") << "trailing";
}

// Word processors and Python open these; the copy must be consistent whatever the source.
void TestPackage::zipIrregularitiesOtherReadersAcceptAreOpened()
{
    QFETCH(QString, irregularity);
    fixture::write(richDocument(), path("odd.docx"));
    const unsigned time = 7u << 11 | 8u << 5 | 5u; // 07:08:10
    const unsigned date = 44u << 9 | 5u << 5 | 6u; // 2024-05-06
    fixture::setEntryTimes(path("odd.docx"), fixture::ZipHeader::Central, time, date);
    fixture::setEntryTimes(path("odd.docx"), fixture::ZipHeader::Local, time, date);
    if (irregularity == "local")
        fixture::setEntryTimes(path("odd.docx"), fixture::ZipHeader::Local, time + 2, date);
    else if (irregularity == "central")
        fixture::setEntryTimes(path("odd.docx"), fixture::ZipHeader::Central, 0, 1u << 5 | 1u);
    else
        fixture::writeFile(path("odd.docx"), fixture::readFile(path("odd.docx")) + "\r\n\0\0");
    QVERIFY(!fixture::zipProblems(path("odd.docx")).empty());

    EngineSession session; // checks the output with every reader
    session.editStory(path("odd.docx"), 9, path("out.docx"), appendText("Memo"));
    QCOMPARE(changedEntries(path("odd.docx"), path("out.docx")), QStringList{"word/header1.xml"});
    const auto out = fixture::read(path("out.docx"));
    QCOMPARE(joined(paragraphTexts(out.at("word/header1.xml"))), std::string("PageMemo"));
    QCOMPARE(out.at("word/media/image1.png"), fixture::png());
}

void TestPackage::strictDocumentIsEditedAndStaysStrict()
{
    auto entries = richDocument();
    fixture::toStrict(entries);
    fixture::write(entries, path("strict.docx"));
    QVERIFY(entriesInOtherDialect(path("strict.docx"), true).empty());

    EngineSession session;
    session.editStory(path("strict.docx"), 9, path("step.docx"), appendText("Memo"));
    QCOMPARE(changedEntries(path("strict.docx"), path("step.docx")),
             QStringList{"word/header1.xml"});
    // A new footer: a new part, its relationship and content type, a reference.
    session.editStory(path("step.docx"), 10, path("out.docx"), [](WordSelection &s) {
        s.ParagraphFormat().setAlignment(2);
        s.TypeText("Foot");
    });

    QCOMPARE(entriesInOtherDialect(path("out.docx"), true), std::string());
    const auto out = fixture::read(path("out.docx"));
    QCOMPARE(joined(paragraphTexts(out.at("word/header1.xml"))), std::string("PageMemo"));
    const std::string footer = storyPartOf(out, "footer", "default");
    QCOMPARE(joined(paragraphTexts(out.at(footer))), std::string("Foot"));
    QVERIFY2(out.at(footer).find(R"(<w:jc w:val="end"/>)") != std::string::npos,
             out.at(footer).c_str());
    QVERIFY(out.at("word/_rels/document.xml.rels")
                    .find("http://purl.oclc.org/ooxml/officeDocument/relationships/footer")
            != std::string::npos);
    QVERIFY(out.at("word/document.xml").find(R"(w:conformance="strict")") != std::string::npos);
}

void TestPackage::contentTypesMatchPartNamesWhateverTheirCase()
{
    // Part names and extensions in the content types compare without regard to case.
    auto entries = fixture::document("<w:p/><w:sectPr></w:sectPr>");
    std::string &types = entries["[Content_Types].xml"];
    types.replace(types.find("Extension=\"rels\""), 16, "Extension=\"RELS\"");
    types.replace(types.find("/word/document.xml"), 18, "/WORD/Document.XML");
    fixture::write(entries, path("case.docx"));

    EngineSession session;
    session.editStory(path("case.docx"), 9, path("case-out.docx"), appendText("Memo"));
    const auto out = fixture::read(path("case-out.docx"));
    const std::string &written = out.at("[Content_Types].xml");
    // The new header gets its own type; the changed relationships part is typed by the
    // default already there, so no override is added for it.
    QVERIFY2(written.find(R"(PartName="/word/header1.xml")") != std::string::npos, written.c_str());
    QVERIFY2(written.find("document.xml.rels") == std::string::npos, written.c_str());
    QVERIFY(out.at("word/_rels/document.xml.rels").find("header1.xml") != std::string::npos);
}

void TestPackage::fontNamesAreTheInstalledFamilies()
{
    EngineSession session;
    auto app = session.automation->createApplication();
    const std::vector<std::string> fonts = app->FontNames();
    QVERIFY(!fonts.empty());
    QVERIFY(std::is_sorted(fonts.begin(), fonts.end()));
    QVERIFY(std::adjacent_find(fonts.begin(), fonts.end()) == fonts.end());
    // fonts-dejavu-core is installed with the build dependencies.
    QVERIFY(std::find(fonts.begin(), fonts.end(), "DejaVu Sans") != fonts.end());
    app->Quit();
}

QTEST_GUILESS_MAIN(TestPackage)
void TestPackage::deflatedFormsAreReusedOnlyForTheSameBytesAndLevel()
{
    const std::string part = "<Types><Default Extension=\"xml\"/></Types>";
    std::string oneByteOff = part;
    oneByteOff[8] = 'd';
    deflatecache::remember(part, 1, "deflated", 8);
    QVERIFY(deflatecache::find(part, 1) && *deflatecache::find(part, 1) == "deflated");
    QVERIFY(!deflatecache::find(part, 6));
    QVERIFY(!deflatecache::find(oneByteOff, 1));
    QVERIFY(!deflatecache::find(part.substr(1), 1));

    const std::string large(deflatecache::maxTextSize + 1, 'x');
    deflatecache::remember(large, 1, "x", 1);
    QVERIFY(!deflatecache::find(large, 1));

    // A long run of other parts pushes it out, so memory stays bounded.
    for (int i = 0; i < 100; ++i)
        deflatecache::remember(std::to_string(i), 1, "n", 1);
    QVERIFY(!deflatecache::find(part, 1));
}

#include "tst_package.moc"
