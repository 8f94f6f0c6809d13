/*
 * Checks ProgramFilesFolder against folder trees built in a throwaway directory: each row names
 * folders and empty files to create, the executable's folder and the expected answer, all relative
 * to that root. The rows show it returning the share/folioquill folder beside the executable
 * folder's parent when that is a folder, and the executable folder otherwise.
 */
#include "programfiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class TestProgramFiles : public QObject
{
    Q_OBJECT

private slots:
    void programFilesFolder_data()
    {
        QTest::addColumn<QStringList>("folders");
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("executableFolder");
        QTest::addColumn<QString>("expected");

        QTest::newRow("installed under a prefix")
                << QStringList{"usr/bin", "usr/share/folioquill/Samples"} << QStringList{}
                << "usr/bin"
                << "usr/share/folioquill";
        // Samples and an icon file beside the executable do not outrank the installed share
        // folder.
        QTest::newRow("installed, resources also beside the executable")
                << QStringList{"opt/fq/bin/Samples", "opt/fq/share/folioquill"}
                << QStringList{"opt/fq/bin/folioquill.png"} << "opt/fq/bin"
                << "opt/fq/share/folioquill";
        QTest::newRow("bin folder without installed resources")
                << QStringList{"usr/bin/Samples", "usr/share/other"} << QStringList{} << "usr/bin"
                << "usr/bin";
        // build/share/folioquill sits beside build, not beside build/src, the parent of
        // build/src/app, so the executable folder is expected.
        QTest::newRow("build folder")
                << QStringList{"build/src/app/Samples", "build/share/folioquill"} << QStringList{}
                << "build/src/app"
                << "build/src/app";
        // A plain file at usr/share/folioquill does not count as installed resources.
        QTest::newRow("resource place is a file, not a folder")
                << QStringList{"usr/bin", "usr/share"} << QStringList{"usr/share/folioquill"}
                << "usr/bin"
                << "usr/bin";
    }

    void programFilesFolder()
    {
        QFETCH(QStringList, folders);
        QFETCH(QStringList, files);
        QFETCH(QString, executableFolder);
        QFETCH(QString, expected);

        // Each row gets a fresh empty root, removed when root leaves scope, so rows never see each
        // other's folders.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        QDir rootDir(root.path());
        for (const QString &folder : folders)
            QVERIFY(rootDir.mkpath(folder));
        for (const QString &name : files) {
            QFile file(rootDir.filePath(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Both sides go through rootDir.filePath, so the strings share the same root prefix and
        // compare exactly.
        QCOMPARE(ProgramFilesFolder(rootDir.filePath(executableFolder)),
                 rootDir.filePath(expected));
    }
};

QTEST_GUILESS_MAIN(TestProgramFiles)
#include "tst_programfiles.moc"
