/*
 * Checks the restore point on real files replaced the way a save replaces them: saveOver writes a
 * ".new" sibling and renames it over the name, so the original inode leaves that name. The cases
 * cover restoring the very same inode, a point dropped unused that leaves the new file and nothing
 * else, and a name that did not exist being removed on restore. They also cover a restore made
 * through a symbolic link and a folder without write access, where restore fails and the original
 * stays.
 */
#include "localrestorepoint.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

// Real files replaced the way a save replaces them (a new file renamed over the name).
class TestLocalRestorePoint : public QObject
{
    Q_OBJECT

private:
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    static void saveOver(const QString &path, const QByteArray &bytes)
    {
        write(path + ".new", bytes);
        // The remove may fail only because the file is already gone. Either way the name must be
        // free, since the rename that follows does not replace an existing file.
        QVERIFY(QFile::remove(path) || !QFile::exists(path));
        QVERIFY(QFile::rename(path + ".new", path));
    }
    static ino_t inodeOf(const QString &path)
    {
        struct stat info
        {
        };
        // A failed stat gives 0, which no real inode compared here has.
        return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
    }
    static QStringList entries(const QTemporaryDir &dir)
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
    }

private slots:
    void restoreBringsBackTheVeryFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.docx");
        write(path, "original");
        // Taken before the point is made, so the restore can be checked against the file itself
        // and not only its bytes.
        const ino_t inode = inodeOf(path);
        {
            LocalRestorePoint point(path);
            saveOver(path, "header only");
            QVERIFY(point.restore());
        }
        QCOMPARE(read(path), QByteArray("original"));
        // The same inode shows the original file came back, not a new file holding copied bytes.
        QCOMPARE(inodeOf(path), inode);
        // Hidden and system entries are listed too, so anything the point kept aside in the folder
        // would show up here.
        QCOMPARE(entries(dir), QStringList{"a.docx"});
    }

    void aPointNotUsedLeavesTheNewFileAndNoTrace()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.docx");
        write(path, "original");
        {
            LocalRestorePoint point(path);
            saveOver(path, "both stories");
        }
        QCOMPARE(read(path), QByteArray("both stories"));
        // A point that is destroyed without restore leaves the saved file in place and nothing of
        // its own.
        QCOMPARE(entries(dir), QStringList{"a.docx"});
    }

    void aFileThatDidNotExistIsRemovedAgain()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.docx");
        // The point is made before the file exists, so restoring it must delete what was written
        // afterwards.
        LocalRestorePoint point(path);
        write(path, "header only");
        QVERIFY(point.restore());
        QVERIFY(!QFile::exists(path));
    }

    void throughALinkTheLinkedFileIsKept()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("a.docx");
        const QString link = dir.filePath("link.docx");
        write(target, "original");
        QVERIFY(QFile::link(target, link));
        LocalRestorePoint point(link);
        // The save replaces the link's target, not the link; the restore must bring back the
        // target's bytes and leave the link pointing at it.
        saveOver(target, "header only");
        QVERIFY(point.restore());
        QCOMPARE(read(target), QByteArray("original"));
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
    }

    void aFolderWithoutWriteAccessKeepsNothing()
    {
        // Root writes into any folder, so the failure cannot be produced and the test is skipped.
        if (::geteuid() == 0)
            QSKIP("root writes into any folder");
        QTemporaryDir dir;
        const QString path = dir.filePath("a.docx");
        write(path, "original");
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        LocalRestorePoint point(path);
        QVERIFY(!point.restore());
        // Write access is given back so the file can be read and the temporary folder can be
        // removed.
        QVERIFY(QFile::setPermissions(dir.path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ExeOwner));
        QCOMPARE(read(path), QByteArray("original"));
    }
};

QTEST_GUILESS_MAIN(TestLocalRestorePoint)
#include "tst_localrestorepoint.moc"
