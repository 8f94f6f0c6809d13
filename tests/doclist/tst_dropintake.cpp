/*
 * Tests dropping onto the document list. DocumentListDropTarget filters Qt drag events sent to a
 * list-view object, gets local paths from droppedFileList and hands them to DropIntake. DropIntake
 * appends files as they are and walks dropped folders with AddFolder. Each test builds its own
 * Target, so lists start empty, while the TemporaryTree made in initTestCase is shared. Data with
 * no local file list is refused and nothing is appended.
 */
#include "dropintake.h"
#include "droptarget.h"
#include "fakeintakeservices.h"
#include "localfilesystem.h"
#include "temporarytree.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

namespace {

// Turns each path into a file URL, the form that setUrls stores and droppedFileList reads back.
QList<QUrl> localUrls(const QStringList &paths)
{
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

} // namespace

// Drops reach the intake through Qt's drag events, delivered to the object the drop
// target filters, as the list view's viewport will deliver them.
class TestDropIntake : public QObject
{
    Q_OBJECT

private:
    LocalFileSystem m_local;
    CountingEventPump m_events;
    RecordingErrorReport m_errors;
    TemporaryTree m_tree;

    struct Target
    {
        // Members are built in declaration order, so addFolder exists before intake uses it, and
        // intake and list exist before filter. The filter is installed on listView only after all
        // of them are built.
        Target(const FileSystem &fileSystem, EventPump &events, ErrorReport &errors)
            : addFolder(fileSystem, events, errors)
            , intake(fileSystem, addFolder)
            , filter(intake, list)
        {
            listView.installEventFilter(&filter);
        }

        // Drags the data over the list and, when asked, drops it; true when the list
        // accepted the drag.
        bool drag(const QMimeData &data, bool drop = true)
        {
            // Copy and move are both offered; threeFilesAreAppendedUnchangedInDropOrder expects
            // copy to be chosen.
            const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent enter(QPoint(5, 5), offered, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&listView, &enter);
            QDragMoveEvent move(QPoint(6, 6), offered, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&listView, &move);
            // A mismatch only warns, so the enter answer alone decides the return value.
            if (enter.isAccepted() != move.isAccepted())
                qWarning("enter and move answered differently");
            if (!drop)
                return enter.isAccepted();
            QDropEvent dropEvent(QPointF(6, 6), offered, &data, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&listView, &dropEvent);
            // Recorded so tests can check which action the target chose.
            lastDropAction = dropEvent.dropAction();
            return enter.isAccepted();
        }

        bool dropFiles(const QStringList &paths)
        {
            QMimeData data;
            data.setUrls(localUrls(paths));
            return drag(data);
        }

        AddFolder addFolder;
        DropIntake intake;
        StringListDocumentList list;
        DocumentListDropTarget filter;
        // A plain QObject receives the events; the filter decides acceptance and the drop action.
        QObject listView;
        Qt::DropAction lastDropAction = Qt::IgnoreAction;
    };

private slots:
    void initTestCase()
    {
        // Built once and shared by every test; no test writes to it.
        QVERIFY(m_tree.file("one/a.docx"));
        QVERIFY(m_tree.file("one/notes.txt"));
        QVERIFY(m_tree.file("one/~$a.docx"));
        QVERIFY(m_tree.file("one/.owner.docx"));
        QVERIFY(m_tree.file("one/inner/b.doc"));
        QVERIFY(m_tree.file("two/c.docx"));
        QVERIFY(m_tree.file("loose.docx"));
        QVERIFY(m_tree.file("readme.txt"));
    }

    void dataWithoutAFileListIsRefused_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        // Plain text and a web URL both carry no local file list.
        QTest::newRow("text") << "some text"
                              << "";
        QTest::newRow("web address only") << ""
                                          << "https://example.org/a.docx";
    }

    void dataWithoutAFileListIsRefused()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        Target target(m_local, m_events, m_errors);
        QMimeData data;
        if (!text.isEmpty())
            data.setText(text);
        if (!url.isEmpty())
            data.setUrls({QUrl(url)});
        QVERIFY(!droppedFileList(data));
        // The refusal is already visible on enter, before any drop.
        QVERIFY2(!target.drag(data), "the pointer shows that nothing can be dropped");
        QVERIFY(target.list.entries.isEmpty());
    }

    void threeFilesAreAppendedUnchangedInDropOrder()
    {
        Target target(m_local, m_events, m_errors);
        // The list already holds loose.docx; dropping it again still appends a second copy.
        target.list.append(m_tree.path("loose.docx"));
        const QStringList dropped{m_tree.path("readme.txt"), m_tree.path("loose.docx"),
                                  m_tree.path("one/~$a.docx")};
        // Dropped files are appended as given, including a .txt file and a "~$" name that a folder
        // walk leaves out.
        QVERIFY(target.dropFiles(dropped));
        QCOMPARE(target.list.entries, QStringList{m_tree.path("loose.docx")} + dropped);
        QCOMPARE(target.lastDropAction, Qt::CopyAction);
    }

    void fileAndFolderAreEachHandledByKind_data()
    {
        QTest::addColumn<QStringList>("dropped");
        QTest::addColumn<QStringList>("expected");

        // A dropped folder brings its files level by level, notes.txt included, but not ~$a.docx
        // or .owner.docx. Files and folders keep their drop order.
        const QStringList folderFiles{"one/a.docx", "one/notes.txt", "one/inner/b.doc"};
        QTest::newRow("folder, then file")
                << QStringList{"one", "loose.docx"} << folderFiles + QStringList{"loose.docx"};
        QTest::newRow("file, then folder")
                << QStringList{"loose.docx", "one"} << QStringList{"loose.docx"} + folderFiles;
        QTest::newRow("two folders, each tree once")
                << QStringList{"one", "two"} << folderFiles + QStringList{"two/c.docx"};
    }

    void fileAndFolderAreEachHandledByKind()
    {
        QFETCH(QStringList, dropped);
        QFETCH(QStringList, expected);
        Target target(m_local, m_events, m_errors);
        QStringList paths;
        for (const QString &relative : std::as_const(dropped))
            paths.append(m_tree.path(relative));
        QVERIFY(target.dropFiles(paths));
        QStringList expectedPaths;
        for (const QString &relative : std::as_const(expected))
            expectedPaths.append(m_tree.path(relative));
        QCOMPARE(target.list.entries, expectedPaths);
    }

    void fileListKeepsLocalPathsInOrder()
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/b/2.docx"), QUrl("https://example.org/x"),
                      QUrl::fromLocalFile("/a/1.docx")});
        // The web URL is left out while the local paths keep their order.
        QCOMPARE(droppedFileList(data).value(), QStringList({"/b/2.docx", "/a/1.docx"}));
    }

    void vanishedPathIsListedAsAFile()
    {
        Target target(m_local, m_events, m_errors);
        // A path that does not exist is not walked as a folder, so it is appended unchanged,
        // doubled separator and all.
        target.intake.addDroppedPaths(target.list, {"/no/such//file.docx"});
        QCOMPARE(target.list.entries, QStringList{"/no/such//file.docx"});
    }
};

QTEST_MAIN(TestDropIntake)
#include "tst_dropintake.moc"
