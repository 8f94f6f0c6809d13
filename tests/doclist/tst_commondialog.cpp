/*
 * Tests CommonDialog's open and colour dialogs against FakeDialogs, which hands back queued
 * answers and records each request. resultText joins the chosen paths into one string. A single
 * path stays as it is. Several paths become their folder followed by each file name, all separated
 * by NUL characters. ShowOpen fails with BufferTooSmall when that string exceeds MaxFileSize, and
 * ShowColor keeps Color when the dialog is cancelled.
 */
#include "commondialog.h"
#include "failure.h"
#include "fakedialogs.h"

#include <QTest>

class TestCommonDialog : public QObject
{
    Q_OBJECT

private slots:
    void resultTextNamesTheFolderOnceThenEachFile_data();
    void resultTextNamesTheFolderOnceThenEachFile();
    void resultLongerThanMaxFileSizeFails();
    void colourDialogKeepsColorWhenCancelled();
};

void TestCommonDialog::resultTextNamesTheFolderOnceThenEachFile_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("paths");
    QTest::addColumn<QString>("expected");

    const int posix = int(PathStyle::Posix);
    const int windows = int(PathStyle::Windows);
    const QChar nul(u'\0');
    QTest::newRow("nothing chosen") << posix << QStringList() << QString();
    QTest::newRow("one file, full path") << posix << QStringList{"/d/a.docx"} << "/d/a.docx";
    QTest::newRow("folder") << posix << QStringList{"/d/e/a.docx", "/d/e/b.docx"}
                            << QString("/d/e") + nul + "a.docx" + nul + "b.docx";
    // A root keeps its separator, while a folder is written without a trailing one.
    QTest::newRow("root") << posix << QStringList{"/a.docx", "/b.docx"}
                          << QString("/") + nul + "a.docx" + nul + "b.docx";
    QTest::newRow("drive root") << windows << QStringList{"C:\\a.doc", "C:\\b.doc"}
                                << QString("C:\\") + nul + "a.doc" + nul + "b.doc";
    QTest::newRow("drive folder") << windows << QStringList{"C:\\x\\a.doc", "C:\\x\\b.doc"}
                                  << QString("C:\\x") + nul + "a.doc" + nul + "b.doc";
}

void TestCommonDialog::resultTextNamesTheFolderOnceThenEachFile()
{
    QFETCH(int, style);
    QFETCH(QStringList, paths);
    QFETCH(QString, expected);
    QCOMPARE(CommonDialog::resultText(paths, PathStyle(style)), expected);
}

void TestCommonDialog::resultLongerThanMaxFileSizeFails()
{
    FakeDialogs dialogs;
    CommonDialog dialog(dialogs, PathStyle::Posix);
    dialog.Flags = CommonDialog::AllowMultiSelect;
    dialog.MaxFileSize = 14; // "/d" + 2 * (NUL + "a.docx") = 16
    dialog.FileName = "/before";
    dialogs.openAnswers = {{"/d/a.docx", "/d/b.docx"}, {"/d/a.docx"}};
    try {
        dialog.ShowOpen();
        QFAIL("no failure");
    } catch (const RuntimeFailure &failure) {
        QCOMPARE(failure.number(), CommonDialog::BufferTooSmall);
    }
    // The failure clears FileName instead of leaving "/before".
    QVERIFY(dialog.FileName.isEmpty());

    // The second queued answer, a single path of 9 characters, fits within 14.
    dialog.ShowOpen();
    QCOMPARE(dialog.FileName, QString("/d/a.docx"));
    // AllowMultiSelect in Flags reaches the request as multiSelect.
    QVERIFY(dialogs.openRequests.first().multiSelect);
}

void TestCommonDialog::colourDialogKeepsColorWhenCancelled()
{
    FakeDialogs dialogs;
    CommonDialog dialog(dialogs);
    dialog.Color = 255;
    // nullopt answers as a cancelled dialog.
    dialogs.colorAnswers = {std::nullopt, 16711680};
    dialog.ShowColor();
    QCOMPARE(dialog.Color, 255);
    dialog.ShowColor();
    QCOMPARE(dialog.Color, 16711680);
    // Each request starts from the current Color, which was still 255 after the cancel.
    QCOMPARE(dialogs.colorRequests, (QList<std::int32_t>{255, 255}));
}

QTEST_GUILESS_MAIN(TestCommonDialog)
#include "tst_commondialog.moc"
