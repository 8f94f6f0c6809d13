/*
 * Exercises the local file system adapter on a real temporary tree that initTestCase builds once
 * and every later test only reads. It checks the emulated attribute bits for files, folders, dot
 * entries, read-only entries, links and a pipe. It checks listings filtered by an attribute mask,
 * including their order, and the errors for missing, non-folder and unreadable folders. It also
 * covers link resolution and the two openable-file checks, which must agree. The pipe exists only
 * when mkfifo succeeds, and its rows are skipped otherwise.
 */
#include "localfilesystem.h"

#include "../doclist/temporarytree.h"

#include <QTest>

#include <sys/stat.h>

namespace {

// The names of a listing, with "/" after folders.
QStringList namesOf(const DirectoryListing &listing)
{
    // Folders get a trailing "/", so one string list shows both the listing order and which
    // entries count as folders.
    QStringList names;
    for (const DirectoryEntry &entry : listing.entries)
        names.append(entry.isFolder ? entry.name + u'/' : entry.name);
    return names;
}

} // namespace

// The emulated attributes and searches on a real tree. The tree is made once: every test
// only reads it.
class TestLocalFileSystem : public QObject
{
    Q_OBJECT

private:
    // Made with the test object and shared by every test. The permission-denied test builds its
    // own tree because it has to lock a folder.
    TemporaryTree m_tree;
    LocalFileSystem m_fileSystem;
    // Set in initTestCase; while it stays false, the rows that need the pipe are skipped.
    bool m_hasFifo = false;

private slots:
    void initTestCase()
    {
        QVERIFY(m_tree.isValid());
        const auto readOnly = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
        QVERIFY(m_tree.file("b.docx"));
        QVERIFY(m_tree.file("A.doc"));
        QVERIFY(m_tree.file("a"));
        QVERIFY(m_tree.file("_x"));
        QVERIFY(m_tree.file("Zeta"));
        QVERIFY(m_tree.file(".hidden.docx"));
        QVERIFY(m_tree.file("ro.docx", readOnly));
        QVERIFY(m_tree.folder("dir"));
        QVERIFY(m_tree.folder(".hiddendir"));
        QVERIFY(m_tree.folder("rodir"));
        // Read and search bits only: the folder can still be entered and listed, but not written,
        // which is what makes it read-only.
        QVERIFY(QFile::setPermissions(m_tree.path("rodir"), readOnly | QFile::ExeOwner));
        QVERIFY(m_tree.link("linkdir", m_tree.path("dir")));
        QVERIFY(m_tree.link("linkfile", m_tree.path("b.docx")));
        QVERIFY(m_tree.link("dangling", m_tree.path("missing")));
        // A failure here does not fail setup: the pipe's rows are skipped instead, and listings
        // remove its name before comparing.
        m_hasFifo = mkfifo(QFile::encodeName(m_tree.path("fifo")).constData(), 0644) == 0;
    }

    void attributes_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<int>("expected"); // -1: cannot be read

        // Each expected value is a sum of bits, read off the rows themselves. A plain file is 32
        // and a folder is 16. Read-only adds 1 (33, 17) and a leading dot adds 2 (34, 18). A link
        // adds 1024 to its target's bit (1040, 1056), and a dangling link keeps only 1024.
        QTest::newRow("folder") << "dir" << 16;
        // A trailing separator on a folder does not change its value.
        QTest::newRow("folder with trailing separator") << "dir/" << 16;
        QTest::newRow("file") << "b.docx" << 32;
        QTest::newRow("dot file is hidden") << ".hidden.docx" << 34;
        QTest::newRow("owner write bit clear is read-only") << "ro.docx" << 33;
        QTest::newRow("read-only folder") << "rodir" << 17;
        QTest::newRow("dot folder is hidden") << ".hiddendir" << 18;
        QTest::newRow("link to folder") << "linkdir" << 1040;
        QTest::newRow("link to folder, trailing separator") << "linkdir/" << 1040;
        QTest::newRow("link to file") << "linkfile" << 1056;
        QTest::newRow("dangling link") << "dangling" << 1024;
        // A pipe is neither file nor folder, so no bit is set. A missing path has no value at all,
        // which the test compares as -1.
        QTest::newRow("pipe is neither file nor folder") << "fifo" << 0;
        QTest::newRow("missing") << "missing" << -1;
    }

    void attributes()
    {
        QFETCH(QString, relative);
        QFETCH(int, expected);
        if (relative == u"fifo" && !m_hasFifo)
            QSKIP("mkfifo is not available in this temporary folder");
        const std::optional<int> attributes = m_fileSystem.attributes(m_tree.path(relative));
        // value_or(-1) lets one column cover both an attribute value and the case where none could
        // be read.
        QCOMPARE(attributes.value_or(-1), expected);
    }

    void rootAndEmptyPath()
    {
        // Only the folder bit of the root is checked; its other bits are not pinned.
        QCOMPARE(m_fileSystem.attributes("/").value_or(-1) & FileAttributes::Directory, 16);
        QVERIFY(!m_fileSystem.attributes(QString()).has_value());
        QVERIFY(m_fileSystem.isRootFolder("/"));
        // A run of slashes still names the root.
        QVERIFY(m_fileSystem.isRootFolder("//"));
        // A real folder that is not the root, and the empty path, are both not the root.
        QVERIFY(!m_fileSystem.isRootFolder(m_tree.root()));
        QVERIFY(!m_fileSystem.isRootFolder(QString()));
        QCOMPARE(m_fileSystem.maxPathLength(), 4096);
    }

    void findEntries_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QStringList>("expected");

        // The expected order ignores the case of letters ("a", "A.doc", "b.docx") yet puts "_x"
        // after "Zeta". The dangling link and the link to a file count as files.
        const QStringList plainFiles{"a",        "A.doc",   "b.docx", "dangling",
                                     "linkfile", "ro.docx", "Zeta",   "_x"};
        QStringList withHidden = plainFiles;
        withHidden.prepend(".hidden.docx");
        // With Directory in the mask, the folders and the link to a folder join the files in the
        // same ordered list.
        const QStringList withFolders{"a",      "A.doc",    "b.docx",   "dangling",
                                      "dir/",   "linkdir/", "linkfile", "ro.docx",
                                      "rodir/", "Zeta",     "_x"};
        QStringList everything = withFolders;
        // Dot names come first once Hidden is in the mask, the dot folder after the dot file
        // because each is prepended in turn.
        everything.prepend(".hiddendir/");
        everything.prepend(".hidden.docx");

        // Mask 0 gives plain files only: no dot names, no folders, and no link to a folder.
        QTest::newRow("plain files only") << 0 << plainFiles;
        QTest::newRow("hidden and system too")
                << int(FileAttributes::Hidden | FileAttributes::System) << withHidden;
        QTest::newRow("folders too") << int(FileAttributes::Directory) << withFolders;
        QTest::newRow("every entry")
                << int(FileAttributes::Directory | FileAttributes::Hidden | FileAttributes::System)
                << everything;
    }

    void findEntries()
    {
        QFETCH(int, mask);
        QFETCH(QStringList, expected);
        const DirectoryListing listing = m_fileSystem.findEntries(m_tree.root(), mask);
        QCOMPARE(listing.error, FileSystemError::None);
        QStringList names = namesOf(listing);
        // The pipe is removed before comparing, so the expected lists hold whether or not mkfifo
        // succeeded.
        names.removeAll("fifo");
        QCOMPARE(names, expected);
    }

    void listingFailures()
    {
        const int all = FileAttributes::Directory | FileAttributes::Hidden;
        QCOMPARE(m_fileSystem.findEntries(m_tree.path("missing"), all).error,
                 FileSystemError::PathNotFound);
        // A file given as the folder to list is reported as not found, like a missing folder.
        QCOMPARE(m_fileSystem.findEntries(m_tree.path("b.docx"), all).error,
                 FileSystemError::PathNotFound);
    }

    void listingLockedFolderIsPermissionDenied()
    {
        TemporaryTree tree;
        QVERIFY(tree.folder("locked/inner"));
        QVERIFY(tree.lock("locked"));
        // Permission bits do not stop root, so when the locked folder is still readable the test
        // cannot show the error and is skipped.
        if (QDir(tree.path("locked")).isReadable())
            QSKIP("Permission bits do not stop this user (root) from reading a folder");
        QCOMPARE(m_fileSystem.findEntries(tree.path("locked"), FileAttributes::Directory).error,
                 FileSystemError::PermissionDenied);
    }

    void realPathResolvesLinks()
    {
        const QString canonicalDir = QFileInfo(m_tree.path("dir")).canonicalFilePath();
        // A link to a folder, given with a trailing separator, resolves to the folder's canonical
        // path.
        QCOMPARE(m_fileSystem.realPath(m_tree.path("linkdir/")), canonicalDir);
        // Doubled slashes, including a trailing one, do not change the resolved path.
        QCOMPARE(m_fileSystem.realPath(m_tree.root() + "//dir//"), canonicalDir);
        // Both a missing path and the empty path resolve to an empty string.
        QCOMPARE(m_fileSystem.realPath(m_tree.path("missing")), QString());
        QCOMPARE(m_fileSystem.realPath(QString()), QString());
    }

    void canOpenFile_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("expected");

        QTest::newRow("file") << "b.docx" << true;
        QTest::newRow("read-only file") << "ro.docx" << true;
        QTest::newRow("link to file") << "linkfile" << true;
        QTest::newRow("folder") << "dir" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("dangling link") << "dangling" << false;
        // A trailing separator after a file's name makes it not openable, although the bare name
        // is.
        QTest::newRow("file with trailing separator") << "b.docx/" << false;
        // A pipe is not openable, since opening it could wait for a writer.
        QTest::newRow("pipe") << "fifo" << false;
    }

    void canOpenFile()
    {
        QFETCH(QString, relative);
        QFETCH(bool, expected);
        if (relative == u"fifo" && !m_hasFifo)
            QSKIP("mkfifo is not available in this temporary folder");
        const QString path = m_tree.path(relative);
        QCOMPARE(m_fileSystem.canOpenFile(path), expected);
        // The one-look-up form must give the same answer and the same attributes.
        const std::optional<int> attributes = m_fileSystem.openableFileAttributes(path);
        QCOMPARE(attributes.has_value(), expected);
        // Attributes are compared only when the file is openable; otherwise the one-look-up form
        // must give no value.
        if (expected)
            QCOMPARE(attributes, m_fileSystem.attributes(path));
    }

    void fileExistsAndIsDirectory()
    {
        // FileExists is true for folders as well as files, and false for the empty path.
        QVERIFY(FileExists(m_fileSystem, m_tree.path("b.docx")));
        QVERIFY(FileExists(m_fileSystem, m_tree.path("dir")));
        QVERIFY(!FileExists(m_fileSystem, m_tree.path("missing")));
        QVERIFY(!FileExists(m_fileSystem, QString()));
        QVERIFY(IsDirectory(m_fileSystem, m_tree.path("dir")));
        // IsDirectory follows a link to a folder.
        QVERIFY(IsDirectory(m_fileSystem, m_tree.path("linkdir")));
        QVERIFY(!IsDirectory(m_fileSystem, m_tree.path("b.docx")));
        QVERIFY(!IsDirectory(m_fileSystem, m_tree.path("missing")));

        const QDateTime modified = m_fileSystem.modificationTime(m_tree.path("b.docx")).value();
        // The file was made in initTestCase, so its modification time only needs to be within an
        // hour of now.
        QVERIFY(qAbs(modified.secsTo(QDateTime::currentDateTime())) < 3600);
    }
};

QTEST_GUILESS_MAIN(TestLocalFileSystem)
#include "tst_localfilesystem.moc"
