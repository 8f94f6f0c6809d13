// The real main window, driven as a user drives it, on real .docx files through the
// embedded engine.
#include "doclistintakes.h"
#include "documentlistview.h"
#include "docxfixture.h"
#include "engine.h"
#include "enginetestutil.h"
#include "form1fixture.h"
#include "localfilesystem.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Fixture documents end their body with this section-properties element, after the single body
// paragraph.
const std::string sect = "<w:sectPr><w:pgSz w:w=\"12240\"/></w:sectPr>";

// Builds one paragraph with a single run; xml:space="preserve" keeps leading and trailing spaces
// in the text. The text goes in verbatim, so it must hold no XML markup characters.
std::string paragraph(const std::string &text)
{
    return "<w:p><w:r><w:t xml:space=\"preserve\">" + text + "</w:t></w:r></w:p>";
}

// The body paragraph names the file, so each document differs. A header or footer story is added
// only for a non-empty string, so passing "" gives a document without that story.
void writeDocument(const QString &path, const std::string &header, const std::string &footer)
{
    auto entries = fixture::document(
            paragraph("Body of " + QFileInfo(path).fileName().toStdString()) + sect);
    if (!header.empty())
        fixture::addStory(entries, "header", "default", paragraph(header));
    if (!footer.empty())
        fixture::addStory(entries, "footer", "default", paragraph(footer));
    fixture::write(entries, path.toStdString());
}

// Reads the package back from disk and returns the default story part of the given kind, or an
// empty string when the document has none.
std::string storyXml(const QString &path, const std::string &kind)
{
    const auto entries = fixture::read(path.toStdString());
    const std::string part = storyPartOf(entries, kind, "default");
    return part.empty() ? std::string() : entries.at(part);
}

QString storyText(const QString &path, const std::string &kind)
{
    const std::string xml = storyXml(path, kind);
    return xml.empty() ? QString("<none>") : QString::fromStdString(joined(paragraphTexts(xml)));
}

} // namespace

// Drives the main window through its buttons and fields against the embedded engine, then inspects
// the written .docx files.
class TestForm1Documents : public QObject
{
    Q_OBJECT

private slots:
    void startWritesEveryDocument_data();
    void startWritesEveryDocument();
    void folderAndSampleIntakesFillTheList();
    void outputFolderOfTheOriginalsAsksBeforeOverwriting_data();
    void outputFolderOfTheOriginalsAsksBeforeOverwriting();
};

// Each row names the mode that decides which options are set, and the header and footer text
// expected in every result afterwards.
void TestForm1Documents::startWritesEveryDocument_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("footer");

    // Typed text goes on at the end of the existing story.
    QTest::newRow("typed texts into the output folder") << "folder"
                                                        << "Old headNew head|second"
                                                        << "Old footPage foot";
    // With Check1 and Check2 on, the old story text is gone and only the typed text remains.
    QTest::newRow("cleared first, over the originals") << "overwrite"
                                                       << "New head|second"
                                                       << "Page foot";
    // With both template options on, the stories come from the template and the typed text does
    // not appear.
    QTest::newRow("templates into the output folder") << "templates"
                                                      << "Letterhead"
                                                      << "Street 1";
}

void TestForm1Documents::startWritesEveryDocument()
{
    QFETCH(QString, mode);
    QFETCH(QString, header);
    QFETCH(QString, footer);

    // The temporary folder and everything written in it are removed when the test returns.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir root(folder.path());
    QVERIFY(root.mkpath("in") && root.mkpath("out"));
    const QStringList sources{root.filePath("in/first.docx"), root.filePath("in/second.docx")};
    for (const QString &source : sources)
        writeDocument(source, "Old head", "Old foot");
    const QString templatePath = root.filePath("in/letterhead.docx");
    // The template gets its own header and footer, and the last check confirms that the run leaves
    // them unchanged.
    writeDocument(templatePath, "Letterhead", "Street 1");

    Form1Fixture fixture;
    // These stored settings are what the checks further down find as <w:b/> in the header and
    // FF0000 in the footer.
    fixture.backend.values.insert("Combo5", "Bold");
    fixture.backend.values.insert("Footer Color", "255");
    // The engine is assigned before show() is called, and the fixture keeps only a raw pointer to
    // it.
    const auto engine = createEngineAutomation(fixture.clipboard);
    fixture.automation = engine.get();
    Form1 &form = fixture.show();
    QVERIFY(fixture.loaded);

    // The queued answer is what the file dialog opened by PushButton3 returns, so both sources
    // enter the list in this order.
    fixture.dialogs.openAnswers.append(sources);
    QTest::mouseClick(fixture.child<QPushButton>("PushButton3"), Qt::LeftButton);
    QCOMPARE(form.documentList().entries(), sources);

    QTest::keyClicks(fixture.child<QPlainTextEdit>("Text1"), "New head");
    // Return splits the header text into two paragraphs, "New head" and "second".
    QTest::keyClick(fixture.child<QPlainTextEdit>("Text1"), Qt::Key_Return);
    QTest::keyClicks(fixture.child<QPlainTextEdit>("Text1"), "second");
    QTest::keyClicks(fixture.child<QPlainTextEdit>("Text2"), "Page foot");
    QLineEdit *text5 = fixture.child<QLineEdit>("Text5");
    // The default output folder is cleared first, so the typed path is not appended to it.
    text5->clear();
    QTest::keyClicks(text5, root.filePath("out") + "/");
    if (mode == "overwrite") {
        fixture.child<QCheckBox>("Check1")->setChecked(true);
        fixture.child<QCheckBox>("Check2")->setChecked(true);
        // Option3 is clicked rather than set, so its click handling runs, and isChecked confirms
        // that the click landed on it.
        QTest::mouseClick(fixture.child<QRadioButton>("Option3"), Qt::LeftButton, {}, QPoint(6, 6));
        QVERIFY(fixture.child<QRadioButton>("Option3")->isChecked());
    } else if (mode == "templates") {
        fixture.child<QRadioButton>("Option5")->setChecked(true);
        fixture.child<QRadioButton>("Option6")->setChecked(true);
        fixture.child<QLineEdit>("Text3")->setText(templatePath);
        fixture.child<QLineEdit>("Text4")->setText(templatePath);
    }

    // PushButton9 starts the run over every listed document.
    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);

    // Only overwriting the originals asks for confirmation: one message in that mode and none in
    // the others.
    QCOMPARE(fixture.dialogs.texts(),
             mode == "overwrite" ? QStringList{"The results will replace the original files: 2 "
                                               "documents will be changed in place and cannot be "
                                               "restored by Folioquill.\r\n\r\nGo on?"}
                                 : QStringList());
    QCOMPARE(fixture.summaryText(), QString("Done.\n\nWritten: 2    Skipped: 0    Failed: 0"));
    // Results sit in "out" under the source's file name, except in overwrite mode, where the
    // source itself is the result.
    for (const QString &source : sources) {
        const QString result = mode == "overwrite"
                ? source
                : root.filePath("out/" + QFileInfo(source).fileName());
        QVERIFY2(QFileInfo::exists(result), qPrintable(result));
        QCOMPARE(storyText(result, "header"), header);
        QCOMPARE(storyText(result, "footer"), footer);
        // Template mode copies the template's stories, so the stored bold and colour formats are
        // not checked there.
        if (mode != "templates") {
            // The stored formats reached the documents: a bold header, a red footer.
            QVERIFY(storyXml(result, "header").find("<w:b/>") != std::string::npos);
            QVERIFY(storyXml(result, "footer").find("FF0000") != std::string::npos);
        }
        // Outside overwrite mode the originals keep their old header and footer.
        if (mode != "overwrite") {
            QCOMPARE(storyText(source, "header"), QString("Old head"));
            QCOMPARE(storyText(source, "footer"), QString("Old foot"));
        }
    }
    QCOMPARE(storyText(templatePath, "header"), QString("Letterhead"));
}

void TestForm1Documents::outputFolderOfTheOriginalsAsksBeforeOverwriting_data()
{
    // The enum is stored as an int, and the test casts it back to MessageAnswer before queuing it.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("header"); // of the originals afterwards
    // Yes appends the typed text to the originals' header, while No leaves "Old head" alone.
    QTest::newRow("Yes overwrites them") << int(MessageAnswer::Yes) << "Old headNew head";
    QTest::newRow("No leaves them") << int(MessageAnswer::No) << "Old head";
}

// The output folder is the originals' folder under another name, a link to it.
void TestForm1Documents::outputFolderOfTheOriginalsAsksBeforeOverwriting()
{
    QFETCH(int, answer);
    QFETCH(QString, header);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QDir root(folder.path());
    QVERIFY(root.mkpath("in"));
    // The link named "link" points at "in", so the output folder typed below resolves to the
    // originals' folder.
    QVERIFY(QFile::link(root.filePath("in"), root.filePath("link")));
    const QStringList sources{root.filePath("in/first.docx"), root.filePath("in/second.docx")};
    for (const QString &source : sources)
        writeDocument(source, "Old head", "Old foot");

    Form1Fixture fixture;
    const auto engine = createEngineAutomation(fixture.clipboard);
    fixture.automation = engine.get();
    Form1 &form = fixture.show();
    QVERIFY(fixture.loaded);
    fixture.dialogs.openAnswers.append(sources);
    QTest::mouseClick(fixture.child<QPushButton>("PushButton3"), Qt::LeftButton);
    QCOMPARE(form.documentList().entries(), sources);
    QTest::keyClicks(fixture.child<QPlainTextEdit>("Text1"), "New head");
    QLineEdit *text5 = fixture.child<QLineEdit>("Text5");
    text5->clear();
    QTest::keyClicks(text5, root.filePath("link"));
    // This answer is the one given to the overwrite question that the run asks.
    fixture.dialogs.answers = {MessageAnswer(answer)};

    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);

    QCOMPARE(fixture.dialogs.texts(),
             QStringList{"The output folder " + root.filePath("link")
                         + " holds 2 of the listed documents (directly or through a link): their "
                           "results will replace the originals, which cannot be restored by "
                           "Folioquill.\r\n\r\nOverwrite the originals?"});
    // After No the run stops before writing, so no summary is shown.
    QCOMPARE(fixture.summaryText(),
             answer == int(MessageAnswer::Yes)
                     ? QString("Done.\n\nWritten: 2    Skipped: 0    Failed: 0")
                     : QString("<none>"));
    for (const QString &source : sources)
        QCOMPARE(storyText(source, "header"), header);
    // Listing hidden files too shows that the run left nothing but the two documents in the
    // folder.
    QCOMPARE(QDir(root.filePath("in")).entryList(QDir::Files | QDir::Hidden),
             QStringList({"first.docx", "second.docx"}));
}

// The window is built by hand with the real intakes and local file system, so folder and sample
// intakes read the temporary folder.
void TestForm1Documents::folderAndSampleIntakesFillTheList()
{
    QTemporaryDir folder;
    const QDir root(folder.path());
    // Samples are looked up under the program folder's Samples subfolder.
    QVERIFY(root.mkpath("program/Samples") && root.mkpath("docs/sub"));
    writeDocument(root.filePath("program/Samples/Sample letter.docx"), "", "");
    // notes.txt is a valid package but has the wrong extension, and sub/c.docx tests that
    // subfolders are searched.
    for (const char *name : {"docs/b.docx", "docs/a.docx", "docs/sub/c.docx", "docs/notes.txt"})
        writeDocument(root.filePath(name), "", "");

    Form1Fixture fixture;
    fixture.environment.programFolder = root.filePath("program");
    LocalFileSystem fileSystem;
    DoclistIntakes intakes(fixture.environment.programFolder, fileSystem, fixture.settings,
                           fixture.dialogs);
    // The fixture owns the window, while the lambda hands back a reference to it for the rest of
    // the test.
    Form1 &form = [&]() -> Form1 & {
        auto window = std::make_unique<Form1>(Form1Services{fixture.settings, fixture.dialogs,
                                                            fixture.fakeWord, fixture.clipboard,
                                                            intakes},
                                              fixture.environment);
        Form1 &made = *window;
        fixture.form = std::move(window);
        return made;
    }();
    // show() is not used here, so Form_Load is called directly and must succeed.
    QVERIFY(form.Form_Load());
    QVERIFY(form.documentList().viewport()->acceptDrops());
    // Start-up recorded the samples.
    QVERIFY(fixture.stored("Snapshot") != "<absent>");

    // The input answer is the extension asked for, and the folder answer is the folder to scan.
    fixture.dialogs.inputAnswers.append("docx");
    fixture.dialogs.folderAnswers.append(root.filePath("docs"));
    form.PushButton6_Click();
    // The entries come out sorted by path, a then b then sub/c, and notes.txt is left out.
    QCOMPARE(form.documentList().entries(),
             (QStringList{root.filePath("docs/a.docx"), root.filePath("docs/b.docx"),
                          root.filePath("docs/sub/c.docx")}));
    QCOMPARE(fixture.stored("Extension"), QString("docx"));
    // The pointer is back to 0 once the intake finishes.
    QCOMPARE(form.MousePointer(), 0);

    fixture.dialogs.answers.append(MessageAnswer::No); // do not show the Samples folder
    form.PushButton8_Click();
    // The sample is appended after the three folder entries; entryText(4) is the last of 4, so the
    // index counts from 1.
    QCOMPARE(form.documentList().count(), 4);
    QCOMPARE(form.documentList().entryText(4), root.filePath("program/Samples/Sample letter.docx"));
    // The only message shown was the Yes/No question about the Samples folder.
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QCOMPARE(fixture.dialogs.shown.first().buttons, MessageButtons::YesNo);
}

QTEST_MAIN(TestForm1Documents)
#include "tst_form1documents.moc"
