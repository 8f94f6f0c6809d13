// Documents written by the engine, read back by LibreOffice and python-docx.
//
// Slow (LibreOffice starts once per document) and dependent on outside programs, so it
// carries the ctest label "interop". A missing reader fails the test with the package to
// install; FOLIOQUILL_SKIP_INTEROP skips it on machines that cannot have them, and
// FOLIOQUILL_KEEP_INTEROP_OUTPUT keeps the written documents for a closer look.

#include "editingframe.h"
#include "engine.h"
#include "fixturedocument.h"
#include "memoryclipboard.h"
#include "otherreaders.h"

#include <QFile>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Wraps text in a single run. xml:space="preserve" keeps leading and trailing spaces, such as the
// one at the end of "Draft " that the expected "Draft Page footer" relies on.
std::string paragraph(const std::string &text)
{
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// relationshipId must name an image relationship of the same story, as templateWithLogo does with
// rIdLogo.
std::string inlineImage(const std::string &relationshipId)
{
    return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"381000\" cy=\"381000\"/>"
           "<wp:docPr id=\"1\" name=\"Logo\"/><a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><pic:pic>"
           "<pic:nvPicPr><pic:cNvPr id=\"1\" name=\"logo.png\"/><pic:cNvPicPr/></pic:nvPicPr>"
           "<pic:blipFill><a:blip r:embed=\""
            + relationshipId
            + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill><pic:spPr><a:xfrm>"
              "<a:off x=\"0\" y=\"0\"/><a:ext cx=\"381000\" cy=\"381000\"/></a:xfrm>"
              "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
              "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
}

const std::string Body = paragraph("Body of the document.");

// Names match the data rows' fixture column. Any other name, "bare" included, gives the body with
// no header and no footer.
FixtureDocument fixture(const QString &name)
{
    if (name == QLatin1String("header and footer"))
        return FixtureDocument(Body)
                .addStory("header", "default", paragraph("Page"))
                .addStory("footer", "default", paragraph("Draft "));
    // With a distinct first page, the first page shows the "first" header, which python-docx
    // reports as first_page_header. The "default" header covers the other pages.
    if (name == QLatin1String("first-page header"))
        return FixtureDocument(Body)
                .addStory("header", "default", paragraph("Default head"))
                .addStory("header", "first", paragraph("First head"))
                .setDistinctFirstPage();
    if (name == QLatin1String("long body")) {
        // Most blocks of a long body stay unparsed text while a header or footer is added.
        std::string body = Body;
        // Forty numbered lines, then a table and a final paragraph, so the document is long and
        // contains a table.
        for (int i = 0; i < 40; ++i)
            body += paragraph("Line " + std::to_string(i) + " of a long body.");
        body += "<w:tbl><w:tr><w:tc>" + paragraph("Cell") + "</w:tc></w:tr></w:tbl>"
                + paragraph("Last line.");
        return FixtureDocument(body).addStory("header", "default", paragraph("Page"));
    }
    return FixtureDocument(Body);
}

// One numbering definition, number 1, whose first level has the given format.
std::string numbering(const std::string &format, const std::string &text)
{
    // Abstract numbering 0 holds the level definition, and num 1 points to it. listParagraph
    // refers to numId 1, so any fixture that has both shows a list in that format.
    return "<w:abstractNum w:abstractNumId=\"0\"><w:nsid w:val=\"0A1B2C3D\"/><w:lvl "
           "w:ilvl=\"0\"><w:start w:val=\"1\"/><w:numFmt w:val=\""
            + format + "\"/><w:lvlText w:val=\"" + text
            + "\"/><w:lvlJc w:val=\"left\"/><w:pPr><w:ind w:left=\"720\" w:hanging=\"360\"/>"
              "</w:pPr></w:lvl></w:abstractNum><w:num w:numId=\"1\"><w:abstractNumId "
              "w:val=\"0\"/></w:num>";
}

// Level 0 of numbering 1. The paragraph only becomes a list item in a fixture that also calls
// setNumbering.
std::string listParagraph(const std::string &text)
{
    return "<w:p><w:pPr><w:numPr><w:ilvl w:val=\"0\"/><w:numId w:val=\"1\"/></w:numPr></w:pPr>"
           "<w:r><w:t>"
            + text + "</w:t></w:r></w:p>";
}

// A template header as users make them: bold text with a page number, a logo, a bulleted
// line, a table.
FixtureDocument templateWithLogo()
{
    const std::string header
            = "<w:p><w:pPr><w:pStyle w:val=\"Header\"/></w:pPr><w:r><w:rPr><w:b/></w:rPr>"
              "<w:t>Template header</w:t></w:r><w:r><w:t xml:space=\"preserve\"> page </w:t>"
              "</w:r><w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>"
            + inlineImage("rIdLogo") + listParagraph("Listed point")
            + "<w:tbl><w:tblPr><w:tblStyle w:val=\"TableGrid\"/><w:tblW w:w=\"0\" "
              "w:type=\"auto\"/></w:tblPr><w:tblGrid><w:gridCol w:w=\"4000\"/></w:tblGrid>"
              "<w:tr><w:tc><w:tcPr><w:tcW w:w=\"4000\" w:type=\"dxa\"/></w:tcPr>"
            + paragraph("Cell text") + "</w:tc></w:tr></w:tbl><w:p/>";
    // The header's image relationship rIdLogo points to media/logo.png, which matches the r:embed
    // in inlineImage. The numbering gives the listed line a bullet format.
    return FixtureDocument(paragraph("Template body."))
            .addStory("header", "default", header, {{"rIdLogo", "image", "media/logo.png"}})
            .addMedia("logo.png", tinyPng())
            .setNumbering(numbering("bullet", "\xE2\x80\xA2"));
}

// Shared by every typing test. checkTypedFormatting expects Arial, 10.5 points, bold, italic,
// underline and centred paragraphs. It expects the colour 0x336699 to read back as "996633", with
// its bytes in reverse order.
const TextFormat Format{
        "Arial", "10.5", 0x336699, true, true, true, WordConstants::wdAlignParagraphCenter};

// A story that python-docx did not report reads as an undefined value with an empty paragraph
// array, so an absent story gives an empty list.
QStringList paragraphTexts(const QJsonValue &story)
{
    QStringList texts;
    for (const QJsonValue &paragraph : story[QLatin1String("paragraphs")].toArray())
        texts << paragraph[QLatin1String("text")].toString();
    return texts;
}

// The file's bytes as hex, or an empty string if the file cannot be opened. Two readings compare
// equal only if the content is unchanged.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : QString();
}

} // namespace

class TestInterop : public QObject
{
    Q_OBJECT

public:
    // m_clipboard is declared before m_automation, so it is constructed first and the engine is
    // created with a live clipboard. Reordering the members would break this.
    TestInterop()
        : m_automation(createEngineAutomation(m_clipboard))
    {
    }

private:
    QString path(const QString &name) const { return m_folder.filePath(name); }

    // writePackage reports success with an empty string. Any other text is logged and turns into a
    // failed QVERIFY in the caller.
    bool writeFixture(const FixtureDocument &document, const QString &file)
    {
        const std::string error = writePackage(file.toStdString(), document.entries());
        if (!error.empty())
            qWarning("%s", error.c_str());
        return error.empty();
    }

    // The typed text must be exactly the formatted runs, and carry every property.
    void checkTypedFormatting(const QJsonValue &story, const QString &typed)
    {
        QString formattedText;
        for (const QJsonValue &paragraph : story[QLatin1String("paragraphs")].toArray()) {
            // The default of -1 makes a paragraph without an alignment fail instead of passing as
            // 0.
            QCOMPARE(paragraph[QLatin1String("alignment")].toInt(-1), 1); // centre
            for (const QJsonValue &run : paragraph[QLatin1String("runs")].toArray()) {
                if (!run[QLatin1String("bold")].toBool())
                    continue;
                formattedText += run[QLatin1String("text")].toString();
                QCOMPARE(run[QLatin1String("font")].toString(), QStringLiteral("Arial"));
                QCOMPARE(run[QLatin1String("size")].toDouble(), 10.5);
                QCOMPARE(run[QLatin1String("color")].toString(), QStringLiteral("996633"));
                QVERIFY(run[QLatin1String("italic")].toBool());
                QVERIFY(run[QLatin1String("underline")].toBool());
            }
        }
        QCOMPARE(formattedText, QString(typed).remove(QLatin1Char('\r')).remove('\n'));
    }

    MemoryClipboard m_clipboard;
    std::unique_ptr<WordAutomation> m_automation;
    QTemporaryDir m_folder;
    // Created in initTestCase once the temporary folder is known to be valid, with its profile
    // inside that folder.
    std::unique_ptr<LibreOffice> m_libreOffice;

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("FOLIOQUILL_SKIP_INTEROP"))
            QSKIP("FOLIOQUILL_SKIP_INTEROP is set");
        // A missing reader fails the test with the package to install, instead of skipping it.
        QVERIFY2(!LibreOffice::executable().isEmpty(),
                 "soffice not found: the interop checks need LibreOffice "
                 "(Debian package libreoffice-writer-nogui, see tools/setup-debian.sh)");
        QVERIFY2(QProcess::execute(systemPython(),
                                   {QStringLiteral("-c"), QStringLiteral("import docx")})
                         == 0,
                 "the system python3 cannot import docx: the interop checks need the Debian "
                 "package python3-docx (see tools/setup-debian.sh)");
        QVERIFY(m_folder.isValid());
        if (qEnvironmentVariableIsSet("FOLIOQUILL_KEEP_INTEROP_OUTPUT")) {
            m_folder.setAutoRemove(false);
            qInfo("documents kept in %s", qPrintable(m_folder.path()));
        }
        // One LibreOffice object with its profile inside the temporary folder serves every test.
        m_libreOffice = std::make_unique<LibreOffice>(path(QStringLiteral("profile")));
    }

    void typedTextReachesOtherReaders_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<int>("seekView");
        QTest::addColumn<QString>("typed");
        // The story key in python-docx's output, such as header, footer or first_page_header.
        QTest::addColumn<QString>("story"); // as python-docx names it
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("otherStory");
        QTest::addColumn<QStringList>("otherExpected"); // empty: absent or blank

        const int header = WordConstants::wdSeekCurrentPageHeader;
        const int footer = WordConstants::wdSeekCurrentPageFooter;
        // The typed text is appended to the story's last paragraph with no separator, so "Page"
        // and "Memo" give "PageMemo".
        QTest::newRow("appended to an existing header")
                << "header and footer" << header << "Memo"
                << "header" << QStringList{"PageMemo"} << "footer" << QStringList{"Draft "};
        QTest::newRow("appended to an existing footer")
                << "header and footer" << footer << "Page footer"
                << "footer" << QStringList{"Draft Page footer"} << "header" << QStringList{"Page"};
        QTest::newRow("header created where none existed")
                << "bare" << header << "Created header"
                << "header" << QStringList{"Created header"} << "footer" << QStringList{};
        // "\r\n" splits the typed text into two paragraphs of the newly created footer.
        QTest::newRow("footer created, two lines")
                << "bare" << footer << "Line one\r\nLine two"
                << "footer" << QStringList{"Line one", "Line two"} << "header" << QStringList{};
        QTest::newRow("footer created after a long body")
                << "long body" << footer << "Long footer"
                << "footer" << QStringList{"Long footer"} << "header" << QStringList{"Page"};
        // The leading space separates the typed text from "First head". The default header must
        // stay "Default head".
        QTest::newRow("first-page header of a distinct first page")
                << "first-page header" << header << " appended"
                << "first_page_header" << QStringList{"First head appended"} << "header"
                << QStringList{"Default head"};
    }

    void typedTextReachesOtherReaders()
    {
        QFETCH(QString, fixture);
        QFETCH(int, seekView);
        QFETCH(QString, typed);
        QFETCH(QString, story);
        QFETCH(QStringList, expected);
        QFETCH(QString, otherStory);
        QFETCH(QStringList, otherExpected);

        // The data tag names the files, so "appended to an existing header" writes
        // appended-to-an-existing-header-in.docx and appended-to-an-existing-header.docx.
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-');
        const QString input = path(name + QStringLiteral("-in.docx"));
        const QString output = path(name + QStringLiteral(".docx"));
        // "::fixture" reaches the namespace function, because the local QString fetched above has
        // the same name.
        QVERIFY(writeFixture(::fixture(fixture), input));
        // An AutomationError becomes a test failure that shows the engine's number and
        // description.
        try {
            typeIntoStory(*m_automation, input.toStdString(), output.toStdString(), seekView,
                          Format, typed.toStdString());
        } catch (const AutomationError &error) {
            QFAIL(qPrintable(QStringLiteral("engine error %1: %2")
                                     .arg(error.number())
                                     .arg(QString::fromStdString(error.description()))));
        }

        QString error;
        const QJsonObject docx = readWithPythonDocx(output, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY2(docx[story].isObject(), qPrintable(QStringLiteral("python-docx: no ") + story));
        QCOMPARE(paragraphTexts(docx[story]), expected);
        checkTypedFormatting(docx[story], typed);
        // For an empty expectation the joined texts must be empty, which accepts both an absent
        // story and one with only blank paragraphs.
        if (otherExpected.isEmpty())
            QCOMPARE(paragraphTexts(docx[otherStory]).join(QString()), QString());
        else
            QCOMPARE(paragraphTexts(docx[otherStory]), otherExpected);

        const LibreOfficeReading shown = m_libreOffice->read(output, path(name));
        QVERIFY2(shown.error.isEmpty(), qPrintable(shown.error));
        // LibreOffice's reading has only a header and a footer for the first page. For the
        // first-page row that header is the first-page header.
        const std::optional<QString> &pageOne = story == "footer" ? shown.footer : shown.header;
        QVERIFY2(pageOne.has_value(), "LibreOffice shows no such story on the first page");
        // The paragraphs are joined with spaces and simplified, so ["Line one", "Line two"] must
        // read "Line one Line two".
        QCOMPARE(*pageOne, expected.join(' ').simplified());
    }

    void templateHeaderPastedReachesOtherReaders()
    {
        const QString templatePath = path(QStringLiteral("template.docx"));
        const QString input = path(QStringLiteral("paste-target-in.docx"));
        const QString output = path(QStringLiteral("paste-target.docx"));
        QVERIFY(writeFixture(templateWithLogo(), templatePath));
        // The target numbers its own list with the same ids the template uses.
        QVERIFY(writeFixture(FixtureDocument(Body + listParagraph("Numbered body line"))
                                     .addStory("header", "default", paragraph("Old header"))
                                     .addStory("footer", "default", paragraph("Target footer"))
                                     .setNumbering(numbering("decimal", "%1.")),
                             input));
        const QString templateBefore = readAll(templatePath);
        try {
            copyHeaderToClipboard(*m_automation, templatePath.toStdString());
            pasteHeaderFromClipboard(*m_automation, input.toStdString(), output.toStdString());
        } catch (const AutomationError &error) {
            QFAIL(qPrintable(QStringLiteral("engine error %1: %2")
                                     .arg(error.number())
                                     .arg(QString::fromStdString(error.description()))));
        }
        QVERIFY2(readAll(templatePath) == templateBefore, "the template file was changed");

        QString error;
        const QJsonObject docx = readWithPythonDocx(output, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QJsonValue header = docx[QLatin1String("header")];
        const QStringList texts = paragraphTexts(header);
        // The page field follows the bold text in the first paragraph, so only the start of that
        // paragraph is compared.
        QVERIFY2(!texts.isEmpty() && texts.first().startsWith(QLatin1String("Template header")),
                 qPrintable(texts.join('|')));
        QVERIFY2(!texts.join('|').contains(QLatin1String("Old header")),
                 qPrintable(texts.join('|')));
        // python-docx's dump lists the header's table cell texts and its images' content types.
        QCOMPARE(header[QLatin1String("tables")].toArray(), QJsonArray{"Cell text"});
        QCOMPARE(header[QLatin1String("images")].toArray(), QJsonArray{"image/png"});
        QString listed;
        for (const QJsonValue &paragraph : header[QLatin1String("paragraphs")].toArray())
            if (paragraph[QLatin1String("text")].toString() == QLatin1String("Listed point"))
                listed = paragraph[QLatin1String("list")].toString();
        QCOMPARE(listed, QStringLiteral("bullet")); // the template's list, not the target's
        QCOMPARE(paragraphTexts(docx[QLatin1String("footer")]), QStringList{"Target footer"});

        const LibreOfficeReading shown = m_libreOffice->read(output, path(QStringLiteral("paste")));
        QVERIFY2(shown.error.isEmpty(), qPrintable(shown.error));
        QVERIFY2(shown.header.has_value(), "LibreOffice shows no header");
        QVERIFY2(shown.header->startsWith(QLatin1String("Template header")),
                 qPrintable(*shown.header));
        QVERIFY2(shown.header->contains(QLatin1String("Cell text")), qPrintable(*shown.header));
        QVERIFY2(!shown.header->contains(QLatin1String("Old header")), qPrintable(*shown.header));
        QVERIFY2(shown.headerHasImage, "LibreOffice shows no image in the pasted header");
        QVERIFY2(shown.headerHasList, "LibreOffice shows no list in the pasted header");
        QVERIFY2(shown.header->contains(QLatin1String("Listed point")), qPrintable(*shown.header));
        // The paste replaces only the header. The target's footer must be left as it was.
        QCOMPARE(shown.footer.value_or(QString()), QStringLiteral("Target footer"));
    }

    // python-docx knows only the transitional names, so LibreOffice alone reads this one.
    void strictDocumentStaysStrictAndShowsItsHeaderAndFooter()
    {
        const QString input = path(QStringLiteral("strict-in.docx"));
        const QString step = path(QStringLiteral("strict-step.docx"));
        const QString output = path(QStringLiteral("strict.docx"));
        const FixtureDocument document
                = FixtureDocument(Body).addStory("header", "default", paragraph("Page"));
        // The fixture's entries are turned into a strict package before they are written.
        const std::string written = writePackage(input.toStdString(), toStrict(document.entries()));
        QVERIFY2(written.empty(), written.c_str());
        try {
            // The header is typed into a step file, and the footer is created from that step. The
            // second call therefore reads the first call's output, so the strict form has to
            // survive a write.
            typeIntoStory(*m_automation, input.toStdString(), step.toStdString(),
                          WordConstants::wdSeekCurrentPageHeader, Format, " Memo");
            typeIntoStory(*m_automation, step.toStdString(), output.toStdString(),
                          WordConstants::wdSeekCurrentPageFooter, Format, "Created footer");
        } catch (const AutomationError &error) {
            QFAIL(qPrintable(QStringLiteral("engine error %1: %2")
                                     .arg(error.number())
                                     .arg(QString::fromStdString(error.description()))));
        }
        QProcess unzip; // every entry, inflated
        // "unzip -p" prints every entry, inflated, one after another, so one search covers the
        // whole package.
        unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), output});
        QVERIFY2(unzip.waitForFinished(60000) && unzip.exitCode() == 0, "unzip -p failed");
        const QByteArray parts = unzip.readAllStandardOutput();
        // The footer was created by the engine, so its relationship type in the strict namespace
        // shows that new parts are written strict too.
        QVERIFY(parts.contains("purl.oclc.org/ooxml/officeDocument/relationships/footer"));
        for (const char *transitional : {"schemas.openxmlformats.org/wordprocessingml",
                                         "schemas.openxmlformats.org/officeDocument"})
            QVERIFY2(!parts.contains(transitional), transitional);

        const LibreOfficeReading shown
                = m_libreOffice->read(output, path(QStringLiteral("strict")));
        QVERIFY2(shown.error.isEmpty(), qPrintable(shown.error));
        // The header shows "Page Memo": the typed " Memo" brings its own space.
        QCOMPARE(shown.header.value_or(QString()), QStringLiteral("Page Memo"));
        QCOMPARE(shown.footer.value_or(QString()), QStringLiteral("Created footer"));
    }
};

// The test needs no GUI, so it runs under a core application.
QTEST_GUILESS_MAIN(TestInterop)
#include "tst_interop.moc"
