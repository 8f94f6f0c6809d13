/*
 * Tests the in-process store of package states kept at save time, and whether it hands a state to
 * a later open of a file. The store is driven directly with identities built from fake stat
 * records, and through EngineSession edits that save a real file and then reopen it. A state is
 * reused only for an identity equal to the saved one; a different inode, nanosecond timestamp or
 * directory string makes take return nothing. Each take drops the entry it matched, so a state is
 * handed on at most once.
 */
#include "enginetestutil.h"
#include "savedpackages.h"

#include <QTest>

#include <sys/stat.h>

// Reopening a file this process has just saved: what was parsed is reused only while the
// file is provably the one saved.
class TestReopen : public QObject
{
    Q_OBJECT
    QTemporaryDir m_dir;
    // Names resolve inside one temporary folder that every case of this class shares and that is
    // removed with the test object.
    std::string path(const char *name) const { return m_dir.filePath(name).toStdString(); }

    // Only mainPart is set, which is enough to tell one taken state from another.
    static PackageState stateWithMainPart(const std::string &mainPart)
    {
        PackageState state;
        state.mainPart = mainPart;
        return state;
    }
    // Fakes a stat result without touching the disk: device 1, size 100, and both timestamps at
    // second 10 plus the given nanoseconds. For example, identity(1000, 5) and identity(1000, 6)
    // differ only in that nanosecond field.
    static FileIdentity identity(unsigned long long inode, long nanoseconds,
                                 const std::string &directory = "records")
    {
        // Value-initialised, so every field not set below is zero and two calls with equal
        // arguments give equal identities.
        struct stat info
        {
        };
        info.st_dev = 1;
        info.st_ino = inode;
        info.st_size = 100;
        info.st_mtim = {10, nanoseconds};
        info.st_ctim = {10, nanoseconds};
        return FileIdentity::of(info, directory);
    }

private slots:
    void savedStateGoesOnlyToTheSameFile_data();
    void savedStateGoesOnlyToTheSameFile();
    void storeKeepsOnlyAFewEntries();
    void fileRewrittenAfterItsSaveIsReadAfresh();
    void changeAfterTheSaveIsNotHandedOn();
};

// Each row changes one thing about the reopened file compared with the saved identity (inode 1000,
// 5 ns, "records"). Only the row that changes nothing expects the state to be reused.
void TestReopen::savedStateGoesOnlyToTheSameFile_data()
{
    QTest::addColumn<bool>("sameInode");
    QTest::addColumn<long>("nanoseconds");
    QTest::addColumn<QString>("directory");
    QTest::addColumn<bool>("reused");
    QTest::newRow("same file") << true << 5L << "records" << true;
    QTest::newRow("replaced (another inode)") << false << 5L << "records" << false;
    QTest::newRow("written within the same second") << true << 6L << "records" << false;
    QTest::newRow("same times, other entries") << true << 5L << "other" << false;
}

void TestReopen::savedStateGoesOnlyToTheSameFile()
{
    QFETCH(bool, sameInode);
    QFETCH(long, nanoseconds);
    QFETCH(QString, directory);
    QFETCH(bool, reused);
    // The store outlives each row. Every row ends by taking or dropping this entry, so the next
    // row starts without it.
    savedpackages::remember(identity(1000, 5), stateWithMainPart("word/document.xml"));
    const auto taken = savedpackages::take(
            identity(sameInode ? 1000 : 1001, nanoseconds, directory.toStdString()));
    QCOMPARE(bool(taken), reused);
    if (taken)
        QCOMPARE(taken->mainPart, std::string("word/document.xml"));
    // Taken or found stale, the entry is gone: a state is handed on at most once. Opening
    // another file leaves it.
    QCOMPARE(bool(savedpackages::take(identity(1000, 5))), !sameInode);
}

// A hundred identities are remembered in order. Because inode 90 is gone while 100 remains, fewer
// than eleven entries can be kept.
void TestReopen::storeKeepsOnlyAFewEntries()
{
    for (unsigned long long inode = 1; inode <= 100; ++inode)
        savedpackages::remember(identity(inode, 0), stateWithMainPart(std::to_string(inode)));
    QVERIFY(!savedpackages::take(identity(1, 0)));
    QVERIFY(!savedpackages::take(identity(90, 0)));
    const auto latest = savedpackages::take(identity(100, 0));
    QVERIFY(latest);
    QCOMPARE(latest->mainPart, std::string("100"));
}

// Two saves from the same input give packages of equal size. Copying one over the other in place
// keeps out.docx's inode and size, and possibly its timestamps. The reopen must still read BBBB
// rather than reuse the state remembered for AAAA.
void TestReopen::fileRewrittenAfterItsSaveIsReadAfresh()
{
    fixture::write(fixture::document("<w:p/><w:sectPr/>"), path("in.docx"));
    EngineSession session;
    // Another package of the same size: the same edit with other letters.
    session.editStory(path("in.docx"), 9, path("other.docx"), appendText("BBBB"));
    session.editStory(path("in.docx"), 9, path("out.docx"), appendText("AAAA"));
    const std::string other = fixture::readFile(path("other.docx"));
    QCOMPARE(other.size(), fixture::readFile(path("out.docx")).size());

    // Rewritten in place at once: the same inode and size, possibly the same clock tick.
    fixture::writeFile(path("out.docx"), other);
    session.editStory(path("out.docx"), 10, path("out.docx"), appendText("F"));

    const auto out = fixture::read(path("out.docx"));
    // BBBB in the header shows the file was read afresh, and F in the footer shows the last edit
    // was applied.
    QCOMPARE(joined(paragraphTexts(out.at(storyPartOf(out, "header", "default")))),
             std::string("BBBB"));
    QCOMPARE(joined(paragraphTexts(out.at(storyPartOf(out, "footer", "default")))),
             std::string("F"));
}

// Text typed after SaveAs is never saved, so the state handed to the next open must not include "
// unsaved".
void TestReopen::changeAfterTheSaveIsNotHandedOn()
{
    fixture::write(fixture::document("<w:p/><w:sectPr/>"), path("in.docx"));
    EngineSession session;
    {
        auto app = session.automation->createApplication();
        WordDocument &document = EngineSession::openWithHeaderText(*app, path("in.docx"), "Saved");
        document.SaveAs(path("out.docx"));
        document.ActiveWindow().Selection().TypeText(" unsaved");
        app->Quit();
    }
    session.editStory(path("out.docx"), 10, path("out.docx"), appendText("F"));
    const auto out = fixture::read(path("out.docx"));
    QCOMPARE(joined(paragraphTexts(out.at(storyPartOf(out, "header", "default")))),
             std::string("Saved"));
}

QTEST_GUILESS_MAIN(TestReopen)
#include "tst_reopen.moc"
