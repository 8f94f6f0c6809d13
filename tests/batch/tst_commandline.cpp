/*
 * Tests parseCommandLine for the batch tool, which turns arguments into help, a usage error, or a
 * BatchCommand to run. It also tests the two helpers that choose files: MatchesExtension for a
 * single name and FindDocuments for a whole folder. The parse table checks only the outcome and a
 * piece of the error text, while the other tests read the parsed command's fields. The folder-walk
 * test builds a real tree in a temporary directory, including a symbolic link back to its top, and
 * compares the exact order of the results.
 */
#include "commandline.h"
#include "folderwalk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using Outcome = ParsedCommandLine::Outcome;
// QTest data columns need their types known to the meta-type system, so both enums are declared
// here.
Q_DECLARE_METATYPE(Outcome)
Q_DECLARE_METATYPE(StoryScope)

class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    // Each row's arguments are split on single blanks, so no value in this table may contain one.
    // parse() adds the program name in front.
    void parse_data()
    {
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<Outcome>("outcome");
        QTest::addColumn<QString>("errorPart");

        const Outcome Run = Outcome::Run;
        const Outcome Bad = Outcome::UsageError;
        QTest::newRow("help") << "--help" << Outcome::Help << "";
        QTest::newRow("short help") << "-h" << Outcome::Help << "";
        QTest::newRow("text both, folder")
                << "--header-text H --footer-text F --output-folder o a" << Run << "";
        QTest::newRow("template and overwrite")
                << "--header-template t.docx --no-footer --overwrite a" << Run << "";
        // With only footer options given, the header is left alone and the run is still valid.
        QTest::newRow("no header option: headers stay")
                << "--footer-text F --overwrite a" << Run << "";
        QTest::newRow("new line") << "--header-text H --header-newline --overwrite a" << Run << "";
        QTest::newRow("two header sources")
                << "--header-text H --header-template t --no-footer --overwrite a" << Bad
                << "at most one";
        // A run is "nothing to do" when neither story gets a source, whether both are simply
        // omitted or both are turned off with --no-header --no-footer.
        QTest::newRow("no story at all") << "--overwrite a" << Bad << "nothing to do";
        QTest::newRow("nothing to do")
                << "--no-header --no-footer --overwrite a" << Bad << "nothing to do";
        // Exactly one destination is required: giving neither and giving both produce the same
        // error text.
        QTest::newRow("no destination")
                << "--header-text H --no-footer a" << Bad << "--output-folder DIR or --overwrite";
        QTest::newRow("both destinations")
                << "--header-text H --no-footer --overwrite --output-folder o a" << Bad
                << "--output-folder DIR or --overwrite";
        QTest::newRow("no inputs")
                << "--header-text H --no-footer --overwrite" << Bad << "at least one";
        QTest::newRow("unknown option")
                << "--header-text H --no-footer --overwrite --frob a" << Bad << "frob";
        QTest::newRow("style") << "--header-text H --header-style ITALIC --no-footer --overwrite a"
                               << Run << "";
        QTest::newRow("bad style")
                << "--header-text H --header-style Fancy --no-footer --overwrite a" << Bad
                << "--header-style";
        QTest::newRow("bad alignment") << "--no-header --footer-text F --footer-align middle "
                                          "--overwrite a"
                                       << Bad << "--footer-align";
        QTest::newRow("bad size") << "--header-text H --header-size big --no-footer --overwrite a"
                                  << Bad << "--header-size";
        // 1638 passes and 1639 fails, so 1638 is the top of the accepted range. 10.5 passes in
        // valuesAreReadAndNormalised, while 10.25 fails here.
        QTest::newRow("size above 1638")
                << "--header-text H --header-size 1639 --no-footer --overwrite a" << Bad
                << "--header-size";
        QTest::newRow("quarter point size")
                << "--no-header --footer-text F --footer-size 10.25 --overwrite a" << Bad
                << "--footer-size";
        QTest::newRow("largest size") << "--header-text H --header-size 1638 --no-footer "
                                         "--overwrite a"
                                      << Run << "";
        // "#12" is rejected as a colour, while "#FF0000" and the plain number 16711680 are both
        // accepted.
        QTest::newRow("bad colour")
                << "--header-text H --header-color #12 --no-footer --overwrite a" << Bad
                << "--header-color";
        // "." alone leaves an empty extension and is refused.
        QTest::newRow("empty extension")
                << "--header-text H --no-footer --overwrite --extension . a" << Bad
                << "--extension";
        QTest::newRow("jobs") << "--header-text H --no-footer --overwrite --jobs 3 a"
                              << Outcome::Run << "";
        // --jobs needs a positive whole number: 0 and "many" both fail, and 3 passes.
        QTest::newRow("no jobs") << "--header-text H --no-footer --overwrite --jobs 0 a" << Bad
                                 << "--jobs";
        QTest::newRow("jobs not a number")
                << "--header-text H --no-footer --overwrite --jobs many a" << Bad << "--jobs";
        QTest::newRow("bad scope") << "--header-text H --no-footer --overwrite --scope every a"
                                   << Bad << "--scope takes first-page or all";
    }

    void scopeDefaultsToTheFirstPage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<StoryScope>("scope");
        // Only the scope part varies. A footer text, --overwrite and one input make every row a
        // valid run. "--scope=ALL" checks both the = form and a value in any case.
        QTest::newRow("not given") << QStringList{} << StoryScope::FirstPage;
        QTest::newRow("first-page")
                << QStringList{"--scope", "first-page"} << StoryScope::FirstPage;
        QTest::newRow("all") << QStringList{"--scope", "all"} << StoryScope::EveryPage;
        QTest::newRow("any case") << QStringList{"--scope=ALL"} << StoryScope::EveryPage;
    }

    void scopeDefaultsToTheFirstPage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(StoryScope, scope);
        const ParsedCommandLine parsed = parseCommandLine(
                QStringList{"folioquill-batch", "--footer-text", "F", "--overwrite", "a"}
                + arguments);
        QCOMPARE(parsed.outcome, ParsedCommandLine::Outcome::Run);
        QCOMPARE(parsed.command.scope, scope);
    }

    void storyWithoutAnOptionIsLeftAsItIs()
    {
        // Header source None means no header option was given, so that story is left untouched.
        // --footer-newline sets the new-line flag only on the footer.
        const ParsedCommandLine parsed = parseCommandLine(
                {"folioquill-batch", "--footer-text", "F", "--footer-newline", "--overwrite", "a"});
        QCOMPARE(parsed.outcome, ParsedCommandLine::Outcome::Run);
        QCOMPARE(parsed.command.header.source, StorySource::None);
        QCOMPARE(parsed.command.footer.source, StorySource::Text);
        QVERIFY(parsed.command.footer.startOnNewLine);
        QVERIFY(!parsed.command.header.startOnNewLine);
    }

    void parse()
    {
        QFETCH(QString, arguments);
        QFETCH(Outcome, outcome);
        QFETCH(QString, errorPart);
        // The program name comes first, as it would in argv.
        const ParsedCommandLine parsed
                = parseCommandLine(QStringList{"folioquill-batch"} + arguments.split(' '));
        QCOMPARE(parsed.outcome, outcome);
        QVERIFY2(parsed.error.contains(errorPart), qPrintable(parsed.error));
    }

    void valuesAreReadAndNormalised()
    {
        const ParsedCommandLine parsed = parseCommandLine({"folioquill-batch",
                                                           "--header-text",
                                                           "Line 1\nLine 2",
                                                           "--clear-header",
                                                           "--header-style",
                                                           "bold",
                                                           "--header-align",
                                                           "CENTER",
                                                           "--header-color",
                                                           "#FF0000",
                                                           "--header-size",
                                                           "10.5",
                                                           "--header-font",
                                                           "DejaVu Sans",
                                                           "--footer-template",
                                                           "t.docx",
                                                           "--footer-color",
                                                           "16711680",
                                                           "--output-folder",
                                                           "out",
                                                           "--extension",
                                                           ".DOCX",
                                                           "--dry-run",
                                                           "a.docx",
                                                           "dir"});
        QCOMPARE(parsed.outcome, Outcome::Run);
        const BatchCommand &c = parsed.command;
        QCOMPARE(c.header.source, StorySource::Text);
        QCOMPARE(c.header.text, QString("Line 1\nLine 2"));
        QVERIFY(c.header.clearFirst);
        // Style and alignment are stored in a fixed case: "bold" becomes "Bold" and "CENTER"
        // becomes "Center".
        QCOMPARE(c.header.style.value(), QString("Bold"));
        QCOMPARE(c.header.alignment.value(), QString("Center"));
        // "#FF0000" is stored as 255, with red moved to the low byte. The decimal 16711680, which
        // is 0xFF0000, is kept exactly as given. The size stays the text "10.5".
        QCOMPARE(c.header.color.value(), 255);
        QCOMPARE(c.header.fontSize.value(), QString("10.5"));
        QCOMPARE(c.header.fontName.value(), QString("DejaVu Sans"));
        QCOMPARE(c.footer.source, StorySource::Template);
        QCOMPARE(c.footer.templatePath, QString("t.docx"));
        QCOMPARE(c.footer.color.value(), 16711680);
        // Options not given stay unset; the footer has no style value at all.
        QVERIFY(!c.footer.style.has_value());
        QCOMPARE(c.outputFolder, QString("out"));
        QVERIFY(!c.overwrite);
        // ".DOCX" loses its leading dot but keeps its case.
        QCOMPARE(c.extension, QString("DOCX"));
        QVERIFY(c.dryRun);
        QCOMPARE(c.inputs, QStringList({"a.docx", "dir"}));
        // --dry-run is off unless asked for.
        QVERIFY(!parseCommandLine({"folioquill-batch", "--header-text", "H", "--overwrite", "a"})
                         .command.dryRun);
    }

    void helpNamesEveryOptionAndTheExitStatuses()
    {
        // The help must name every option and the exit-status section, including the line for
        // status 2.
        const QString help = helpText();
        for (const char *option :
             {"--header-text", "--header-template", "--no-header", "--clear-header",
              "--header-font", "--header-size", "--header-color", "--header-style",
              "--header-align", "--footer-text", "--no-footer", "--output-folder", "--overwrite",
              "--extension", "--scope", "--dry-run", "--help", "Exit status", "  2  bad usage"})
            QVERIFY2(help.contains(option), option);
    }

    void matchesExtension_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<bool>("matches");
        // A three-letter extension also matches four-letter extensions that begin with it, so
        // "doc" finds .docx and .docm. Two- and four-letter extensions match exactly, only the
        // last extension of a name counts, and case is ignored.
        QTest::newRow("same") << "a.doc"
                              << "doc" << true;
        QTest::newRow("case") << "A.DOC"
                              << "doc" << true;
        QTest::newRow("three letters find docx") << "a.docx"
                                                 << "doc" << true;
        QTest::newRow("and docm") << "a.Docm"
                                  << "doc" << true;
        QTest::newRow("not a middle extension") << "a.doc.txt"
                                                << "doc" << false;
        QTest::newRow("four letters are exact") << "a.docxx"
                                                << "docx" << false;
        QTest::newRow("docx does not find doc") << "a.doc"
                                                << "docx" << false;
        QTest::newRow("two letters are exact") << "a.dot"
                                               << "do" << false;
        // "*" matches even a name with no dot, while "doc" does not match a file named just "doc".
        // "?" stands for one character.
        QTest::newRow("star finds all") << "README"
                                        << "*" << true;
        QTest::newRow("wildcard") << "a.dotm"
                                  << "do?" << true;
        QTest::newRow("no extension") << "doc"
                                      << "doc" << false;
    }

    void matchesExtension()
    {
        QFETCH(QString, name);
        QFETCH(QString, extension);
        QFETCH(bool, matches);
        QCOMPARE(MatchesExtension(name, extension), matches);
    }

    void findDocumentsWalksLevelByLevel()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // Folders "A" and "b" differ in case so the order of the walk is visible, and A/.hidden
        // checks that a hidden folder is still walked.
        for (const char *folder : {"b", "A", "A/deep", "A/.hidden"})
            QVERIFY(QDir(root).mkpath(folder));
        // Besides real documents, the files include a non-matching .txt, a name starting with "~$"
        // and a hidden file, all of which the walk must leave out.
        for (const char *file : {"z.docx", "m.DOC", "notes.txt", "~$owner.docx", ".hidden.docx",
                                 "b/b1.docx", "A/a1.docm", "A/deep/d.doc", "A/.hidden/h.docx"}) {
            QFile f(root + "/" + file);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // A link back to the top must not be walked twice.
        QVERIFY(QFile::link(root, root + "/b/loop"));

        const QStringList found = FindDocuments(root, "doc");
        // Files are found level by level. First come the top folder's two files, sorted without
        // regard to case (m.DOC before z.docx). Next come each first-level folder's files in
        // case-blind order (A before b), then the second level, with .hidden before deep. The link
        // b/loop adds nothing.
        QCOMPARE(found,
                 QStringList({root + "/m.DOC", root + "/z.docx", root + "/A/a1.docm",
                              root + "/b/b1.docx", root + "/A/.hidden/h.docx",
                              root + "/A/deep/d.doc"}));
        // Started from b, the walk follows the link once and finds the top folder's notes.txt
        // under its path through the link, without walking b/loop/b/loop again.
        QCOMPARE(FindDocuments(root + "/b", "txt"), QStringList({root + "/b/loop/notes.txt"}));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
