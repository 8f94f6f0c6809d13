#include "localfilelocks.h"

#include "../doclist/temporarytree.h"

#include <QProcess>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Real flock() locks on real files: two holders in this process, and another process
// through the flock command.
class TestLocalFileLocks : public QObject
{
    Q_OBJECT

private slots:
    void secondHolderIsKeptOutUntilTheFirstReleases()
    {
        TemporaryTree tree;
        QVERIFY(tree.file("a.docx"));
        QVERIFY(tree.link("link.docx", tree.path("a.docx")));
        QVERIFY(::link(QFile::encodeName(tree.path("a.docx")).constData(),
                       QFile::encodeName(tree.path("hard.docx")).constData())
                == 0);
        LocalFileLocks first;
        LocalFileLocks second;
        QCOMPARE(first.tryLock(tree.path("a.docx")), FileLockResult::Locked);
        // The holder's own file under any name is already its own.
        QCOMPARE(first.tryLock(tree.path("link.docx")), FileLockResult::Locked);
        QCOMPARE(first.tryLock(tree.path("hard.docx")), FileLockResult::Locked);
        for (const char *name : {"a.docx", "link.docx", "hard.docx"})
            QCOMPARE(second.tryLock(tree.path(name)), FileLockResult::Held);
        first.releaseAll();
        QCOMPARE(second.tryLock(tree.path("link.docx")), FileLockResult::Locked);
        QCOMPARE(first.tryLock(tree.path("a.docx")), FileLockResult::Held);
    }

    void nothingToLockIsSaidAtOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "missing.docx";
        QTest::newRow("folder") << "dir";
        QTest::newRow("dangling link") << "dangling.docx";
        // Opening a pipe for reading would wait for a writer.
        QTest::newRow("pipe") << "fifo.docx";
    }

    void nothingToLockIsSaidAtOnce()
    {
        QFETCH(QString, name);
        TemporaryTree tree;
        QVERIFY(tree.folder("dir"));
        QVERIFY(tree.link("dangling.docx", tree.path("missing.docx")));
        QVERIFY(::mkfifo(QFile::encodeName(tree.path("fifo.docx")).constData(), 0644) == 0);
        LocalFileLocks locks;
        QCOMPARE(locks.tryLock(tree.path(name)), FileLockResult::Unlockable);
    }

    // A save replaces the file by a new one under the same name: the old lock does not
    // cover it, and whoever locks the name first holds the new file.
    void replacedFileIsLockedAnew()
    {
        TemporaryTree tree;
        QVERIFY(tree.file("a.docx"));
        QVERIFY(tree.file("new.docx"));
        LocalFileLocks saver;
        LocalFileLocks other;
        QCOMPARE(saver.tryLock(tree.path("a.docx")), FileLockResult::Locked);
        QVERIFY(::rename(QFile::encodeName(tree.path("new.docx")).constData(),
                         QFile::encodeName(tree.path("a.docx")).constData())
                == 0);
        QCOMPARE(other.tryLock(tree.path("a.docx")), FileLockResult::Locked);
        QCOMPARE(saver.tryLock(tree.path("a.docx")), FileLockResult::Held);
        other.releaseAll();
        QCOMPARE(saver.tryLock(tree.path("a.docx")), FileLockResult::Locked);
    }

    void anotherProcessIsKeptOutBothWays()
    {
        TemporaryTree tree;
        QVERIFY(tree.file("a.docx"));
        const QString path = tree.path("a.docx");
        {
            LocalFileLocks ours;
            QCOMPARE(ours.tryLock(path), FileLockResult::Locked);
            QCOMPARE(QProcess::execute("flock", {"--nonblock", path, "true"}), 1);
        }
        QCOMPARE(QProcess::execute("flock", {"--nonblock", path, "true"}), 0);

        // The other process holds the file until its standard input closes.
        QProcess holder;
        holder.start("flock", {path, "sh", "-c", "echo held; cat >/dev/null"});
        QVERIFY(holder.waitForReadyRead(10000));
        LocalFileLocks ours;
        QCOMPARE(ours.tryLock(path), FileLockResult::Held);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(10000));
        QCOMPARE(ours.tryLock(path), FileLockResult::Locked);
    }

    // A run that starts LibreOffice while it holds a lock must not hand the lock on to it.
    void lockIsNotInheritedByStartedPrograms()
    {
        TemporaryTree tree;
        QVERIFY(tree.file("a.docx"));
        const QString path = tree.path("a.docx");
        LocalFileLocks ours;
        QCOMPARE(ours.tryLock(path), FileLockResult::Locked);
        QProcess child;
        child.start("sh", {"-c", "echo started; cat >/dev/null"});
        QVERIFY(child.waitForReadyRead(10000));
        ours.releaseAll();
        QCOMPARE(QProcess::execute("flock", {"--nonblock", path, "true"}), 0);
        child.closeWriteChannel();
        QVERIFY(child.waitForFinished(10000));
    }
};

QTEST_GUILESS_MAIN(TestLocalFileLocks)
#include "tst_localfilelocks.moc"
