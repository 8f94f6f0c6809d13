/*
 * Runs the header and footer operations of Word1, and the batch run of BatchRun, on real .docx
 * packages written into temporary directories with the fixture helpers. Both go through the
 * embedded engine and a memory clipboard. FakeDialogs records every message, so tests compare the
 * exact texts shown. SilentView keeps each run report and adds the summary's first line to those
 * messages. Options and Listing carry the job settings and the document list as plain fields.
 * Tests then check the outcome, the resulting story texts, whether the source bytes changed and
 * which files remain.
 */
#include "batchrun.h"
#include "docxfixture.h"
#include "engine.h"
#include "enginetestutil.h"
#include "fakedialogs.h"
#include "memoryclipboard.h"
#include "runmessages.h"
#include "textformat.h"
#include "word1.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

// The operations and the batch run on real .docx packages through the embedded engine.
namespace {

// Section properties appended after the body paragraph of every document built here.
const std::string sect = "<w:sectPr><w:pgSz w:w=\"12240\"/></w:sectPr>";

std::string paragraph(const std::string &text)
{
    // xml:space="preserve" keeps leading and trailing spaces, so a text like " 2024" keeps its
    // space. The text is inserted without escaping, so callers pass plain words only.
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// A document with the given header and footer texts (none when empty).
fixture::Entries documentWith(const std::string &header, const std::string &footer,
                              const std::string &settings = {})
{
    // The settings string goes to fixture::document; the protection tests put a
    // w:documentProtection element there. An empty header or footer text means that story part is
    // not created at all.
    auto entries = fixture::document(paragraph("Body") + sect, settings);
    if (!header.empty())
        fixture::addStory(entries, "header", "default", paragraph(header));
    if (!footer.empty())
        fixture::addStory(entries, "footer", "default", paragraph(footer));
    return entries;
}

std::string storyText(const std::string &path, const std::string &kind)
{
    const auto entries = fixture::read(path);
    const std::string part = storyPartOf(entries, kind, "default");
    return part.empty() ? "<none>" : joined(paragraphTexts(entries.at(part)));
}

struct Listing : DocumentListSource
{
    int count() override { return int(paths.size()); }
    // Indexes are 1-based: entry(1) returns paths[0].
    QString entry(int index) override { return paths.at(index - 1); }
    QStringList paths;
};

// Shows nothing but the summary's first line, in line with the messages.
struct SilentView : BatchView
{
    // Progress hooks do nothing. Only the summary is observable: the whole report is kept for
    // assertions, and its first line is recorded under the title "summary". This is why message
    // lists end with "Done.".
    explicit SilentView(FakeDialogs &dialogs)
        : seen(dialogs)
    {
    }
    void setProgressValue(int) override { }
    void setProgressText(const QString &) override { }
    void setBusyPointer(bool) override { }
    void processEvents() override { }
    void showSummary(const RunReport &report) override
    {
        reports << report;
        // section('\n', 0, 0) keeps only the text before the first line break.
        seen.shown.append({report.summary().section('\n', 0, 0), MessageButtons::Ok,
                           MessageIcon::None, "summary"});
    }
    FakeDialogs &seen;
    QList<RunReport> reports;
};

struct Options : JobOptions
{
    // Header and footer each read their own field. The text is fixed as "Head" or "Foot", so batch
    // results show exactly those words.
    StorySource source(Story story) override { return story == Story::Header ? header : footer; }
    QString text(Story story) override { return story == Story::Header ? "Head" : "Foot"; }
    QString templatePath(Story) override { return templateFile; }
    bool clearFirst(Story) override { return clear; }
    bool startOnNewLine(Story) override { return newLine; }
    TextFormat textFormat(Story) override { return {}; }
    // saveToFolder and overwrite are always opposites, driven by the single overwriteMode flag.
    bool saveToFolder() override { return !overwriteMode; }
    bool overwrite() override { return overwriteMode; }
    QString outputFolder() override { return folder; }
    StoryScope scope() override { return storyScope; }

    StorySource header = StorySource::Text;
    StorySource footer = StorySource::Text;
    QString templateFile;
    // Clearing is on by default, so a batch run replaces an existing "Old" story with "Head" or
    // "Foot".
    bool clear = true;
    bool overwriteMode = false;
    bool newLine = false;
    QString folder;
    StoryScope storyScope = StoryScope::FirstPage;
};

// Makes the zip's directory (and, with local, the entry's own header too) claim that the
// entry holds more bytes than it does.
std::string withLyingSize(std::string zip, const std::string &entry, bool local)
{
    // Reads a little-endian 16-bit value, as zip headers store them.
    const auto read16 = [&](size_t at) {
        return unsigned(uint8_t(zip[at])) | unsigned(uint8_t(zip[at + 1])) << 8;
    };
    // Adds 100 to the little-endian 32-bit value at that offset. For example, a stored size of 250
    // becomes 350, written back byte by byte.
    const auto grow32 = [&](size_t at) {
        uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = value << 8 | uint8_t(zip[at + size_t(i)]);
        value += 100;
        for (int i = 0; i < 4; ++i)
            zip[at + size_t(i)] = char(value >> (8 * i) & 0xFF);
    };
    // Visits each central directory record by its signature and resumes the search after it.
    for (size_t at = zip.find("PK\x01\x02"); at != std::string::npos;
         at = zip.find("PK\x01\x02", at + 4)) {
        // The file name starts 46 bytes into the record, and its length is stored at offset 28.
        // The comparison matches only the exact entry name.
        if (zip.compare(at + 46, read16(at + 28), entry) != 0)
            continue;
        // Offset 24 of a central directory record holds the uncompressed size.
        grow32(at + 24);
        if (local) {
            uint32_t offset = 0;
            for (int i = 3; i >= 0; --i)
                offset = offset << 8 | uint8_t(zip[at + 42 + size_t(i)]);
            grow32(offset + 22);
        }
    }
    return zip;
}

} // namespace

class TestRealDocuments : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    MemoryClipboard m_clipboard;
    // Built from m_clipboard, so m_clipboard must stay declared above this member.
    std::unique_ptr<WordAutomation> m_engine = createEngineAutomation(m_clipboard);
    FakeDialogs m_dialogs;
    RunMessages m_messages{m_dialogs};
    FixedTextFormat m_headerFormat;
    FixedTextFormat m_footerFormat;
    // Word1 is given the engine, clipboard, messages and both formats. Declaring it last ensures
    // all of them are constructed first.
    Word1 m_word1{*m_engine, m_clipboard, m_messages, m_headerFormat, m_footerFormat};

    // Paths in the directory shared by every test. That is why some rows remove out.docx before
    // checking whether it was written.
    std::string path(const QString &name) const { return m_dir.filePath(name).toStdString(); }
    QString qpath(const QString &name) const { return m_dir.filePath(name); }

private slots:
    // Runs before each test function and each data row, so every check sees only its own messages.
    void init() { m_dialogs.shown.clear(); }

    void textOperations_data()
    {
        QTest::addColumn<int>("operation");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QString>("footer");
        // Operation codes: 0 adds a header, 1 clears and adds a header, 2 adds a footer, and any
        // other value clears and adds a footer. Adding continues the last paragraph without a
        // break: "Page" plus "Memo" gives "PageMemo".
        QTest::newRow("add continues the last paragraph") << 0 << "Memo"
                                                          << "PageMemo"
                                                          << "Foot";
        QTest::newRow("add empty text keeps the header") << 0 << ""
                                                         << "Page"
                                                         << "Foot";
        QTest::newRow("clear and add") << 1 << "New"
                                       << "New"
                                       << "Foot";
        QTest::newRow("clear with empty text empties the footer") << 3 << ""
                                                                  << "Page"
                                                                  << "";
        // The leading space survives, giving "Foot 2024".
        QTest::newRow("add to footer") << 2 << " 2024"
                                       << "Page"
                                       << "Foot 2024";
    }

    void textOperations()
    {
        QFETCH(int, operation);
        QFETCH(QString, text);
        QFETCH(QString, header);
        QFETCH(QString, footer);
        fixture::write(documentWith("Page", "Foot"), path("in.docx"));
        const QString in = qpath("in.docx");
        const QString out = qpath("out.docx");
        // Unrelated bytes already sit at the output path, so success shows that an existing file
        // of that name is replaced.
        fixture::writeFile(out.toStdString(), "an older file of the same name");
        EditOutcome outcome;
        switch (operation) {
        case 0:
            outcome = m_word1.AddHeaderToFile(in, text, out);
            break;
        case 1:
            outcome = m_word1.ClearAndAddHeaderToFile(in, text, out);
            break;
        case 2:
            outcome = m_word1.AddFooterToFile(in, text, out);
            break;
        default:
            outcome = m_word1.ClearAndAddFooterToFile(in, text, out);
            break;
        }
        // A successful edit shows no message at all.
        QCOMPARE(m_dialogs.texts(), QStringList());
        QVERIFY(outcome.succeeded());
        QCOMPARE(QString::fromStdString(storyText(out.toStdString(), "header")), header);
        QCOMPARE(QString::fromStdString(storyText(out.toStdString(), "footer")), footer);
        // The input file keeps its original header.
        QCOMPARE(storyText(in.toStdString(), "header"), std::string("Page"));
    }

    void protection_data()
    {
        QTest::addColumn<QString>("protection");
        QTest::addColumn<bool>("processed");
        // Read-only enforcement without a password hash is lifted and the edit proceeds. With
        // w:hashValue the document is refused with the protected message and nothing is saved.
        QTest::newRow("without password")
                << R"(<w:documentProtection w:edit="readOnly" w:enforcement="1"/>)" << true;
        QTest::newRow("with password")
                << R"(<w:documentProtection w:edit="readOnly" w:enforcement="1" w:hashValue="q2l8WDgnj1ZVPGgT1Ac0Mw==" w:saltValue="mTUW3yO8A84cgd5LWFG1LA==" w:cryptProviderType="rsaAES" w:cryptAlgorithmClass="hash" w:cryptAlgorithmType="typeAny" w:cryptAlgorithmSid="14" w:cryptSpinCount="100000"/>)"
                << false;
    }

    void protection()
    {
        QFETCH(QString, protection);
        QFETCH(bool, processed);
        fixture::write(documentWith("Page", "", protection.toStdString()), path("locked.docx"));
        // Removes any output left by an earlier row so the existence check reflects this row only.
        QFile::remove(qpath("out.docx"));
        const EditOutcome outcome
                = m_word1.AddHeaderToFile(qpath("locked.docx"), "X", qpath("out.docx"));
        QCOMPARE(outcome.saved, processed);
        QCOMPARE(QFileInfo::exists(qpath("out.docx")), processed);
        QCOMPARE(m_dialogs.texts(),
                 processed ? QStringList()
                           : QStringList{"locked.docx is protected. \r\n\r\n"
                                         "Please remove read-only protection"});
    }

    void notADocumentWritesNothing_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("text file")
                << "x.txt" << QByteArray("just text") << "x.txt is not a Word document package.";
        // The bytes begin with a zip local header signature but nothing valid follows. They
        // therefore reach the zip reader and are reported as damaged, unlike the plain text file,
        // which is refused as not a package.
        QTest::newRow("corrupt zip") << "broken.docx" << QByteArray("PK\x03\x04 garbage", 12)
                                     << "broken.docx is damaged (Not a zip archive).";
    }

    void notADocumentWritesNothing()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        fixture::writeFile(path(name), content.toStdString());
        QFile::remove(qpath("out.docx"));
        const EditOutcome outcome
                = m_word1.ClearAndAddFooterToFile(qpath(name), "F", qpath("out.docx"));
        QVERIFY(!outcome.saved);
        QVERIFY(!QFileInfo::exists(qpath("out.docx")));
        // The message is the file name, a fixed sentence, then the row's reason.
        QCOMPARE(m_dialogs.texts(),
                 QStringList{name + " is corrupted or is not correct Word document. " + reason});
    }

    // When the story cannot be reached, typing would land in the body and the save would
    // replace the original. The document is reported once, with the reason, and left as it
    // was; the footer step does not report it again.
    void damagedDocumentIsReportedOnceAndLeftUnwritten_data()
    {
        QTest::addColumn<QByteArray>("package");
        QTest::addColumn<int>("header");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<int>("footer");
        QTest::addColumn<QString>("reason");

        // Writes the entries to a scratch package in the shared directory and returns its bytes,
        // so each row carries a complete .docx.
        const auto packaged = [this](const fixture::Entries &entries) {
            fixture::write(entries, path("fixture.docx"));
            return QByteArray::fromStdString(fixture::readFile(path("fixture.docx")));
        };
        auto badHeader = documentWith("Page", "Foot");
        // Swaps the header's closing tag for a mismatched one.
        badHeader["word/header1.xml"].replace(badHeader["word/header1.xml"].rfind("</w:hdr>"), 8,
                                              "</w:hdrX>");
        auto badFooter = documentWith("Page", "Foot");
        // Leaves the footer's closing tag unterminated.
        badFooter["word/footer1.xml"].replace(badFooter["word/footer1.xml"].rfind("</w:ftr>"), 8,
                                              "</w:ftr");
        // The template's styled header needs the document's styles.
        auto badStyles = documentWith("", "Foot");
        // This document has no header of its own, and its styles part is broken. Only the template
        // path, which needs those styles, can reach the fault.
        badStyles["word/styles.xml"].replace(badStyles["word/styles.xml"].rfind("</w:styles>"), 11,
                                             "</w:stylez>");
        // The first variant only changes the central directory size. The second also changes the
        // entry's local header, so both records agree on the wrong size.
        const QByteArray lyingDirectory = QByteArray::fromStdString(withLyingSize(
                packaged(documentWith("Page", "Foot")).toStdString(), "word/header1.xml", false));
        const QByteArray lyingHeaders = QByteArray::fromStdString(withLyingSize(
                packaged(documentWith("Page", "Foot")).toStdString(), "word/header1.xml", true));

        // Story sources travel through the rows as ints and are turned back with StorySource(...)
        // in the test.
        const int text = int(StorySource::Text);
        const int tpl = int(StorySource::Template);
        const int none = int(StorySource::None);
        const QString header = "a.docx is damaged: word/header1.xml is not well-formed XML";
        const QString styles = "a.docx is damaged: word/styles.xml is not well-formed XML";
        const QString footer = "a.docx is damaged: word/footer1.xml is not well-formed XML";
        // Reasons are matched as prefixes of the shown message. That is why this one and the
        // size-limit reason can stop short.
        const QString sizes = "a.docx is damaged";
        auto twice = documentWith("Page", "Foot");
        auto &twiceHeader = twice["word/header1.xml"];
        // Puts w:rsidR twice on the header's first paragraph.
        twiceHeader.replace(twiceHeader.find("<w:p>"), 5, R"(<w:p w:rsidR="1" w:rsidR="2">)");
        // Empty paragraphs: small on disk, a tree of gigabytes once parsed.
        auto bomb = documentWith("Page", "Foot");
        std::string paragraphs;
        // 12,000,000 copies of the 6-character "<w:p/>" take 72,000,000 characters, reserved up
        // front.
        paragraphs.reserve(6 * 12'000'000);
        for (int i = 0; i < 12'000'000; ++i)
            paragraphs += "<w:p/>";
        auto &body = bomb["word/document.xml"];
        // The paragraphs are inserted right after the 8-character "<w:body>" tag.
        body.insert(body.find("<w:body>") + 8, paragraphs);
        paragraphs = {};
        QTest::newRow("header part, add") << packaged(badHeader) << text << false << text << header;
        QTest::newRow("header part, clear")
                << packaged(badHeader) << text << true << text << header;
        QTest::newRow("header part, template")
                << packaged(badHeader) << tpl << true << text << header;
        // The template supplies the header and no footer is written, so the styles fault is the
        // only one reported.
        QTest::newRow("styles, template") << packaged(badStyles) << tpl << true << none << styles;
        // Only the footer is written, so only the footer part is parsed and reported.
        QTest::newRow("footer part, footer only")
                << packaged(badFooter) << none << false << text << footer;
        QTest::newRow("directory lies about a size")
                << lyingDirectory << text << false << text << sizes;
        QTest::newRow("both headers lie about a size")
                << lyingHeaders << text << true << text << sizes;
        QTest::newRow("attribute given twice")
                << packaged(twice) << text << false << text
                << "a.docx is damaged: word/header1.xml is not well-formed XML (attribute w:rsidR "
                   "given twice on w:p).";
        QTest::newRow("empty paragraphs by the million")
                << packaged(bomb) << text << false << text
                << "a.docx is too large to process: word/document.xml would take about";
    }

    void damagedDocumentIsReportedOnceAndLeftUnwritten()
    {
        QFETCH(QByteArray, package);
        QFETCH(int, header);
        QFETCH(bool, clear);
        QFETCH(int, footer);
        QFETCH(QString, reason);
        QTemporaryDir work;
        const QString source = work.filePath("a.docx");
        fixture::writeFile(source.toStdString(), package.toStdString());
        // Template whose header paragraph uses the Header style, so pasting it depends on the
        // target's styles part.
        auto tpl = fixture::document(paragraph("Body") + sect);
        fixture::addStory(tpl, "header", "default",
                          R"(<w:p><w:pPr><w:pStyle w:val="Header"/></w:pPr><w:r><w:t>Template)"
                          R"( header</w:t></w:r></w:p>)");
        fixture::write(tpl, work.filePath("template.docx").toStdString());

        Options options;
        options.header = StorySource(header);
        options.footer = StorySource(footer);
        options.clear = clear;
        options.templateFile = work.filePath("template.docx");
        // Overwrite mode: any write would replace a.docx itself, which the byte comparison below
        // would catch.
        options.overwriteMode = true;
        Listing list;
        list.paths = {source};
        SilentView view(m_dialogs);
        BatchRun::Environment environment;
        // The run must not stop to ask the user anything.
        environment.askUser = false;
        BatchRun batch(*m_engine, m_word1, m_clipboard, m_messages, view, environment);
        QVERIFY(!batch.PushButton9_Click(options, list).everyDocumentWritten());

        // The source keeps every original byte.
        QCOMPARE(fixture::readFile(source.toStdString()), package.toStdString());
        const QStringList shown = m_dialogs.texts();
        // Exactly two messages: the single damage report, then "Done." from the summary. The
        // footer step must not add a second report.
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown.first().startsWith("a.docx is corrupted or is not correct Word document. "
                                          + reason),
                 qPrintable(shown.first()));
        QCOMPARE(shown.last(), QString("Done."));
        // Hidden files are listed too, so any temporary or partial output left behind would make
        // the list differ.
        QCOMPARE(QDir(work.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"a.docx", "template.docx"}));
    }

    void startOnANewLine_data()
    {
        QTest::addColumn<bool>("newLine");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QString>("existing"); // empty: the document has no header
        QTest::addColumn<QString>("header");
        QTest::newRow("off: right after the existing text") << false << false << "Page"
                                                            << "PageHead";
        QTest::newRow("on: a paragraph of its own") << true << false << "Page"
                                                    << "Page|Head";
        QTest::newRow("on, cleared first: no empty line") << true << true << "Page"
                                                          << "Head";
        // An empty "existing" means documentWith creates no header. The run must create one
        // holding just "Head", with no leading empty paragraph.
        QTest::newRow("on, no header yet: no empty line") << true << false << ""
                                                          << "Head";
    }

    void startOnANewLine()
    {
        QFETCH(bool, newLine);
        QFETCH(bool, clear);
        QFETCH(QString, existing);
        QFETCH(QString, header);
        QTemporaryDir work;
        const QString source = work.filePath("a.docx");
        fixture::write(documentWith(existing.toStdString(), "Foot"), source.toStdString());
        Options options;
        // With no footer source the footer must come out exactly as it went in.
        options.footer = StorySource::None;
        options.overwriteMode = true;
        options.newLine = newLine;
        options.clear = clear;
        Listing list;
        list.paths = {source};
        SilentView view(m_dialogs);
        BatchRun::Environment environment;
        environment.askUser = false;
        BatchRun batch(*m_engine, m_word1, m_clipboard, m_messages, view, environment);
        QVERIFY(batch.PushButton9_Click(options, list).everyDocumentWritten());
        QCOMPARE(QString::fromStdString(storyText(source.toStdString(), "header")), header);
        QCOMPARE(storyText(source.toStdString(), "footer"), std::string("Foot"));
    }

    // A document listed from the output folder itself keeps its own result; an earlier
    // document of the same name goes beside it instead of destroying it before its turn.
    void aListedDocumentInTheOutputFolderIsNotReplacedByAnother()
    {
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkpath("out"));
        const QString in = work.filePath("a.docx");
        const QString listedOut = work.filePath("out/a.docx");
        fixture::write(documentWith("Page", "Foot"), in.toStdString());
        fixture::write(documentWith("Kept", "Foot"), listedOut.toStdString());
        Options options;
        options.footer = StorySource::None;
        options.clear = false;
        // The output folder is the same folder the second listed document lives in.
        options.folder = work.filePath("out/");
        Listing list;
        // a.docx comes first. Its natural output out/a.docx is itself listed later, so the earlier
        // result must take another name instead of overwriting it.
        list.paths = {in, listedOut};
        SilentView view(m_dialogs);
        BatchRun::Environment environment;
        environment.askUser = false;
        BatchRun batch(*m_engine, m_word1, m_clipboard, m_messages, view, environment);
        QVERIFY(batch.PushButton9_Click(options, list).everyDocumentWritten());

        // The listed output-folder document gets its own header appended in place: "Kept" plus
        // "Head".
        QCOMPARE(QString::fromStdString(storyText(listedOut.toStdString(), "header")),
                 QString("KeptHead"));
        // The earlier document's result lands beside it with " (2)" added before the extension.
        QCOMPARE(QString::fromStdString(
                         storyText(work.filePath("out/a (2).docx").toStdString(), "header")),
                 QString("PageHead"));
        QCOMPARE(QString::fromStdString(storyText(in.toStdString(), "header")), QString("Page"));
        // Exactly these two files, with nothing temporary left over.
        QCOMPARE(QDir(work.filePath("out")).entryList(QDir::Files | QDir::Hidden),
                 QStringList({"a (2).docx", "a.docx"}));
        QVERIFY2(view.reports.first().summary().contains("holds a listed document"),
                 qPrintable(view.reports.first().summary()));
    }

    // The machine refusing (a read-only result file, a source that vanished) is told in
    // plain words naming the file, once per document, never as a program error.
    void environmentFailuresAreToldInPlainWords()
    {
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkpath("out"));
        const QString kept = work.filePath("kept.docx");
        const QString gone = work.filePath("gone.docx");
        fixture::write(documentWith("Page", "Foot"), kept.toStdString());
        fixture::write(documentWith("Old", "Old"), work.filePath("out/kept.docx").toStdString());
        // Makes the existing result file read-only for owner and group, so replacing it must fail.
        QFile::setPermissions(work.filePath("out/kept.docx"), QFile::ReadOwner | QFile::ReadGroup);

        Options options;
        // Unlike the other tests, the folder is given without a trailing slash, and the results
        // still land inside it.
        options.folder = work.filePath("out");
        Listing list;
        // gone.docx is listed but never created.
        list.paths = {kept, gone};
        SilentView view(m_dialogs);
        BatchRun batch(*m_engine, m_word1, m_clipboard, m_messages, view);
        QVERIFY(!batch.PushButton9_Click(options, list).everyDocumentWritten());
        // The read-only message names the full output path, while the missing source is named by
        // its file name only.
        QCOMPARE(m_dialogs.texts(),
                 QStringList(
                         {work.filePath("out/kept.docx") + " is read-only and cannot be replaced.",
                          "gone.docx could not be found.", "Done."}));
        // No message may carry the program-error title.
        for (const FakeDialogs::Shown &message : m_dialogs.shown)
            QVERIFY2(message.title != "Application Error", qPrintable(message.text));
        const RunReport &report = view.reports.first();
        // The unwritable result counts as Failed, and the vanished source as Skipped.
        QCOMPARE(report.documents.at(0).result, DocumentResult::Failed);
        QCOMPARE(report.documents.at(1).result, DocumentResult::Skipped);
        // The read-only result file keeps its old header.
        QCOMPARE(storyText(work.filePath("out/kept.docx").toStdString(), "header"),
                 std::string("Old"));
    }

    // What the template's parser tolerates but strict readers reject never reaches a
    // document: the template is reported, the documents keep their header.
    void templateThatIsNotWellFormedIsRefused()
    {
        QTemporaryDir work;
        auto tpl = documentWith("Letterhead", "");
        auto &header = tpl["word/header1.xml"];
        // Replaces the first "<w:t " with a tag carrying w:x twice. The rest of that tag,
        // including xml:space, stays after it.
        header.replace(header.find("<w:t "), 5, R"(<w:t w:x="1" w:x="2" )");
        fixture::write(tpl, work.filePath("template.docx").toStdString());
        const QString source = work.filePath("a.docx");
        fixture::write(documentWith("Mine", "Foot"), source.toStdString());

        Options options;
        options.header = StorySource::Template;
        options.templateFile = work.filePath("template.docx");
        options.overwriteMode = true;
        Listing list;
        list.paths = {source};
        SilentView view(m_dialogs);
        BatchRun::Environment environment;
        environment.askUser = false;
        BatchRun batch(*m_engine, m_word1, m_clipboard, m_messages, view, environment);
        QVERIFY(!batch.PushButton9_Click(options, list).everyDocumentWritten());
        // The report names the template, not the document, and the document is left alone.
        QCOMPARE(m_dialogs.texts(),
                 QStringList({"template.docx is corrupted or is not correct Word document. "
                              "template.docx is damaged: word/header1.xml is not well-formed XML "
                              "(attribute w:x given twice on w:t).",
                              "Done."}));
        QCOMPARE(storyText(source.toStdString(), "header"), std::string("Mine"));
        QCOMPARE(storyText(source.toStdString(), "footer"), std::string("Foot"));
    }

    // Reading a pipe would wait for ever for a writer.
    void specialFileIsRefusedAtOnce()
    {
        QTemporaryDir work;
        const QString fifo = work.filePath("f.docx");
        // Creates a named pipe, which opening for reading would block on; 0 means mkfifo
        // succeeded.
        QCOMPARE(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
        // The same pipe is both source and output.
        const EditOutcome outcome = m_word1.AddHeaderToFile(fifo, "X", fifo);
        // The document is abandoned, not merely left unsaved.
        QVERIFY(outcome.abandoned);
        QCOMPARE(m_dialogs.texts(),
                 QStringList{"f.docx is corrupted or is not correct Word document. f.docx is not "
                             "a regular file (a pipe, device or socket)."});
        // The pipe is still there and was not replaced by a regular file.
        QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
    }

    // A logo, a page-number field and a table travel from the template's header.
    void templateHeaderArrivesIntactAndTheTemplateIsNotWritten()
    {
        auto tpl = fixture::document(paragraph("Template body") + sect);
        tpl["word/media/logo.png"] = fixture::png();
        // Relationships for the template's header part: rIdLogo points at media/logo.png.
        const std::string rels
                = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rIdLogo" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/image" Target="media/logo.png"/></Relationships>)";
        const std::string logo
                = R"(<w:p><w:r><w:drawing><wp:inline><wp:extent cx="9525" cy="9525"/><wp:docPr id="1" name="Logo"/><a:graphic><a:graphicData uri="http://schemas.openxmlformats.org/drawingml/2006/picture"><pic:pic><pic:nvPicPr><pic:cNvPr id="1" name="logo.png"/><pic:cNvPicPr/></pic:nvPicPr><pic:blipFill><a:blip r:embed="rIdLogo"/></pic:blipFill><pic:spPr/></pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>)";
        const std::string field
                = R"(<w:p><w:r><w:t xml:space="preserve">Page </w:t></w:r><w:fldSimple w:instr=" PAGE "><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p>)";
        const std::string table
                = R"(<w:tbl><w:tblPr/><w:tblGrid><w:gridCol w:w="2000"/></w:tblGrid><w:tr><w:tc><w:p><w:r><w:t>Cell</w:t></w:r></w:p></w:tc></w:tr></w:tbl><w:p/>)";
        fixture::addStory(tpl, "header", "default", logo + field + table, rels);
        fixture::write(tpl, path("template.docx"));
        // Modification time and bytes are captured to prove below that the template is never
        // written.
        const QDateTime modified = QFileInfo(qpath("template.docx")).lastModified();
        const std::string templateBytes = fixture::readFile(path("template.docx"));
        fixture::write(documentWith("Old header", "Foot"), path("target.docx"));

        // The template's header must first be put on the clipboard; ClearAndPasteHeaderToFile then
        // pastes it into the target.
        QVERIFY(m_word1.SetHeaderToClipboard(qpath("template.docx")));
        const EditOutcome outcome = m_word1.ClearAndPasteHeaderToFile(
                qpath("target.docx"), qpath("template.docx"), qpath("result.docx"));
        QVERIFY(outcome.succeeded());
        QCOMPARE(m_dialogs.texts(), QStringList());

        const auto result = fixture::read(path("result.docx"));
        const std::string part = storyPartOf(result, "header", "default");
        const std::string xml = result.at(part);
        QVERIFY2(xml.find("Old header") == std::string::npos, xml.c_str());
        QVERIFY(xml.find("PAGE") != std::string::npos);
        QVERIFY(xml.find("<w:tbl>") != std::string::npos);
        QVERIFY(xml.find("Cell") != std::string::npos);
        // The image id may change on paste, so it is read from the result's r:embed attribute. The
        // attribute prefix is 9 characters long.
        const auto embed = xml.find("r:embed=\"");
        QVERIFY2(embed != std::string::npos, xml.c_str());
        const std::string id = xml.substr(embed + 9, xml.find('"', embed + 9) - embed - 9);
        // substr(5) drops "word/" from the part path, so "word/header1.xml" maps to
        // "word/_rels/header1.xml.rels".
        const std::string partRels = result.at("word/_rels/" + part.substr(5) + ".rels");
        const auto rel = partRels.find("Id=\"" + id + "\"");
        QVERIFY2(rel != std::string::npos, partRels.c_str());
        const auto target = partRels.find("Target=\"", rel);
        // The text after the 8-character Target=" prefix is the media path, relative to word/.
        const std::string media
                = partRels.substr(target + 8, partRels.find('"', target + 8) - target - 8);
        // The image bytes arrive unchanged under whatever name the relationship names.
        QCOMPARE(result.at("word/" + media), fixture::png());
        QCOMPARE(storyText(path("result.docx"), "footer"), std::string("Foot"));

        QCOMPARE(fixture::readFile(path("template.docx")), templateBytes);
        QCOMPARE(QFileInfo(qpath("template.docx")).lastModified(), modified);
    }

    void emptyTemplateHeaderEmptiesTheTarget()
    {
        // The template document has no header at all.
        fixture::write(documentWith("", "Foot"), path("empty-template.docx"));
        fixture::write(documentWith("Old header", "Foot"), path("target.docx"));
        QVERIFY(m_word1.SetHeaderToClipboard(qpath("empty-template.docx")));
        // An empty template path is passed; the header already comes from the clipboard.
        QVERIFY(m_word1.ClearAndPasteHeaderToFile(qpath("target.docx"), "", qpath("result.docx"))
                        .succeeded());
        QCOMPARE(storyText(path("result.docx"), "header"), std::string(""));
    }

    void batchRunWritesBothStories_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("output folder") << false;
        QTest::newRow("overwrite") << true;
    }

    void batchRunWritesBothStories()
    {
        QFETCH(bool, overwrite);
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkpath("out"));
        const QString source = work.filePath("a.docx");
        fixture::write(documentWith("Old", "Old"), source.toStdString());
        const std::string before = fixture::readFile(source.toStdString());

        Options options;
        options.overwriteMode = overwrite;
        // The folder is given with a trailing slash here.
        options.folder = work.filePath("out") + "/";
        Listing list;
        list.paths = {source};
        SilentView view(m_dialogs);
        BatchRun::Environment environment;
        environment.askUser = false;
        BatchRun batch(*m_engine, m_word1, m_clipboard, m_messages, view, environment);
        QVERIFY(batch.PushButton9_Click(options, list).everyDocumentWritten());
        // A clean run shows only the closing "Done." message.
        QCOMPARE(m_dialogs.texts(), QStringList{"Done."});

        const std::string result
                = overwrite ? source.toStdString() : work.filePath("out/a.docx").toStdString();
        QCOMPARE(storyText(result, "header"), std::string("Head"));
        QCOMPARE(storyText(result, "footer"), std::string("Foot"));
        // In folder mode the source bytes stay as they were.
        if (!overwrite)
            QVERIFY2(fixture::readFile(source.toStdString()) == before, "source unchanged");
    }

    // A template that cannot be copied leaves the header as it was: no older clipboard data
    // is pasted, and the footer goes into the source, not into a stale output of an earlier run.
    void uncopyableTemplateLeavesTheHeaderAndIgnoresAStaleOutput()
    {
        QTemporaryDir work;
        QVERIFY(QDir(work.path()).mkpath("out"));
        const QString source = work.filePath("a.docx");
        fixture::write(documentWith("Mine", ""), source.toStdString());
        fixture::write(documentWith("STALE", "STALE"), work.filePath("out/a.docx").toStdString());
        // Protection with hash and salt attributes makes the template refused as protected.
        fixture::write(
                documentWith(
                        "Secret", "",
                        R"(<w:documentProtection w:edit="readOnly" w:enforcement="1" w:hash="abc=" w:salt="def="/>)"),
                work.filePath("locked-template.docx").toStdString());
        // Unrelated earlier clipboard content that must not be pasted into the header.
        m_clipboard.setData({{"text/plain", "something copied earlier"}});

        Options options;
        options.header = StorySource::Template;
        options.templateFile = work.filePath("locked-template.docx");
        // Folder mode, where out/a.docx already exists from an earlier run with "STALE" stories.
        options.folder = work.filePath("out");
        Listing list;
        list.paths = {source};
        SilentView view(m_dialogs);
        BatchRun batch(*m_engine, m_word1, m_clipboard, m_messages, view);
        QVERIFY(!batch.PushButton9_Click(options, list).everyDocumentWritten());
        QCOMPARE(m_dialogs.texts(),
                 QStringList({"locked-template.docx is protected. \r\n\r\n"
                              "Please remove read-only protection",
                              "Done."}));
        const std::string output = work.filePath("out/a.docx").toStdString();
        // The output comes from the source: its header "Mine" is unchanged, and its missing footer
        // becomes "Foot", with nothing from the old output file.
        QCOMPARE(storyText(output, "header"), std::string("Mine"));
        QCOMPARE(storyText(output, "footer"), std::string("Foot"));
    }
};

// Runs the tests with a QCoreApplication and no GUI.
QTEST_GUILESS_MAIN(TestRealDocuments)
#include "tst_realdocuments.moc"
