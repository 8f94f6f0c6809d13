/*
 * Tests AddFolder's folder walk, which appends matching files to a document list level by level:
 * all files of one folder depth come before any file of the next depth. Within each level the
 * expected order is by name, ignoring case. Most cases run on a real TemporaryTree through
 * LocalFileSystem. Cases about folder attributes, read failures, thrown errors, odd names and path
 * limits use FakeFileSystem instead. walkEntries strips the start folder from the results, so
 * expectations can be written as short relative paths.
 */
#include "addfolder.h"
#include "fakefilesystem.h"
#include "fakeintakeservices.h"
#include "localfilesystem.h"
#include "temporarytree.h"

#include <QTest>

namespace {

// The entries a walk of folder appends, relative to base.
QStringList walkEntries(const FileSystem &fileSystem, const QString &folder, const QString &pattern,
                        const QString &base, RecordingErrorReport *errors = nullptr)
{
    CountingEventPump events;
    RecordingErrorReport ownErrors;
    // The pump and report are local to this call. When the caller passes errors, reports go there
    // instead of ownErrors, so the test can inspect them afterwards.
    AddFolder addFolder(fileSystem, events, errors ? *errors : ownErrors);
    StringListDocumentList list;
    addFolder.appendDocumentsInTree(list, folder, pattern);
    QStringList relative;
    // Only entries under base followed by a separator are shortened, so for base "/t" the entry
    // "/t/b/f.doc" becomes "b/f.doc". With an empty base, as used when walking from a root, every
    // entry stays a full path.
    for (const QString &entry : std::as_const(list.entries))
        relative.append(!base.isEmpty() && entry.startsWith(base + u'/')
                                ? entry.mid(base.size() + 1)
                                : entry);
    return relative;
}

} // namespace

// Lets FileSystemError values serve as a QTest data column in deniedAndMissingFoldersLeaveTheSet.
Q_DECLARE_METATYPE(FileSystemError)

class TestAddFolder : public QObject
{
    Q_OBJECT

private:
    // One real file system, used by every test that walks a TemporaryTree.
    LocalFileSystem m_local;

    // A tree with files to skip and keep on several levels.
    static void makeDocumentTree(TemporaryTree &tree)
    {
        // Lacks every write bit. This makes .ro.docx the read-only case that the walk keeps, while
        // the writable .owner.docx is skipped.
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup;
        QVERIFY(tree.file("b.docx"));
        QVERIFY(tree.file("A.doc"));
        QVERIFY(tree.file("c.DOCM"));
        QVERIFY(tree.file("notes.txt"));
        QVERIFY(tree.file("README"));
        // Files whose names start with "~" appear in no expected result below, whatever the
        // pattern.
        QVERIFY(tree.file("~$b.docx"));
        QVERIFY(tree.file("~draft.docx"));
        QVERIFY(tree.file(".owner.docx"));        // hidden + archive: skipped
        QVERIFY(tree.file(".ro.docx", readOnly)); // hidden + archive + read-only: listed
        QVERIFY(tree.file("sub1/x.docx"));
        QVERIFY(tree.file("sub1/deeper/d.docx"));
        QVERIFY(tree.file("sub1/deeper/deepest/z.docx"));
        QVERIFY(tree.file("Sub2/y.docx"));
        QVERIFY(tree.file(".hiddendir/h.docx"));
        // An empty folder still shows up in the folder set but adds no entries.
        QVERIFY(tree.folder("empty"));
    }

private slots:
    void levelByLevelOrderOnRealTree_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("expected");

        // Expected order: the start folder's files first, then the first level of folders, then
        // deeper ones. Each level is in name order ignoring case (sub1 before Sub2), with dot
        // names first. "*.doc" also matches .docx and .DOCM, but not notes.txt.
        QTest::newRow("three-letter extension takes longer ones")
                << "*.doc"
                << QStringList{".ro.docx",
                               "A.doc",
                               "b.docx",
                               "c.DOCM",
                               ".hiddendir/h.docx",
                               "sub1/x.docx",
                               "Sub2/y.docx",
                               "sub1/deeper/d.docx",
                               "sub1/deeper/deepest/z.docx"};
        // "*.*" takes README too, although it has no dot; the "~" files and .owner.docx stay out
        // even here.
        QTest::newRow("every file") << "*.*"
                                    << QStringList{".ro.docx",
                                                   "A.doc",
                                                   "b.docx",
                                                   "c.DOCM",
                                                   "notes.txt",
                                                   "README",
                                                   ".hiddendir/h.docx",
                                                   "sub1/x.docx",
                                                   "Sub2/y.docx",
                                                   "sub1/deeper/d.docx",
                                                   "sub1/deeper/deepest/z.docx"};
        // Only the root's notes.txt matches, so the deeper levels add nothing.
        QTest::newRow("other extension") << "*.txt" << QStringList{"notes.txt"};
    }

    void levelByLevelOrderOnRealTree()
    {
        QFETCH(QString, pattern);
        QFETCH(QStringList, expected);
        TemporaryTree tree;
        makeDocumentTree(tree);
        // Using the root as base turns every entry into a path relative to the tree.
        QCOMPARE(walkEntries(m_local, tree.root(), pattern, tree.root()), expected);
    }

    void folderSetIsLevelByLevel()
    {
        TemporaryTree tree;
        makeDocumentTree(tree);
        CountingEventPump events;
        RecordingErrorReport errors;
        AddFolder addFolder(m_local, events, errors);
        QStringList folders{tree.root() + "/"};
        // With true, the whole tree is collected level by level into the list, which already holds
        // the start folder; each path ends with "/".
        addFolder.GetSubDirectories2016(folders, true);
        const QString r = tree.root();
        QCOMPARE(folders,
                 QStringList({r + "/", r + "/.hiddendir/", r + "/empty/", r + "/sub1/",
                              r + "/Sub2/", r + "/sub1/deeper/", r + "/sub1/deeper/deepest/"}));
        // The walk gives the event pump at least one turn per folder it collects.
        QVERIFY2(events.calls >= folders.size(), "the window gets a turn on every folder");

        QStringList oneLevel{tree.root() + "/"};
        // With false, only the direct subfolders are added: the root plus .hiddendir, empty, sub1
        // and Sub2 make 5.
        addFolder.GetSubDirectories2016(oneLevel, false);
        QCOMPARE(oneLevel.size(), 5);
        QVERIFY(errors.reports.empty());
    }

    void rootLikeStartGivesSingleSeparators()
    {
        TemporaryTree tree;
        makeDocumentTree(tree);
        // A chosen root keeps its own separator, so the walk joins doubled ones.
        const QStringList entries = walkEntries(m_local, tree.root() + "/", "*.docx", "");
        // Seven .docx files are reachable: .ro.docx, b.docx, .hiddendir/h.docx, sub1/x.docx,
        // Sub2/y.docx, sub1/deeper/d.docx and sub1/deeper/deepest/z.docx.
        QCOMPARE(entries.size(), 7);
        for (const QString &entry : entries) {
            QVERIFY2(!entry.contains("//"), qPrintable(entry));
            // Each entry must also name an existing file, so the joined paths are usable as they
            // stand.
            QVERIFY2(QFileInfo::exists(entry), qPrintable(entry));
        }
    }

    void unreadableSubFolderIsSkippedOnRealTree()
    {
        TemporaryTree tree;
        QVERIFY(tree.file("a.docx"));
        QVERIFY(tree.file("locked/l.docx"));
        QVERIFY(tree.file("locked/inner/i.docx"));
        QVERIFY(tree.file("open/o.docx"));
        // Removing every permission bit makes the folder unreadable for an ordinary user. The
        // TemporaryTree destructor restores the bits so the folder can be deleted.
        QVERIFY(tree.lock("locked"));
        if (QDir(tree.path("locked")).isReadable())
            QSKIP("Permission bits do not stop this user (root) from reading a folder; "
                  "deniedAndMissingFoldersLeaveTheSet covers the rule with the fake file system");
        // Neither l.docx nor anything below locked appears, while the sibling open is still
        // walked.
        QCOMPARE(walkEntries(m_local, tree.root(), "*.docx", tree.root()),
                 QStringList({"a.docx", "open/o.docx"}));
    }

    void linksNeverRepeatAFolder_data()
    {
        QTest::addColumn<QStringList>("links"); // "link=target", target "OUT" for outside
        QTest::addColumn<QStringList>("expected");

        // Without links the walk yields these four in level order. Rows that link back into the
        // tree expect the same list, so no folder inside it is listed twice.
        const QStringList plain{"a.docx", "one/b.docx", "other/d.docx", "one/two/c.docx"};
        QTest::newRow("no link") << QStringList{} << plain;
        // An empty target makes tree.path return the root itself.
        QTest::newRow("back to the start folder") << QStringList{"one/two/up="} << plain;
        QTest::newRow("back to the parent") << QStringList{"one/two/parent=one"} << plain;
        QTest::newRow("across to a sibling") << QStringList{"one/side=other"} << plain;
        // A link to an outside folder is walked as an ordinary subfolder. Its file lands at level
        // two, where out sorts before two.
        QTest::newRow("to a folder outside the tree")
                << QStringList{"one/out=OUT"}
                << QStringList{"a.docx", "one/b.docx", "other/d.docx", "one/out/e.docx",
                               "one/two/c.docx"};
        // When two links reach the same outside folder, only the first one met, one/out, is
        // walked; other/out2 adds nothing.
        QTest::newRow("two links to one outside folder")
                << QStringList{"one/out=OUT", "other/out2=OUT"}
                << QStringList{"a.docx", "one/b.docx", "other/d.docx", "one/out/e.docx",
                               "one/two/c.docx"};
    }

    void linksNeverRepeatAFolder()
    {
        QFETCH(QStringList, links);
        QFETCH(QStringList, expected);
        TemporaryTree tree;
        TemporaryTree outside;
        QVERIFY(tree.file("a.docx"));
        QVERIFY(tree.file("one/b.docx"));
        QVERIFY(tree.file("one/two/c.docx"));
        QVERIFY(tree.file("other/d.docx"));
        QVERIFY(outside.file("e.docx"));
        for (const QString &link : std::as_const(links)) {
            const QString name = link.section(u'=', 0, 0);
            const QString target = link.section(u'=', 1);
            // Links are made before the walk and point either into this tree or at the separate
            // outside tree.
            QVERIFY(tree.link(name, target == u"OUT" ? outside.root() : tree.path(target)));
        }
        QCOMPARE(walkEntries(m_local, tree.root(), "*.docx", tree.root()), expected);
    }

    void listFilesInFolderKeepsOnlyOpenableMatches()
    {
        TemporaryTree tree;
        QVERIFY(tree.file("B.doc"));
        QVERIFY(tree.file("a.docx"));
        QVERIFY(tree.file(".h.doc"));
        QVERIFY(tree.folder("folder.doc"));
        QVERIFY(tree.link("dangling.doc", tree.path("missing")));
        CountingEventPump events;
        RecordingErrorReport errors;
        AddFolder addFolder(m_local, events, errors);
        const QStringList expected{".h.doc", "a.docx", "B.doc"};
        // Only regular files matching the pattern are listed, including the hidden .h.doc, in name
        // order ignoring case. The folder folder.doc and the dangling link dangling.doc are left
        // out.
        QCOMPARE(addFolder.ListFilesInFolder(tree.root(), "*.doc"), expected);
        // A trailing separator on the folder gives the same result.
        QCOMPARE(addFolder.ListFilesInFolder(tree.root() + "/", "*.doc"), expected);
        // A folder that does not exist yields an empty list.
        QCOMPARE(addFolder.ListFilesInFolder(tree.path("missing"), "*.*"), QStringList());
    }

    void hiddenSystemSubFoldersAreNotEntered_data()
    {
        QTest::addColumn<int>("attributes");
        QTest::addColumn<bool>("entered");

        // Only the two rows named system + hidden, with or without the reparse point, keep the
        // walk out; every other combination in this table is entered.
        QTest::newRow("system + hidden (22)") << 22 << false;
        QTest::newRow("system + hidden + reparse point (1046)") << 1046 << false;
        QTest::newRow("hidden only (18)") << 18 << true;
        QTest::newRow("system only (20)") << 20 << true;
        QTest::newRow("read-only + system + hidden (23)") << 23 << true;
        QTest::newRow("archive + system + hidden (54)") << 54 << true;
        QTest::newRow("link to folder (1040)") << 1040 << true;
    }

    void hiddenSystemSubFoldersAreNotEntered()
    {
        QFETCH(int, attributes);
        QFETCH(bool, entered);
        FakeFileSystem fake;
        fake.addFile("/data/a.doc");
        fake.addFolder("/data/special", attributes);
        fake.addFile("/data/special/s.doc");
        fake.addFile("/data/special/below/t.doc");
        fake.addFile("/data/zz/z.doc");
        // When the folder is entered, its files follow level order: s.doc sits at level one beside
        // zz, and below/t.doc at level two.
        const QStringList expected = entered
                ? QStringList{"a.doc", "special/s.doc", "zz/z.doc", "special/below/t.doc"}
                : QStringList{"a.doc", "zz/z.doc"};
        QCOMPARE(walkEntries(fake, "/data", "*.doc", "/data"), expected);
    }

    void hiddenSystemStartFolderListsOnlyItsOwnFiles_data()
    {
        QTest::addColumn<int>("attributes");
        QTest::newRow("22") << 22;
        QTest::newRow("1046") << 1046;
    }

    void hiddenSystemStartFolderListsOnlyItsOwnFiles()
    {
        QFETCH(int, attributes);
        FakeFileSystem fake;
        // The start folder itself carries the attributes.
        fake.addFolder("/vol/System Volume Information", attributes);
        fake.addFile("/vol/System Volume Information/a.doc");
        fake.addFile("/vol/System Volume Information/inner/b.doc");
        // The folder's own a.doc is still listed, but inner is not entered; base /vol keeps the
        // folder name in the result.
        QCOMPARE(walkEntries(fake, "/vol/System Volume Information", "*.*", "/vol"),
                 QStringList{"System Volume Information/a.doc"});
    }

    void hiddenSystemRootIsStillWalked()
    {
        FakeFileSystem fake;
        // The root has the same attributes that keep a subfolder out, yet a walk from "/" goes all
        // the way down.
        fake.addFolder("/", 22);
        fake.addFile("/a.doc");
        fake.addFile("/x/b.doc");
        fake.addFile("/x/y/c.doc");
        // With an empty base, the entries keep their leading "/".
        QCOMPARE(walkEntries(fake, "/", "*.doc", ""),
                 QStringList({"/a.doc", "/x/b.doc", "/x/y/c.doc"}));
    }

    void deniedAndMissingFoldersLeaveTheSet_data()
    {
        QTest::addColumn<FileSystemError>("error");
        QTest::newRow("permission denied") << FileSystemError::PermissionDenied;
        QTest::newRow("path not found") << FileSystemError::PathNotFound;
    }

    void deniedAndMissingFoldersLeaveTheSet()
    {
        QFETCH(FileSystemError, error);
        FakeFileSystem fake;
        fake.addFile("/t/a.doc");
        // Each of b1 to b3 fails when its content is read. So neither the f.doc directly inside it
        // nor its inner folder appears, for either error.
        for (const QString name : {"b1", "b2", "b3"}) {
            fake.addFile("/t/" + name + "/f.doc");
            fake.addFile("/t/" + name + "/inner/g.doc");
            fake.failSubFolders("/t/" + name, error);
        }
        fake.addFile("/t/c/h.doc");
        fake.addFile("/t/c/inner/i.doc");
        QCOMPARE(walkEntries(fake, "/t", "*.doc", "/t"),
                 QStringList({"a.doc", "c/h.doc", "c/inner/i.doc"}));
    }

    void otherFailureKeepsTheFolderAndWhatWasRead()
    {
        FakeFileSystem fake;
        fake.addFile("/t/a.doc");
        fake.addFile("/t/b/f.doc");
        fake.addFile("/t/b/first/g.doc");
        fake.addFile("/t/b/second/h.doc");
        fake.failSubFolders("/t/b", FileSystemError::Other, 2); // f.doc, first
        fake.addFile("/t/c/i.doc");
        // Unlike a denied or missing folder, b stays in the set. The file and the folder read
        // before the failure are kept and walked, while second, read after it, is lost.
        QCOMPARE(walkEntries(fake, "/t", "*.doc", "/t"),
                 QStringList({"a.doc", "b/f.doc", "c/i.doc", "b/first/g.doc"}));
    }

    void unexpectedFailureIsReportedAndTheWalkGoesOn()
    {
        FakeFileSystem fake;
        fake.addFile("/t/a.doc");
        fake.addFile("/t/b/f.doc");
        fake.addFile("/t/b/inner/g.doc");
        fake.addFile("/t/c/h.doc");
        // Reading b's content throws instead of returning an error code.
        fake.throwOnSubFolders("/t/b");
        RecordingErrorReport errors;
        // b's own f.doc is kept but inner is lost, and the walk still reaches c.
        QCOMPARE(walkEntries(fake, "/t", "*.doc", "/t", &errors),
                 QStringList({"a.doc", "b/f.doc", "c/h.doc"}));
        // The thrown error yields exactly one report, with the location, line and description
        // checked below.
        QCOMPARE(errors.reports.size(), size_t(1));
        QCOMPARE(errors.reports[0].location,
                 QString("in OmbrithTitle2021/08/31.AddFolder.GetSubDirectories2016 "));
        QCOMPARE(errors.reports[0].line, 110);
        QCOMPARE(errors.reports[0].description, QString("Device I/O error"));
    }

    void unusableNamesAndLongPathsAreNotEntered()
    {
        FakeFileSystem fake;
        // Folders named with "?", a tab, code 0x85 or an undecodable character are not entered;
        // accented names and names beyond a single-byte code page are.
        fake.addFile("/t/what?/a.doc");
        fake.addFile(QString("/t/tab\tname/a.doc"));
        fake.addFile(QString("/t/next") + QChar(0x85) + "line/a.doc");
        fake.addFile(QString("/t/undecodable") + QChar::ReplacementCharacter + "/a.doc");
        fake.addFile(QString("/t/r") + QChar(0xE9) + "sum" + QChar(0xE9) + "/a.doc");
        fake.addFile(QString("/t/") + QChar(0x6587) + QChar(0x6863) + "/a.doc");
        fake.addFile("/t/long-folder-name/a.doc");
        fake.addFile("/t/long-folder-name/inner/b.doc");
        // long-folder-name fits the limit exactly, but the path to its inner folder is longer, so
        // inner/b.doc is left out.
        fake.setMaxPathLength(20); // "/t/long-folder-name/" has 20 characters
        QCOMPARE(walkEntries(fake, "/t", "*.doc", "/t"),
                 QStringList({"long-folder-name/a.doc",
                              QString("r") + QChar(0xE9) + "sum" + QChar(0xE9) + "/a.doc",
                              QString(QChar(0x6587)) + QChar(0x6863) + "/a.doc"}));
    }

    void hasBadNameCharacters_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bad");

        // Codes 31, 127 and 159 count as bad while 160 does not, so the boundary lies between 159
        // and 160. Accented letters and characters beyond a single-byte code page pass.
        QTest::newRow("plain") << "Reports 2021" << false;
        QTest::newRow("accents") << QString("R") + QChar(0xE9) + "sum" + QChar(0xE9) << false;
        QTest::newRow("beyond a single-byte code page") << QString(QChar(0x6587)) << false;
        QTest::newRow("question mark") << "why?" << true;
        QTest::newRow("code 31") << QString("a") + QChar(31) << true;
        QTest::newRow("DEL (127)") << QString("a") + QChar(127) << true;
        QTest::newRow("code 159") << QString("a") + QChar(159) << true;
        QTest::newRow("code 160") << QString("a") + QChar(160) << false;
        QTest::newRow("undecodable bytes") << QString(QChar::ReplacementCharacter) << true;
    }

    void hasBadNameCharacters()
    {
        QFETCH(QString, name);
        QFETCH(bool, bad);
        QCOMPARE(AddFolder::HasBadNameCharacters(name), bad);
    }
};

QTEST_GUILESS_MAIN(TestAddFolder)
#include "tst_addfolder.moc"
