/*
 * Exercises FolderIntake::addAllWordFilesInFolder end to end through IntakeRun, which surrounds an
 * AddFolder walk with scripted dialogs, in-memory settings, a recording busy pointer and a
 * recording error report. The expected flow asks for an extension, defaulting to the stored
 * Extension setting or doc when none is stored, and stops on an empty answer. It then stores the
 * answer and browses for a folder starting from LastFolder, stopping on an empty choice. Finally
 * it stores the folder without a trailing separator and appends every matching file under it while
 * the pointer is busy. Most cases walk one real temporary tree; two use an in-memory file system
 * to reach the root folder and a throwing list.
 */
#include "fakefilesystem.h"
#include "fakeintakeservices.h"
#include "folderbrowser.h"
#include "folderintake.h"
#include "localfilesystem.h"
#include "temporarytree.h"

#include <QTest>

namespace {

const QString title = QStringLiteral("Folioquill");

// The intake with scripted answers over one file system.
struct IntakeRun
{
    // Members are built in declaration order, so the pump, report, settings, dialogs and pointer
    // exist before addFolder and intake take references to them; moving those two fields up would
    // hand them unbuilt objects.
    explicit IntakeRun(const FileSystem &fileSystem)
        : addFolder(fileSystem, events, errors)
        , intake(addFolder, settings, dialogs, pointer, errors, title)
    {
    }

    void press() { intake.addAllWordFilesInFolder(list); }

    CountingEventPump events;
    RecordingErrorReport errors;
    MemorySettings settings;
    ScriptedDialogs dialogs;
    RecordingBusyPointer pointer;
    StringListDocumentList list;
    AddFolder addFolder;
    FolderIntake intake;
};

} // namespace

class TestFolderIntake : public QObject
{
    Q_OBJECT

private:
    LocalFileSystem m_local;
    // Shared by every test and filled once in initTestCase, so no test may change its files.
    TemporaryTree m_tree;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tree.file("a.doc"));
        QVERIFY(m_tree.file("b.docx"));
        QVERIFY(m_tree.file("notes.txt"));
        QVERIFY(m_tree.file("noext"));
        // Neither the ~$ file nor the dot file appears in any expected list, even for star, so the
        // walk leaves them out.
        QVERIFY(m_tree.file("~$b.docx"));
        QVERIFY(m_tree.file(".hidden.doc"));
        QVERIFY(m_tree.file("sub/c.docm"));
        QVERIFY(m_tree.file("sub/d.pdf"));
    }

    void askingForTheExtension()
    {
        IntakeRun run(m_local);
        run.press();
        QCOMPARE(run.dialogs.inputPrompts,
                 QStringList{"Enter file extension to load:\r\r(* for all files, txt for all txt "
                             "files, doc for all doc files, etc.)"});
        QCOMPARE(run.dialogs.inputTitles, QStringList{title});
        QCOMPARE(run.dialogs.inputDefaults, QStringList{"doc"});

        // The default follows whatever extension the settings hold at the time of the press.
        run.settings.values.insert("Extension", "txt");
        run.press();
        QCOMPARE(run.dialogs.inputDefaults.last(), QString("txt"));
    }

    void emptyAnswerEndsAndKeepsTheStoredExtension()
    {
        IntakeRun run(m_local);
        run.settings.values.insert("Extension", "docx");
        // An empty answer ends the press before any setting is saved, any folder browsed or the
        // pointer changed.
        run.dialogs.inputAnswer = "";
        run.dialogs.browseAnswer = m_tree.root();
        run.press();
        QCOMPARE(run.settings.values.value("Extension"), QString("docx"));
        QCOMPARE(run.settings.saves, 0);
        QVERIFY(run.dialogs.browseTitles.isEmpty());
        QVERIFY(run.pointer.changes.empty());
        QVERIFY(run.list.entries.isEmpty());
    }

    void listsTheChosenFolderTree_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("expected");

        // Entries come out sorted with a folder's files before those of its subfolder, and doc
        // widens to docx and docm.
        QTest::newRow("doc takes docx and docm")
                << "doc" << QStringList{"a.doc", "b.docx", "sub/c.docm"};
        QTest::newRow("star takes every file")
                << "*"
                << QStringList{"a.doc", "b.docx", "noext", "notes.txt", "sub/c.docm", "sub/d.pdf"};
        QTest::newRow("pdf") << "pdf" << QStringList{"sub/d.pdf"};
        QTest::newRow("nothing matches") << "xlsx" << QStringList{};
    }

    void listsTheChosenFolderTree()
    {
        QFETCH(QString, answer);
        QFETCH(QStringList, expected);
        IntakeRun run(m_local);
        run.settings.values.insert("LastFolder", "/previous");
        run.dialogs.inputAnswer = answer;
        run.dialogs.browseAnswer = m_tree.root();
        run.press();

        QStringList relative;
        for (const QString &entry : std::as_const(run.list.entries))
            relative.append(entry.mid(m_tree.root().size() + 1));
        QCOMPARE(relative, expected);
        QCOMPARE(run.settings.values.value("Extension"), answer);
        QCOMPARE(run.settings.values.value("LastFolder"), m_tree.root());
        QCOMPARE(run.dialogs.browseTitles, QStringList{"Please select folder:"});
        QCOMPARE(run.dialogs.browseStartFolders, QStringList{"/previous"});
        // The pointer goes busy once before the walk and back once after it.
        QCOMPARE(run.pointer.changes, std::vector<bool>({true, false}));
        QVERIFY(run.errors.reports.empty());
    }

    void cancelledBrowserEndsAfterStoringTheExtension()
    {
        IntakeRun run(m_local);
        run.settings.values.insert("LastFolder", "/previous");
        run.dialogs.inputAnswer = "docx";
        // An empty browser answer counts as Cancel: the extension is already stored, but
        // LastFolder keeps its old value and nothing is listed.
        run.dialogs.browseAnswer = "";
        run.press();
        QCOMPARE(run.settings.values.value("Extension"), QString("docx"));
        QCOMPARE(run.settings.values.value("LastFolder"), QString("/previous"));
        QVERIFY(run.pointer.changes.empty());
        QVERIFY(run.list.entries.isEmpty());
    }

    void chosenFolderIsStoredWithoutTrailingSeparator()
    {
        IntakeRun run(m_local);
        run.dialogs.inputAnswer = "docx";
        run.dialogs.browseAnswer = m_tree.root() + "/";
        run.press();
        QCOMPARE(run.settings.values.value("LastFolder"), m_tree.root());
        QCOMPARE(run.list.entries, QStringList{m_tree.path("b.docx")});
    }

    void rootGivesSingleSeparators()
    {
        FakeFileSystem fake;
        fake.addFile("/a.doc");
        fake.addFile("/x/b.doc");
        IntakeRun run(fake);
        run.dialogs.inputAnswer = "doc";
        // At the root the folder is kept as a lone separator, and entries are joined without
        // doubling it.
        run.dialogs.browseAnswer = "/";
        run.press();
        QCOMPARE(run.settings.values.value("LastFolder"), QString("/"));
        QCOMPARE(run.list.entries, QStringList({"/a.doc", "/x/b.doc"}));
    }

    void runningTwiceListsTwice()
    {
        IntakeRun run(m_local);
        run.dialogs.inputAnswer = "docx";
        run.dialogs.browseAnswer = m_tree.root();
        run.press();
        run.press();
        QCOMPARE(run.list.entries, QStringList({m_tree.path("b.docx"), m_tree.path("b.docx")}));
    }

    void failureIsReportedAndThePointerRestored()
    {
        FakeFileSystem fake;
        fake.addFile("/t/a.doc");
        IntakeRun run(fake);
        run.dialogs.inputAnswer = "doc";
        run.dialogs.browseAnswer = "/t";
        struct ThrowingList : StringListDocumentList
        {
            // Throws from inside the walk to check that the intake catches the failure instead of
            // letting it escape the press.
            void append(const QString &) override { throw std::runtime_error("List is full"); }
        } list;
        run.intake.addAllWordFilesInFolder(list);
        QCOMPARE(run.errors.reports.size(), size_t(1));
        // The location and line are fixed values the intake passes to the report, compared as
        // whole strings.
        QCOMPARE(run.errors.reports[0].location,
                 QString("in Pennoncel2021/08/31.Form1.PushButton6_Click "));
        QCOMPARE(run.errors.reports[0].line, 110);
        QCOMPARE(run.errors.reports[0].description, QString("List is full"));
        // The pointer is still reset after the throw.
        QCOMPARE(run.pointer.changes, std::vector<bool>({true, false}));
    }

    void browserResult_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("expected");

        // Kept as ints because the data column is int; each row converts back with
        // PathStyle(style).
        const int posix = int(PathStyle::Posix);
        const int windows = int(PathStyle::Windows);
        QTest::newRow("cancel") << posix << ""
                                << "";
        QTest::newRow("folder") << posix << "/home/u/docs"
                                << "/home/u/docs";
        QTest::newRow("trailing separator") << posix << "/home/u/docs/"
                                            << "/home/u/docs";
        QTest::newRow("root keeps its own") << posix << "/"
                                            << "/";
        // A root keeps its separator in either style; any other trailing separator is dropped, and
        // a network share without one is unchanged.
        QTest::newRow("drive root keeps its own") << windows << "C:\\"
                                                  << "C:\\";
        QTest::newRow("drive folder") << windows << "C:\\Docs\\"
                                      << "C:\\Docs";
        QTest::newRow("network share") << windows << "\\\\srv\\share"
                                       << "\\\\srv\\share";
    }

    void browserResult()
    {
        QFETCH(int, style);
        QFETCH(QString, chosen);
        QFETCH(QString, expected);
        ScriptedDialogs dialogs;
        dialogs.browseAnswer = chosen;
        // Calls the browser helper directly, without the intake, and checks that the start folder
        // is passed through unchanged.
        QCOMPARE(BrowseForFolder(dialogs, "Please select folder:", "/start", PathStyle(style)),
                 expected);
        QCOMPARE(dialogs.browseStartFolders, QStringList{"/start"});
    }
};

QTEST_GUILESS_MAIN(TestFolderIntake)
#include "tst_folderintake.moc"
