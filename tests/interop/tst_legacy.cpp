/*
 * Edits legacy documents (binary, template, rich text and OpenDocument) through the office suite's
 * automation interface, then checks the results with a separate reader. initTestCase runs every
 * edit first and records each automation error in m_failures under its output path. It then
 * converts the inputs, the Word packages and the outputs in three batches into the before,
 * before-packages and after folders, and asserts that the suite started only once. The data-driven
 * slots compare readings from those folders, so they depend on initTestCase having run. frameStep,
 * storyLengthCountsTextAndParagraphMarks and encryptedDocumentIsRefusedUnchanged make their own
 * edits and readings instead.
 */
#include "editingframe.h"
#include "engine.h"
#include "legacyreader.h"
#include "memoryclipboard.h"
#include "officesuite.h"
#include "otherreaders.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>

// Legacy documents (made by LibreOffice from the sources in tests/officesuite/data) edited
// through LibreOffice behind the automation interface, as a run edits them, and read back by
// a fresh LibreOffice process of the test's own.
class TestLegacy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Handed both to the engine automation and to the suite wrapper at construction, so a header
    // copied by one is there for the other to paste.
    MemoryClipboard m_clipboard;
    std::unique_ptr<OfficeSuiteAutomation> m_automation;
    std::unique_ptr<LegacyReader> m_reader;
    // Filled by tryEdit and checked by verifyWritten; a path that is missing here means its edit
    // threw no AutomationError.
    QMap<QString, QString> m_failures; // output: why the edit failed

    static QString fixture(const QString &name)
    {
        // Names starting with "libreoffice-" resolve to the docx fixture folder and all others to
        // the legacy one. For example, "libreoffice-header.docx" comes from the docx folder, while
        // "header-footer-firstpage.docx" comes from the legacy folder.
        if (name.startsWith("libreoffice-"))
            return QStringLiteral(FOLIOQUILL_DOCX_FIXTURES "/") + name;
        return QStringLiteral(FOLIOQUILL_LEGACY_FIXTURES "/") + name;
    }

    static QStringList fixtures()
    {
        // initTestCase edits these and editsEveryFormat_data lists them, both crossed with
        // operations(). A name added here gets every operation in both places.
        return {"header-footer-firstpage.doc", "no-header.doc",
                "letter-template.dot",         "rich-text.rtf",
                "open-document.odt",           "table-picture.doc"};
    }

    // The templates' headers hold a picture and a page number field; the docx template's
    // also bold red text in a centred paragraph.
    static QStringList operations() { return {"append", "replace", "template", "docx-template"}; }

    // Word packages given a legacy template's header (the same formatted header, saved by
    // the suite in its binary format).
    static QStringList wordPackages()
    {
        // initTestCase edits these with the "legacy-template" operation and reads them back
        // separately into before-packages.
        return {"header-footer-firstpage.docx", "libreoffice-header.docx"};
    }

    QString outputOf(const QString &operation, const QString &name) const
    {
        // Keeps the input's file name and suffix behind an operation prefix. For example,
        // ("replace", "rich-text.rtf") gives out/replace-rich-text.rtf.
        return m_dir.filePath("out/" + operation + "-" + name);
    }

    // Edits as a run does.
    void edit(const QString &operation, const QString &name)
    {
        const std::string in = fixture(name).toStdString();
        const std::string out = outputOf(operation, name).toStdString();
        // Three operations match: "template", "docx-template" and "legacy-template", which is used
        // only for the Word packages and takes the last branch, styled-template.doc. The source
        // header goes onto the shared clipboard first and is then pasted into the input, which is
        // saved as out.
        if (operation.endsWith("template")) {
            const QString source = operation == "template" ? "header-template.doc"
                    : operation == "docx-template"         ? "styled-template.docx"
                                                           : "styled-template.doc";
            copyHeaderToClipboard(*m_automation, fixture(source).toStdString());
            pasteHeaderFromClipboard(*m_automation, in, out);
        } else if (operation == "replace") {
            // Selects the whole footer story and deletes it before typing, so the old footer does
            // not survive. editsEveryFormat expects the two typed lines to read back as "Replaced
            // footer second line".
            runEditingFrame(*m_automation, in, out, WordConstants::wdSeekCurrentPageFooter,
                            [](WordSelection &selection) {
                                selection.WholeStory();
                                selection.TypeBackspace();
                                selection.TypeText("Replaced footer\nsecond line");
                            });
        } else {
            // Blue (0x0000FF), 14 point, DejaVu Sans, centred. The leading space in the typed text
            // is why editsEveryFormat expects the old header followed by " appended text".
            const TextFormat format{"DejaVu Sans",
                                    "14",
                                    0x0000FF,
                                    true,
                                    false,
                                    false,
                                    WordConstants::wdAlignParagraphCenter};
            typeIntoStory(*m_automation, in, out, WordConstants::wdSeekCurrentPageHeader, format,
                          " appended text");
        }
    }

    void tryEdit(const QString &operation, const QString &name, QStringList &outputs)
    {
        // Catches the error instead of letting it propagate, so one failed edit does not stop the
        // remaining edits in initTestCase.
        try {
            edit(operation, name);
        } catch (const AutomationError &error) {
            m_failures[outputOf(operation, name)] = QString::fromStdString(error.description());
        }
        // The output path is added even after a failure, so the batch conversion gets the full
        // list and the failure is reported per row by verifyWritten.
        outputs << outputOf(operation, name);
    }

    // The formatted template header as a fresh LibreOffice shows it.
    static void verifyStyledHeader(const LegacyReading &reading)
    {
        QVERIFY2(reading.firstPageHeader.startsWith("Styled template header, page"),
                 qPrintable(reading.firstPageHeader));
        QVERIFY(reading.headerHasPicture);
        QVERIFY2(reading.headerHasPageNumber, qPrintable(reading.headerXml));
        // Looks up the automatic style of the span holding the text in the header, then its
        // definition in the whole document XML, where the bold and colour properties live.
        const QString span = LegacyReader::spanStyleOf(reading.headerXml, "Styled template header");
        const QString character = LegacyReader::styleDefinition(reading.xml, span);
        QVERIFY2(character.contains(R"(fo:font-weight="bold")"), qPrintable(reading.headerXml));
        QVERIFY2(character.contains(R"(fo:color="#c00000")"), qPrintable(character));
        const QString paragraph = LegacyReader::paragraphStyleOf(reading.headerXml, "Styled");
        QVERIFY2(LegacyReader::styleDefinition(reading.xml, paragraph)
                         .contains(R"(fo:text-align="center")"),
                 qPrintable(paragraph + ": "
                            + LegacyReader::styleDefinition(reading.xml, paragraph)));
    }

    void verifyWritten(const QString &output)
    {
        // Reports the recorded automation error first, which explains the failure better than a
        // missing or wrong-format file would.
        QVERIFY2(!m_failures.contains(output), qPrintable(m_failures.value(output)));
        QVERIFY2(LegacyReader::ofFormat(output), qPrintable(output + " lost its format"));
    }

    static QByteArray contentOf(const QString &path)
    {
        QFile file(path);
        // An unreadable file yields an empty array, so a comparison against a non-empty original
        // then fails.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

private slots:
    void initTestCase()
    {
        // Skipping here leaves m_automation null, which is why cleanupTestCase checks it.
        if (!OfficeSuiteAutomation::built())
            QSKIP("built without the LibreOffice SDK");
        QVERIFY(m_dir.isValid());
        QVERIFY(QDir().mkpath(m_dir.filePath("out")));
        m_reader = std::make_unique<LegacyReader>(m_dir.filePath("reader"));
        m_automation = std::make_unique<OfficeSuiteAutomation>(createEngineAutomation(m_clipboard),
                                                               m_clipboard);
        // Every edit first, then one reader process for all inputs and outputs.
        QStringList inputs;
        QStringList outputs;
        for (const QString &name : fixtures()) {
            inputs << fixture(name);
            for (const QString &operation : operations())
                tryEdit(operation, name, outputs);
        }
        for (const QString &name : wordPackages())
            tryEdit("legacy-template", name, outputs);
        // Every edit above, including failed ones, must have shared one suite process.
        QCOMPARE(m_automation->suiteStarts(), 1);
        QVERIFY(m_reader->convertAll(inputs, m_dir.filePath("before")));
        // Apart: a package may share its base name with a legacy fixture.
        QStringList packages;
        for (const QString &name : wordPackages())
            packages << fixture(name);
        QVERIFY(m_reader->convertAll(packages, m_dir.filePath("before-packages")));
        QVERIFY(m_reader->convertAll(outputs, m_dir.filePath("after")));
    }

    void cleanupTestCase()
    {
        // Skipped when initTestCase stopped before creating the automation.
        if (m_automation)
            m_automation->endRun();
    }

    void editsEveryFormat_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("operation");
        for (const QString &name : fixtures())
            for (const QString &operation : operations())
                QTest::addRow("%s %s", qPrintable(name), qPrintable(operation))
                        << name << operation;
    }

    void editsEveryFormat()
    {
        QFETCH(QString, name);
        QFETCH(QString, operation);
        const QString output = outputOf(operation, name);
        verifyWritten(output);
        // Each reading is looked up by its own document path in the folder its batch was converted
        // into: the fixture in before, the output in after.
        const LegacyReading before = LegacyReader::read(m_dir.filePath("before"), fixture(name));
        const LegacyReading after = LegacyReader::read(m_dir.filePath("after"), output);
        // Guards against a pass where both bodies read as empty.
        QVERIFY(!before.body.isEmpty());
        QCOMPARE(after.body, before.body);
        if (operation == "docx-template") {
            verifyStyledHeader(after);
            QCOMPARE(after.firstPageFooter, before.firstPageFooter);
        } else if (operation == "template") {
            QVERIFY2(after.firstPageHeader.startsWith("Brindlecote template header, page"),
                     qPrintable(after.firstPageHeader));
            QVERIFY(after.headerHasPicture);
            QVERIFY(after.headerHasPageNumber);
            QCOMPARE(after.firstPageFooter, before.firstPageFooter);
        } else if (operation == "replace") {
            QCOMPARE(after.firstPageFooter, QStringLiteral("Replaced footer second line"));
            QCOMPARE(after.firstPageHeader, before.firstPageHeader);
        } else {
            // A document with no header gets just the typed text without the leading space. For
            // example, no-header.doc expects "appended text", while a header "H" expects "H
            // appended text".
            const QString expected = before.firstPageHeader.isEmpty()
                    ? QStringLiteral("appended text")
                    : before.firstPageHeader + " appended text";
            QCOMPARE(after.firstPageHeader, expected);
        }
    }

    // Counted as the automation model counts: text, then one per paragraph mark.
    void storyLengthCountsTextAndParagraphMarks_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("length");
        // A header that did not exist has no text and only its final paragraph mark, so its length
        // is 1. Likewise, "ab\rc" is three characters of text plus the "\r" mark and the final
        // mark, giving 5.
        QTest::newRow("header the document did not have") << "no-header.doc"
                                                          << "" << 1;
        // By the same rule, 20 means nineteen characters of text and the one paragraph mark.
        QTest::newRow("one line") << "open-document.odt"
                                  << "" << 20;
        QTest::newRow("what was just typed") << "no-header.doc"
                                             << "ab\rc" << 5;
    }

    void storyLengthCountsTextAndParagraphMarks()
    {
        QFETCH(QString, name);
        QFETCH(QString, typed);
        QFETCH(int, length);
        long measured = 0;
        runEditingFrame(*m_automation, fixture(name).toStdString(),
                        m_dir.filePath("out/length-" + name).toStdString(),
                        WordConstants::wdSeekCurrentPageHeader, [&](WordSelection &selection) {
                            // Moves to the end of the story so typed text is added after any
                            // existing content and the length covers the whole story.
                            selection.EndKey(WordConstants::wdStory);
                            if (!typed.isEmpty())
                                selection.TypeText(typed.toStdString());
                            measured = selection.StoryLength();
                        });
        QCOMPARE(measured, long(length));
    }

    void legacyTemplateIntoWordPackage_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : wordPackages())
            QTest::addRow("%s", qPrintable(name)) << name;
    }

    // The engine edits the package; the header comes from the suite as the body of a
    // Word package of its own.
    void legacyTemplateIntoWordPackage()
    {
        QFETCH(QString, name);
        const QString output = outputOf("legacy-template", name);
        verifyWritten(output);
        const LegacyReading before
                = LegacyReader::read(m_dir.filePath("before-packages"), fixture(name));
        const LegacyReading after = LegacyReader::read(m_dir.filePath("after"), output);
        QVERIFY(!before.body.isEmpty());
        QCOMPARE(after.body, before.body);
        QCOMPARE(after.firstPageFooter, before.firstPageFooter);
        verifyStyledHeader(after);
        // Stops before the second reading, whose checks would only repeat the failure.
        if (QTest::currentTestFailed())
            return;

        QString error;
        // A second, independent reader of the same package, which checks the same header from the
        // Word side.
        const QJsonObject reading = readWithPythonDocx(output, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Takes the first-page header when the section has a distinct first page, since that is
        // the header the styled template went into.
        const QJsonObject header
                = reading[reading["first_page_distinct"].toBool() ? "first_page_header" : "header"]
                          .toObject();
        QCOMPARE(header["images"].toArray(), QJsonArray{"image/png"});
        const QJsonArray paragraphs = header["paragraphs"].toArray();
        QVERIFY(!paragraphs.isEmpty());
        const QJsonObject first = paragraphs[0].toObject();
        QVERIFY2(first["text"].toString().contains("Styled template header, page"),
                 qPrintable(first["text"].toString()));
        // In python-docx, 1 is centred alignment; -1 is the default when the key is missing.
        QCOMPARE(first["alignment"].toInt(-1), 1);
        bool boldRed = false;
        // Passes if any single run contains the template text and is both bold and coloured
        // C00000.
        for (const QJsonValue run : first["runs"].toArray())
            boldRed = boldRed
                    || (run["text"].toString().contains("Styled template header")
                        && run["bold"].toBool() && run["color"].toString() == "C00000");
        QVERIFY2(boldRed, qPrintable(QJsonDocument(first).toJson()));
    }

    void frameStep_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("header");
        // Word frames (positioned paragraphs) in a binary document, in the body and the
        // header.
        QTest::newRow("binary")
                << "frames.doc"
                << "Body before the frame. Text inside the body frame. Body after the frame."
                << "Text inside the header frame. Header beside the frame.";
        QTest::newRow("opendocument")
                << "frame-protected.odt"
                << "Body before the frame. Text inside the frame. Body after the frame."
                << "";
    }

    // As for a Word package: a frame of the main text goes and its text stays where it
    // stood, as a paragraph of its own; a frame in the header belongs to the header and
    // stays.
    void frameStep()
    {
        QFETCH(QString, name);
        QFETCH(QString, body);
        QFETCH(QString, header);
        const QString output = m_dir.filePath("frames/" + name);
        QVERIFY(QDir().mkpath(m_dir.filePath("frames")));
        {
            // Scoped so the application is quit and released before the saved file is checked and
            // converted.
            const std::unique_ptr<WordApplication> application = m_automation->createApplication();
            WordDocument &document = application->Documents().Open(fixture(name).toStdString());
            QCOMPARE(document.Frames().Count(), 1);
            WordFrame &frame = document.Frames().Item(1);
            // The frame must not sit in a table.
            QVERIFY(!frame.Range().Information(WordConstants::wdWithInTable));
            frame.Delete();
            // The document must have no frames left, which also checks that the deleted frame was
            // the only one.
            QCOMPARE(document.Frames().Count(), 0);
            document.SaveAs(output.toStdString());
            application->Quit();
        }
        QVERIFY(LegacyReader::ofFormat(output));
        const QString folder = m_dir.filePath("frames/after-" + QFileInfo(name).suffix());
        QVERIFY(m_reader->convertAll({output}, folder));
        const LegacyReading after = LegacyReader::read(folder, output);
        QCOMPARE(after.body, body);
        // Searches only from the body onward, so a header frame in the styles before the body does
        // not fail the check.
        const qsizetype bodyStart = after.xml.indexOf(QStringLiteral("<office:text"));
        QVERIFY(!after.xml.mid(bodyStart).contains(QStringLiteral("<draw:frame")));
        QCOMPARE(after.firstPageHeader, header);
        // A text box must remain in the header exactly when a header text is expected, so the
        // binary row keeps its header frame and the OpenDocument row has none.
        QCOMPARE(after.headerXml.contains(QStringLiteral("<draw:text-box")), !header.isEmpty());
    }

    void encryptedDocumentIsRefusedUnchanged()
    {
        const QString input = m_dir.filePath("encrypted.doc");
        // The copy is both input and output, so a refused open must leave these exact bytes in
        // place.
        QVERIFY(QFile::copy(fixture("encrypted.doc"), input));
        const QByteArray original = contentOf(input);
        try {
            // Passing the same path as input and output means any save would overwrite the file
            // the comparison below reads.
            typeIntoStory(*m_automation, input.toStdString(), input.toStdString(),
                          WordConstants::wdSeekCurrentPageHeader, {}, "never");
            QFAIL("an encrypted document was opened");
        } catch (const AutomationError &error) {
            // The message must name the file and say it is encrypted; error.what() is shown if it
            // does not.
            QVERIFY2(QString::fromStdString(error.description())
                             .contains("encrypted.doc is encrypted"),
                     error.what());
        }
        // Byte-for-byte equality shows that nothing was written back.
        QCOMPARE(contentOf(input), original);
    }
};

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestLegacy)
#include "tst_legacy.moc"
