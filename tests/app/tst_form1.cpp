/*
 * Drives the main window through Form1Fixture, with scripted dialogs, an in-memory settings
 * backend and a scripted word processor whose call log the tests inspect. The tests cover what
 * start-up restores, how the document list is edited by keys, double-clicks and drags, the file
 * and folder browsers, the hover pointer rules, and runs with progress, Stop, closing and the
 * summary. RecordingForm1 overrides setProgressText and processEvents to see the window at each
 * yield of a run. Its duringRun hook lets a test press buttons or edit options in the middle of a
 * run.
 */
#include "documentlistview.h"
#include "errorreport.h"
#include "form1fixture.h"
#include "formatdialoghost.h"
#include "windowpointer.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Equals the text Form1Fixture::stored returns for a missing key, so a row can use it both to skip
// inserting a value and to expect none.
const QString Absent = QStringLiteral("<absent>");

// Builds the event by hand so the held buttons can be set. A move carries NoButton as its own
// button but still reports the buttons held, which is what separates a drag from a hover. The
// global position is mapped from the widget, so it agrees with the local one wherever the window
// is.
void sendMouse(QWidget *widget, QEvent::Type type, QPoint position, Qt::MouseButtons held)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, position, widget->mapToGlobal(position), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// A click on a radio button's indicator, which is where it takes clicks whatever its width.
void clickOption(QWidget *option)
{
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
}

// Positions are counted from 1, as in the data rows, so position 1 is top-level item 0.
QPoint centreOf(DocumentListView &list, int position)
{
    return list.visualItemRect(list.topLevelItem(position - 1)).center();
}

// Splits a '|'-joined list. SkipEmptyParts makes an empty string give an empty list rather than
// one empty entry.
QStringList paths(const char *joined)
{
    return QString::fromLatin1(joined).split(QLatin1Char('|'), Qt::SkipEmptyParts);
}

} // namespace

// Every test slot builds its own Form1Fixture, so no stored value, dialog answer or word-processor
// log carries over from one test to the next.
class TestForm1 : public QObject
{
    Q_OBJECT

private slots:
    void startUpRestoresTheSaveOption_data();
    void startUpRestoresTheSaveOption();
    void startUpFillsTheWindowAndChecksTheWordProcessorLast();
    void startUpRecordsTheSamplesOnlyWithoutARecord();
    void startUpEndsWhenNoWordProcessorCanBeStarted();
    void clearingTheOutputFolderStoresTheEmptyText();
    void saveOptionClicksStoreBothAndSetTheFolderFrame();

    void removal_data();
    void removal();
    void dragMoveSwapsTexts_data();
    void dragMoveSwapsTexts();
    void dragMoveScrollsAtTheViewportEdges_data();
    void dragMoveScrollsAtTheViewportEdges();
    void dragAfterTheMovedEntryWentAwayMovesNothing_data();
    void dragAfterTheMovedEntryWentAwayMovesNothing();
    void clickingAnEntryShowsTheDragPointer_data();
    void clickingAnEntryShowsTheDragPointer();

    void addWordFiles_data();
    void addWordFiles();
    void addWordFilesBeyondTheResultLimit();
    void browseForTemplate_data();
    void browseForTemplate();
    void browseForOutputFolder_data();
    void browseForOutputFolder();

    void hoverRule();
    void helpNamesTheContactAddress();
    void intakeButtonsHandTheListToTheIntakes();
    void formatButtonsHideTheWindowUntilTheDialogCloses();

    void startRefusals_data();
    void startRefusals();
    void startRunsTheListWithProgressAndHourglass();
    void startWhileRunningIsIgnored();
    void optionsEditedDuringARunWaitForTheNextRun();
    void closingDuringARunAsksFirst_data();
    void closingDuringARunAsksFirst();
    void stopEndsTheRunAfterTheCurrentDocument();
    void listShowsHowManyDocumentsItHolds();
    void newLineChoicesAreStoredAndRestored();
    void scopeChoiceIsStoredRestoredAndTakenByTheRun();
    void missingOutputFolderIsCreatedWhenTheUserAgrees();
    void summaryReportCanBeCopiedAndSaved();
};

void TestForm1::startUpRestoresTheSaveOption_data()
{
    QTest::addColumn<QString>("option2");
    QTest::addColumn<QString>("option3");
    QTest::addColumn<bool>("toFolder");
    // Rows with a number expect exactly one Error report naming that statement, as
    // ReportingProcedure numbers them. The "maybe" row expects statement 116 because that text is
    // not a truth value.
    QTest::addColumn<int>("reportLine"); // 0: no Error report

    QTest::newRow("first start") << Absent << Absent << true << 0;
    QTest::newRow("stored False / True") << "False"
                                         << "True" << false << 0;
    QTest::newRow("stored True / False") << "True"
                                         << "False" << true << 0;
    // Numeric text counts as a truth value here: "0" reads as false and "-1" as true, so Option3
    // is selected.
    QTest::newRow("numbers 0 / -1") << "0"
                                    << "-1" << false << 0;
    QTest::newRow("Option2 not a truth value") << "maybe" << Absent << true << 116;
    // With both options stored as False, the window falls back to Option2, as on a first start.
    QTest::newRow("neither selected") << "False"
                                      << "False" << true << 0;
}

void TestForm1::startUpRestoresTheSaveOption()
{
    QFETCH(QString, option2);
    QFETCH(QString, option3);
    QFETCH(bool, toFolder);
    QFETCH(int, reportLine);

    Form1Fixture fixture;
    if (option2 != Absent)
        fixture.backend.values.insert("Option2", option2);
    if (option3 != Absent)
        fixture.backend.values.insert("Option3", option3);
    fixture.load();

    QVERIFY(fixture.loaded);
    QCOMPARE(fixture.child<QRadioButton>("Option2")->isChecked(), toFolder);
    QCOMPARE(fixture.child<QRadioButton>("Option3")->isChecked(), !toFolder);
    QCOMPARE(fixture.child<QWidget>("Frame3")->isEnabled(), toFolder);
    // In every row both keys are written back after loading, so the store ends with exactly one
    // True and one False even after a bad or missing value.
    QCOMPARE(fixture.stored("Option2"), toFolder ? QString("True") : QString("False"));
    QCOMPARE(fixture.stored("Option3"), toFolder ? QString("False") : QString("True"));
    // The Output folder is filled whatever happened before it.
    QCOMPARE(fixture.child<QLineEdit>("Text5")->text(), QString("/home/user/Desktop/"));
    QCOMPARE(fixture.stored("Output Folder"), QString("/home/user/Desktop/"));

    if (reportLine == 0) {
        QVERIFY2(fixture.dialogs.shown.isEmpty(), qPrintable(fixture.dialogs.texts().join('\n')));
    } else {
        QCOMPARE(fixture.dialogs.shown.size(), 1);
        QCOMPARE(fixture.dialogs.shown.first().title, QString(ErrorReportTitle));
        // Only the location and statement number in the report are checked, not the rest of its
        // text.
        QVERIFY(fixture.dialogs.shown.first().text.contains(
                "in Pennoncel2021/08/31.Form1.Form_Load at line " + QString::number(reportLine)));
    }
}

void TestForm1::startUpFillsTheWindowAndChecksTheWordProcessorLast()
{
    Form1Fixture fixture;
    fixture.backend.values.insert("Output Folder", "/srv/results/");
    Form1 &form = fixture.load();

    QCOMPARE(form.windowTitle(), QString("Folioquill"));
    DocumentListView &list = form.documentList();
    QCOMPARE(list.headerItem()->text(0), QString(" Word Files"));
    QCOMPARE(list.columnCount(), 1);
    QCOMPARE(list.count(), 0);
    // A stored Output Folder wins over the desktop default the fixture supplies.
    QCOMPARE(fixture.child<QLineEdit>("Text5")->text(), QString("/srv/results/"));
    QVERIFY(fixture.child<QRadioButton>("Option1")->isChecked());
    QVERIFY(fixture.child<QRadioButton>("Option4")->isChecked());
    QVERIFY(!fixture.child<QCheckBox>("Check1")->isChecked());
    QCOMPARE(fixture.child<QProgressBar>("ProgressBar1")->text(), QString("Progress Bar"));
    QCOMPARE(form.MousePointer(), 0);
    // The pointer reads the same through the method and through the Qt property.
    QCOMPARE(form.property("MousePointer").toInt(), 0);
    // Without the pointer pictures beside the program nothing is reported.
    QVERIFY(fixture.dialogs.shown.isEmpty());
    // The check starts one instance and quits it again, after everything else.
    QVERIFY(!fixture.fakeWord.log.empty());
    QCOMPARE(fixture.fakeWord.log.back(), std::string("Application.Quit"));
    // Form_Load makes the list a drop target through the intakes exactly once.
    QCOMPARE(fixture.intakes.dropTargets, 1);
}

void TestForm1::startUpRecordsTheSamplesOnlyWithoutARecord()
{
    Form1Fixture first;
    first.load();
    // With no Snapshot value stored, loading records the sample list once. With any stored value,
    // as in the second fixture, it is not recorded again.
    QCOMPARE(first.intakes.recorded, 1);

    Form1Fixture later;
    later.backend.values.insert("Snapshot", "recorded");
    later.load();
    QCOMPARE(later.intakes.recorded, 0);
}

void TestForm1::startUpEndsWhenNoWordProcessorCanBeStarted()
{
    Form1Fixture fixture;
    fixture.fakeWord.script.creationFails = true;
    fixture.load();
    // When creating the word processor fails, Form_Load returns false and shows one dialog. Its
    // text is not checked here.
    QVERIFY(!fixture.loaded);
    QCOMPARE(fixture.dialogs.shown.size(), 1);
}

void TestForm1::clearingTheOutputFolderStoresTheEmptyText()
{
    Form1Fixture fixture;
    fixture.load();
    QLineEdit *text5 = fixture.child<QLineEdit>("Text5");
    // Each edit of Text5 is stored at once, and that includes clearing it to the empty text.
    text5->clear();
    QCOMPARE(fixture.stored("Output Folder"), QString());
    QTest::keyClicks(text5, "/o");
    QCOMPARE(fixture.stored("Output Folder"), QString("/o"));
    text5->clear();

    // The next start shows the empty box, not the Desktop.
    fixture.load();
    QCOMPARE(fixture.child<QLineEdit>("Text5")->text(), QString());
    QCOMPARE(fixture.stored("Output Folder"), QString());
}

void TestForm1::saveOptionClicksStoreBothAndSetTheFolderFrame()
{
    Form1Fixture fixture;
    fixture.show();
    fixture.child<QLineEdit>("Text5")->setText("/kept/");
    // Option3 disables Frame3 and its browse button but leaves Text5's text as it was. Each click
    // rewrites both option keys.
    clickOption(fixture.child<QRadioButton>("Option3"));
    QCOMPARE(fixture.stored("Option2"), QString("False"));
    QCOMPARE(fixture.stored("Option3"), QString("True"));
    QVERIFY(!fixture.child<QWidget>("Frame3")->isEnabled());
    QVERIFY(!fixture.child<QPushButton>("PushButton10")->isEnabled());
    QCOMPARE(fixture.child<QLineEdit>("Text5")->text(), QString("/kept/"));

    clickOption(fixture.child<QRadioButton>("Option2"));
    QCOMPARE(fixture.stored("Option2"), QString("True"));
    QCOMPARE(fixture.stored("Option3"), QString("False"));
    QVERIFY(fixture.child<QLineEdit>("Text5")->isEnabled());
}

void TestForm1::removal_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("busy");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QStringList>("expected");

    // removal() makes the second entry current, so every removal that acts takes /d/b.docx. An
    // hourglass pointer blocks every kind of removal, and a key other than Delete removes nothing.
    const QStringList three = paths("/d/a.docx|/d/b.docx|/d/c.docx");
    QTest::newRow("Delete key") << "delete" << false << three << paths("/d/a.docx|/d/c.docx");
    QTest::newRow("Delete key, busy") << "delete" << true << three << three;
    QTest::newRow("Delete key, empty list") << "delete" << false << QStringList() << QStringList();
    QTest::newRow("other key") << "key A" << false << three << three;
    QTest::newRow("double-click") << "double-click" << false << three
                                  << paths("/d/a.docx|/d/c.docx");
    QTest::newRow("double-click, busy") << "double-click" << true << three << three;
    QTest::newRow("Clear List") << "clear" << false << three << QStringList();
    QTest::newRow("Clear List, busy") << "clear" << true << three << three;
}

void TestForm1::removal()
{
    QFETCH(QString, action);
    QFETCH(bool, busy);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, expected);

    Form1Fixture fixture;
    Form1 &form = fixture.show();
    DocumentListView &list = form.documentList();
    for (const QString &entry : entries)
        list.append(entry);
    if (!entries.isEmpty())
        list.setCurrentItem(list.topLevelItem(1));
    // The hourglass pointer is all that marks the window as busy in these rows.
    if (busy)
        form.setMousePointer(WindowPointer::Hourglass);

    if (action == "delete")
        QTest::keyClick(&list, Qt::Key_Delete);
    else if (action == "key A")
        QTest::keyClick(&list, Qt::Key_A);
    else if (action == "double-click")
        QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, centreOf(list, 2));
    else
        QTest::mouseClick(fixture.child<QPushButton>("PushButton7"), Qt::LeftButton);

    QCOMPARE(list.entries(), expected);
    // No removal path shows a dialog, not even Delete on an empty list.
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestForm1::dragMoveSwapsTexts_data()
{
    QTest::addColumn<QStringList>("entries");
    // The dragged entry swaps texts with whichever entry the pointer moves onto, and the selection
    // follows it. For a|b|c|d with route 1, 2, 3: b|a|c|d, then b|c|a|d, selected 3.
    QTest::addColumn<QList<int>>("route"); // positions: pressed first, then moved over
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("selected");

    QTest::newRow("first entry down over two others")
            << paths("a|b|c|d") << QList<int>{1, 2, 3} << paths("b|c|a|d") << 3;
    QTest::newRow("last entry up to the top")
            << paths("a|b|c") << QList<int>{3, 2, 1} << paths("c|a|b") << 1;
    QTest::newRow("back over the entry it came from")
            << paths("a|b|c") << QList<int>{1, 2, 1} << paths("a|b|c") << 1;
    // Over an entry with the same text nothing swaps, and the dragged entry and the selection stay
    // at position 1.
    QTest::newRow("over an equal entry nothing moves")
            << paths("a|a|b") << QList<int>{1, 2} << paths("a|a|b") << 1;
    // Because the dragged entry stayed at 1 over the equal entry, the move onto 3 swaps positions
    // 1 and 3, which gives b|a|a.
    QTest::newRow("past an equal entry onto another")
            << paths("a|a|b") << QList<int>{1, 2, 3} << paths("b|a|a") << 3;
}

void TestForm1::dragMoveSwapsTexts()
{
    QFETCH(QStringList, entries);
    QFETCH(QList<int>, route);
    QFETCH(QStringList, expected);
    QFETCH(int, selected);

    Form1Fixture fixture;
    DocumentListView &list = fixture.show().documentList();
    for (const QString &entry : entries)
        list.append(entry);

    QWidget *viewport = list.viewport();
    sendMouse(viewport, QEvent::MouseButtonPress, centreOf(list, route.first()), Qt::LeftButton);
    // The press alone must set the list's mouse-down state, before any move.
    QVERIFY(list.isMouseDown());
    for (int position : route.mid(1))
        sendMouse(viewport, QEvent::MouseMove, centreOf(list, position), Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, centreOf(list, route.last()), Qt::NoButton);

    QCOMPARE(list.entries(), expected);
    // indexOfTopLevelItem counts from 0, hence the + 1 to compare with the 1-based row value.
    QCOMPARE(list.indexOfTopLevelItem(list.currentItem()) + 1, selected);
    QVERIFY(!list.isMouseDown());
    // Without a button held a move swaps nothing.
    sendMouse(viewport, QEvent::MouseMove, centreOf(list, 1), Qt::NoButton);
    QCOMPARE(list.entries(), expected);
}

void TestForm1::dragMoveScrollsAtTheViewportEdges_data()
{
    QTest::addColumn<QPoint>("windowPosition");
    QTest::addColumn<QString>("edge");

    // The same moves scroll the same way wherever the window sits on the screen.
    for (const QPoint at : {QPoint(0, 0), QPoint(300, 400)}) {
        // The position goes into the row name so the rows for the two window positions have
        // different names.
        const QByteArray where = QByteArray::number(at.x()) + "," + QByteArray::number(at.y());
        QTest::newRow("bottom edge at " + where) << at << "bottom";
        QTest::newRow("top edge at " + where) << at << "top";
        QTest::newRow("middle at " + where) << at << "middle";
    }
}

void TestForm1::dragMoveScrollsAtTheViewportEdges()
{
    QFETCH(QPoint, windowPosition);
    QFETCH(QString, edge);

    Form1Fixture fixture;
    Form1 &form = fixture.show();
    form.move(windowPosition);
    DocumentListView &list = form.documentList();
    // Sixty entries in a viewport eight rows tall leave the list scrollable, and starting at 20
    // leaves room to scroll both up and down.
    for (int i = 1; i <= 60; ++i)
        list.append(QStringLiteral("/docs/%1.docx").arg(i, 2, 10, QLatin1Char('0')));
    list.setFixedHeight(list.header()->height()
                        + 8 * list.visualItemRect(list.topLevelItem(0)).height());
    QApplication::processEvents();
    QScrollBar *scroll = list.verticalScrollBar();
    scroll->setValue(20);
    QApplication::processEvents();

    QWidget *viewport = list.viewport();
    const int rowHeight = list.visualItemRect(list.topLevelItem(0)).height();
    const int viewHeight = viewport->height();
    // Press on one entry and move onto its neighbour towards the edge being tested.
    QTreeWidgetItem *from = nullptr;
    QTreeWidgetItem *to = nullptr;
    if (edge == "bottom") {
        // itemAt takes viewport coordinates, and x = 5 lies inside the single column. For the
        // bottom edge, the last visible row is the target and the press is on the row above it, so
        // the move goes down onto the edge.
        to = list.itemAt(QPoint(5, viewHeight - rowHeight / 2));
        from = list.itemAbove(to);
    } else if (edge == "top") {
        to = list.itemAt(QPoint(5, rowHeight / 2));
        from = list.itemBelow(to);
    } else {
        // In the middle, the press is a row above the centre and the move goes one row down, well
        // away from both edges.
        from = list.itemAt(QPoint(5, viewHeight / 2 - rowHeight));
        to = list.itemBelow(from);
    }
    QVERIFY(from && to);
    const int before = scroll->value();
    sendMouse(viewport, QEvent::MouseButtonPress, list.visualItemRect(from).center(),
              Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseMove, list.visualItemRect(to).center(), Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, list.visualItemRect(to).center(), Qt::NoButton);
    // Lets pending events run before the scroll bar value is read.
    QApplication::processEvents();

    // Near an edge the list scrolls just far enough to show the entry beyond the one under
    // the pointer; in the middle it stays.
    const auto fullyVisible = [&](QTreeWidgetItem *item) {
        return viewport->rect().contains(list.visualItemRect(item));
    };
    if (edge == "bottom") {
        QVERIFY(scroll->value() > before);
        QVERIFY(fullyVisible(list.itemBelow(to)));
    } else if (edge == "top") {
        QVERIFY(scroll->value() < before);
        QVERIFY(fullyVisible(list.itemAbove(to)));
    } else {
        QCOMPARE(scroll->value(), before);
    }
}

void TestForm1::dragAfterTheMovedEntryWentAwayMovesNothing_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");

    // After Clear List and two new entries, a drag starting below them must leave the new entries
    // as they are. After Delete removes the remembered first entry, the other two stay in order.
    QTest::newRow("Clear List, new entries")
            << "clear" << paths("/new/x.docx|/new/y.docx") << paths("/new/x.docx|/new/y.docx");
    QTest::newRow("Delete key") << "delete" << QStringList() << paths("/d/b.docx|/d/c.docx");
}

// The entry a drag moves is remembered from the click on it; once it is gone, a drag that
// starts below the entries must not bring it back or overwrite another.
void TestForm1::dragAfterTheMovedEntryWentAwayMovesNothing()
{
    QFETCH(QString, action);
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);

    Form1Fixture fixture;
    DocumentListView &list = fixture.show().documentList();
    for (const QString &entry : paths("/d/a.docx|/d/b.docx|/d/c.docx"))
        list.append(entry);
    QWidget *viewport = list.viewport();
    // This click makes /d/a.docx the remembered entry that the later action removes.
    sendMouse(viewport, QEvent::MouseButtonPress, centreOf(list, 1), Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, centreOf(list, 1), Qt::NoButton);

    if (action == "clear")
        QTest::mouseClick(fixture.child<QPushButton>("PushButton7"), Qt::LeftButton);
    else
        QTest::keyClick(&list, Qt::Key_Delete);
    for (const QString &entry : added)
        list.append(entry);

    const QRect last = list.visualItemRect(list.topLevelItem(list.count() - 1));
    // One row below the last entry lies on no item, as the next check confirms, so the press picks
    // no new entry to drag.
    const QPoint below(last.left() + 5, last.bottom() + last.height());
    QVERIFY(!list.itemAt(below));
    sendMouse(viewport, QEvent::MouseButtonPress, below, Qt::LeftButton);
    // The moves pass upward over every entry. They would swap texts if the removed entry were
    // still taken as the dragged one.
    for (int position = list.count(); position >= 1; --position)
        sendMouse(viewport, QEvent::MouseMove, centreOf(list, position), Qt::LeftButton);
    sendMouse(viewport, QEvent::MouseButtonRelease, centreOf(list, 1), Qt::NoButton);

    QCOMPARE(list.entries(), expected);
}

void TestForm1::clickingAnEntryShowsTheDragPointer_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::newRow("drag.ico beside the program") << true;
    QTest::newRow("no drag.ico") << false;
}

void TestForm1::clickingAnEntryShowsTheDragPointer()
{
    QFETCH(bool, withPicture);
    QTemporaryDir programFolder;
    // The fixture's default program folder does not exist. Copying drag.ico into a temporary
    // folder is what gives the window a picture to use.
    if (withPicture)
        QVERIFY(QFile::copy(FOLIOQUILL_RESOURCES "/drag.ico", programFolder.filePath("drag.ico")));

    Form1Fixture fixture;
    fixture.environment.programFolder = programFolder.path();
    DocumentListView &list = fixture.show().documentList();
    list.append("/d/a.docx");
    list.append("/d/b.docx");
    QWidget *viewport = list.viewport();

    sendMouse(viewport, QEvent::MouseButtonPress, centreOf(list, 1), Qt::LeftButton);
    // With the picture, the press shows it as a 32 by 32 bitmap pointer. Without it, the arrow
    // stays and the drag works all the same.
    QCOMPARE(viewport->cursor().shape(), withPicture ? Qt::BitmapCursor : Qt::ArrowCursor);
    if (withPicture)
        QCOMPARE(viewport->cursor().pixmap().size(), QSize(32, 32));
    sendMouse(viewport, QEvent::MouseMove, centreOf(list, 2), Qt::LeftButton);
    QCOMPARE(list.entries(), paths("/d/b.docx|/d/a.docx"));
    sendMouse(viewport, QEvent::MouseButtonRelease, centreOf(list, 2), Qt::NoButton);
    // The release restores the arrow in both rows.
    QCOMPARE(viewport->cursor().shape(), Qt::ArrowCursor);
}

void TestForm1::addWordFiles_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("expected");

    const int posix = int(PathStyle::Posix);
    const int windows = int(PathStyle::Windows);
    // An empty answer stands for cancel and leaves the list unchanged. Chosen paths are appended
    // in the order the dialog returns them, for POSIX roots, drive roots and network shares alike.
    QTest::newRow("cancel") << posix << paths("/d/x.docx") << QStringList() << paths("/d/x.docx");
    QTest::newRow("one file") << posix << QStringList() << paths("/home/u/My Docs/a.docx")
                              << paths("/home/u/My Docs/a.docx");
    QTest::newRow("three files in a folder")
            << posix << QStringList() << paths("/d/b.docx|/d/a.docx|/d/c.doc")
            << paths("/d/b.docx|/d/a.docx|/d/c.doc");
    QTest::newRow("three files in the root folder")
            << posix << QStringList() << paths("/a.docx|/b.docx|/c.docx")
            << paths("/a.docx|/b.docx|/c.docx");
    QTest::newRow("three files in a drive's root")
            << windows << QStringList() << paths("C:\\a.doc|C:\\b.doc|C:\\c.doc")
            << paths("C:\\a.doc|C:\\b.doc|C:\\c.doc");
    QTest::newRow("two files on a network share")
            << windows << QStringList() << paths("\\\\srv\\share\\a.doc|\\\\srv\\share\\b.doc")
            << paths("\\\\srv\\share\\a.doc|\\\\srv\\share\\b.doc");
    // Appending does not filter duplicates, so a path already listed appears twice.
    QTest::newRow("a file already listed is listed again")
            << posix << paths("/d/a.docx") << paths("/d/a.docx") << paths("/d/a.docx|/d/a.docx");
}

void TestForm1::addWordFiles()
{
    QFETCH(int, style);
    QFETCH(QStringList, listed);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, expected);

    Form1Fixture fixture;
    fixture.environment.pathStyle = PathStyle(style);
    Form1 &form = fixture.load();
    for (const QString &entry : listed)
        form.documentList().append(entry);
    // openAnswers queues what the next open-file dialog returns, one list per dialog.
    fixture.dialogs.openAnswers.append(chosen);

    form.PushButton3_Click();

    QCOMPARE(form.documentList().entries(), expected);
    QVERIFY(fixture.dialogs.shown.isEmpty());
    QCOMPARE(fixture.dialogs.openRequests.size(), 1);
    const OpenFileRequest &request = fixture.dialogs.openRequests.first();
    QCOMPARE(request.title, QString("Add File(s) - Hold Ctrl to select multiple files"));
    QCOMPARE(request.filter,
             QString("Word Documents (*.do*;*.rtf;*.odt;*.ott)|*.do*;*.rtf;*.odt;*.ott|"
                     "All Files (*.*)|*.*"));
    QVERIFY(request.multiSelect);
    QVERIFY(request.initialFileName.isEmpty());
    // Flags is read back from the common dialog the window keeps. The template browse leaves a
    // different value there.
    QCOMPARE(form.commonDialog().Flags, 0x280201);
}

void TestForm1::addWordFilesBeyondTheResultLimit()
{
    // The result is the folder, then a NUL and a name per file: 3 + 300 * (1 + 99) characters
    // is over the 30000 the dialog may return; 299 files fit.
    const auto names = [](int files) {
        QStringList chosen;
        for (int i = 0; i < files; ++i)
            chosen.append(QStringLiteral("/d/%1.docx").arg(i, 94, 10, QLatin1Char('0')));
        return chosen;
    };
    Form1Fixture fixture;
    Form1 &form = fixture.load();
    // The first answer is too long: it adds nothing and shows the message. The second, 299 files,
    // is added with no further dialog.
    fixture.dialogs.openAnswers = {names(300), names(299)};

    form.PushButton3_Click();
    QCOMPARE(form.documentList().count(), 0);
    QCOMPARE(fixture.dialogs.texts(),
             QStringList{"You've selected too many files to add.\r\rPlease try adding via the "
                         "\"Add All\" button."});
    QCOMPARE(fixture.dialogs.shown.first().title, QString("Folioquill"));
    QCOMPARE(fixture.dialogs.shown.first().icon, MessageIcon::None);

    form.PushButton3_Click();
    QCOMPARE(form.documentList().count(), 299);
    QCOMPARE(fixture.dialogs.shown.size(), 1);
}

void TestForm1::browseForTemplate_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QString>("expected");

    // Each browse button fills only its own box. A cancelled dialog keeps the text the box had
    // before.
    QTest::newRow("header, chosen") << "PushButton1"
                                    << "Text3" << paths("/t/head.docx") << "/t/head.docx";
    QTest::newRow("header, cancelled") << "PushButton1"
                                       << "Text3" << QStringList() << "/old.docx";
    QTest::newRow("footer, chosen") << "PushButton2"
                                    << "Text4" << paths("/t/foot.dotx") << "/t/foot.dotx";
    QTest::newRow("footer, cancelled") << "PushButton2"
                                       << "Text4" << QStringList() << "/old.docx";
}

void TestForm1::browseForTemplate()
{
    QFETCH(QString, button);
    QFETCH(QString, box);
    QFETCH(QStringList, chosen);
    QFETCH(QString, expected);

    Form1Fixture fixture;
    fixture.show();
    fixture.child<QLineEdit>(qPrintable(box))->setText("/old.docx");
    fixture.dialogs.openAnswers.append(chosen);
    QTest::mouseClick(fixture.child<QPushButton>(qPrintable(button)), Qt::LeftButton);

    QCOMPARE(fixture.child<QLineEdit>(qPrintable(box))->text(), expected);
    QCOMPARE(fixture.dialogs.openRequests.size(), 1);
    QCOMPARE(fixture.dialogs.openRequests.first().title, QString("Browse to Word File"));
    QVERIFY(!fixture.dialogs.openRequests.first().multiSelect);
    // Both template browses are single-select, and both leave the same Flags value.
    QCOMPARE(fixture.form->commonDialog().Flags, 0x280001);
}

void TestForm1::browseForOutputFolder_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("expected");

    const int windows = int(PathStyle::Windows);
    const int posix = int(PathStyle::Posix);
    QTest::newRow("D:\\Out") << windows << "D:\\Out"
                             << "D:\\Out\\";
    QTest::newRow("drive root E:\\") << windows << "E:\\"
                                     << "E:\\";
    QTest::newRow("/srv/out") << posix << "/srv/out"
                              << "/srv/out/";
    QTest::newRow("root /") << posix << "/"
                            << "/";
    // An empty answer is a cancel and leaves the Output Folder as loaded.
    QTest::newRow("cancelled") << posix << ""
                               << "/before/";
}

void TestForm1::browseForOutputFolder()
{
    QFETCH(int, style);
    QFETCH(QString, chosen);
    QFETCH(QString, expected);

    Form1Fixture fixture;
    fixture.environment.pathStyle = PathStyle(style);
    // The two stored folders differ so the test can tell which one the browser opens on.
    fixture.backend.values.insert("LastFolderDot", "/last/chosen");
    fixture.backend.values.insert("Output Folder", "/before/");
    Form1 &form = fixture.load();
    fixture.dialogs.folderAnswers.append(chosen);

    form.PushButton10_Click();

    QCOMPARE(fixture.dialogs.folderRequests.size(), 1);
    QCOMPARE(fixture.dialogs.folderRequests.first().first, QString("Please select folder:"));
    // The browser opens on the folder chosen last, not on the one in the box.
    QCOMPARE(fixture.dialogs.folderRequests.first().second, QString("/last/chosen"));
    QCOMPARE(fixture.child<QLineEdit>("Text5")->text(), expected);
    QCOMPARE(fixture.stored("Output Folder"), expected);
    // LastFolderDot takes the folder exactly as chosen, without the added separator. A cancel
    // leaves it as it was.
    QCOMPARE(fixture.stored("LastFolderDot"), chosen.isEmpty() ? QString("/last/chosen") : chosen);
}

void TestForm1::hoverRule()
{
    Form1Fixture fixture;
    Form1 &form = fixture.show();
    const auto moveOver = [](QWidget *widget) {
        sendMouse(widget, QEvent::MouseMove, QPoint(2, 2), Qt::NoButton);
    };
    // Hovering sets the pointer to 99 over some controls and to 0 over others.
    moveOver(fixture.child<QPushButton>("PushButton3"));
    QCOMPARE(form.MousePointer(), 99);
    moveOver(fixture.child<QGroupBox>("Frame1"));
    QCOMPARE(form.MousePointer(), 0);
    moveOver(fixture.child<QPushButton>("PushButton9"));
    QCOMPARE(form.MousePointer(), 99);
    // A control without a rule of its own leaves the pointer as it is.
    moveOver(fixture.child<QRadioButton>("Option3"));
    QCOMPARE(form.MousePointer(), 99);
    moveOver(form.documentList().viewport());
    QCOMPARE(form.MousePointer(), 0);

    // Once the pointer is the hourglass, which reads back as 11, no hover changes it, whatever the
    // control.
    form.setMousePointer(WindowPointer::Hourglass);
    moveOver(fixture.child<QPushButton>("PushButton3"));
    moveOver(fixture.child<QGroupBox>("Frame5"));
    moveOver(form.documentList().viewport());
    QCOMPARE(form.MousePointer(), 11);
}

void TestForm1::helpNamesTheContactAddress()
{
    Form1Fixture fixture;
    fixture.show();
    QTest::mouseClick(fixture.child<QPushButton>("PushButton11"), Qt::LeftButton);
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    const FakeDialogs::Shown &help = fixture.dialogs.shown.first();
    // Only the start and end of the help text are checked. The message has no icon and only an OK
    // button.
    QVERIFY(help.text.startsWith("Questions? Please contact Team Brindlecote at https://"));
    QVERIFY(help.text.endsWith("/contact/"));
    QCOMPARE(help.title, QString("Folioquill"));
    QCOMPARE(help.icon, MessageIcon::None);
    QCOMPARE(help.buttons, MessageButtons::Ok);
}

void TestForm1::intakeButtonsHandTheListToTheIntakes()
{
    Form1Fixture fixture;
    fixture.show();
    // These buttons only forward to the intakes, which count each call.
    QTest::mouseClick(fixture.child<QPushButton>("PushButton6"), Qt::LeftButton);
    QTest::mouseClick(fixture.child<QPushButton>("PushButton8"), Qt::LeftButton);
    QCOMPARE(fixture.intakes.folderPresses, 1);
    QCOMPARE(fixture.intakes.samplePresses, 1);
}

void TestForm1::formatButtonsHideTheWindowUntilTheDialogCloses()
{
    Form1Fixture fixture;
    Form1 &form = fixture.show();
    // The footer format button loads only the footer dialog and hides the main window while it is
    // open.
    QTest::mouseClick(fixture.child<QPushButton>("PushButton5"), Qt::LeftButton);
    QVERIFY(form.isHidden());
    QVERIFY(form.footerFormat().isLoaded());
    QVERIFY(!form.headerFormat().isLoaded());
    FormatDialog &dialog = form.footerFormat().dialog();
    QCOMPARE(dialog.windowTitle(), QString("Format Footer Text"));
    QVERIFY(dialog.isVisible());

    // Closing the dialog shows the window again at once. The unload comes later, so QTRY_VERIFY
    // polls for it.
    dialog.close();
    QVERIFY(form.isVisible());
    QTRY_VERIFY(!form.footerFormat().isLoaded());
}

void TestForm1::startRefusals_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("headerTemplate");
    QTest::addColumn<bool>("footerTemplate");
    QTest::addColumn<QStringList>("messages");

    const QStringList one = paths("/d/a.docx");
    // With an empty list, only "No files added." is shown, before the folder or templates are
    // looked at.
    QTest::newRow("empty list") << QStringList() << true << false << false
                                << QStringList{"No files added."};
    QTest::newRow("output folder missing, not created")
            << one << false << false << false
            << QStringList{"The output folder /home/user/Desktop/ does not exist.\r\n\r\n"
                           "Create it and go on?"};
    // Both templates missing gives two messages, the footer one first, and the run does not start.
    QTest::newRow("both templates missing")
            << one << true << true << true
            << QStringList{"File with footer does not exist. Please select another file.",
                           "File with header does not exist. Please select another file."};
    QTest::newRow("header template missing")
            << one << true << true << false
            << QStringList{"File with header does not exist. Please select another file."};
}

void TestForm1::startRefusals()
{
    QFETCH(QStringList, entries);
    QFETCH(bool, folderExists);
    QFETCH(bool, headerTemplate);
    QFETCH(bool, footerTemplate);
    QFETCH(QStringList, messages);

    Form1Fixture fixture;
    // fileExists always answers false, so whichever template option is checked counts as missing.
    fixture.environment.batch.isDirectory
            = [folderExists](const QString &) { return folderExists; };
    fixture.environment.batch.fileExists = [](const QString &) { return false; };
    Form1 &form = fixture.show();
    for (const QString &entry : entries)
        form.documentList().append(entry);
    fixture.child<QRadioButton>("Option5")->setChecked(headerTemplate);
    fixture.child<QRadioButton>("Option6")->setChecked(footerTemplate);
    // With the log cleared, any Documents.Open found afterwards would have come from this press.
    fixture.fakeWord.log.clear();
    // Every question is answered No, so the missing folder is neither created nor used.
    fixture.dialogs.answers = {MessageAnswer::No};

    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);

    QCOMPARE(fixture.dialogs.texts(), messages);
    // Refused before any document is touched.
    for (const std::string &call : fixture.fakeWord.log)
        QVERIFY2(call.find("Documents.Open") == std::string::npos, call.c_str());
    QCOMPARE(form.documentList().entries(), entries);
    QVERIFY(!form.isRunning());
}

// Records what the run shows, as the user would have seen it at each step.
class RecordingForm1 : public Form1
{
public:
    using Form1::Form1;

    void setProgressText(const QString &text) override
    {
        // The base call runs first, and the bar value read afterwards is paired with the text.
        Form1::setProgressText(text);
        shown.append({findChild<QProgressBar *>("ProgressBar1")->value(), text});
    }
    void processEvents() override
    {
        // Every yield of a run passes through here. The pointer is sampled first, then duringRun
        // may inject user actions, and then the base call handles pending events.
        pointersSeen.append(MousePointer());
        if (duringRun)
            duringRun();
        Form1::processEvents();
    }

    QList<QPair<int, QString>> shown;
    QList<int> pointersSeen;
    std::function<void()> duringRun;
};

namespace {

// Three documents the scripted word processor can open, as sources and as outputs.
void scriptThreeDocuments(Form1Fixture &fixture)
{
    for (const char *name : {"one.docx", "two.docx", "three.docx"}) {
        // Each name is scripted under both /d/ and /out/, so the source and the written output can
        // both be opened.
        fixture.fakeWord.script.documents.emplace(std::string("/d/") + name, name);
        fixture.fakeWord.script.documents.emplace(std::string("/out/") + name, name);
    }
    fixture.backend.values.insert("Output Folder", "/out/");
    // Only /out/ counts as an existing folder, so the run finds the output folder without asking.
    fixture.environment.batch.isDirectory = [](const QString &path) { return path == "/out/"; };
}

void listThreeDocuments(Form1 &form)
{
    for (const char *name : {"one.docx", "two.docx", "three.docx"})
        form.documentList().append(QStringLiteral("/d/") + QLatin1String(name));
}

} // namespace

void TestForm1::startRunsTheListWithProgressAndHourglass()
{
    Form1Fixture fixture;
    scriptThreeDocuments(fixture);
    auto &form = fixture.show<RecordingForm1>();
    listThreeDocuments(form);
    fixture.child<QPlainTextEdit>("Text1")->setPlainText("Head line");
    fixture.child<QPlainTextEdit>("Text2")->setPlainText("Foot line");
    QVERIFY(!form.headerFormat().isLoaded());
    fixture.fakeWord.log.clear();

    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);

    // Progress is 100 * k / 3 truncated: 33, 66, then 100. After the last document, the bar goes
    // back to 0 and its idle text.
    const QList<QPair<int, QString>> expected{{33, "Processing: one.docx (1 of 3)"},
                                              {66, "Processing: two.docx (2 of 3)"},
                                              {100, "Processing: three.docx (3 of 3)"},
                                              {0, "Progress Bar"}};
    QCOMPARE(form.shown, expected);
    QCOMPARE(fixture.child<QProgressBar>("ProgressBar1")->value(), 0);
    QCOMPARE(fixture.child<QProgressBar>("ProgressBar1")->text(), QString("Progress Bar"));
    QCOMPARE(fixture.dialogs.texts(), QStringList());
    QCOMPARE(fixture.summaryText(), QString("Done.\n\nWritten: 3    Skipped: 0    Failed: 0"));
    // The hourglass shows from the first document on and is gone afterwards.
    QVERIFY(form.pointersSeen.contains(WindowPointer::Hourglass));
    QCOMPARE(form.MousePointer(), 0);
    QVERIFY(!form.isRunning());
    QCOMPARE(form.documentList().count(), 3);

    // The format dialogs were never opened, so the run loaded them hidden, each once.
    QVERIFY(form.headerFormat().isLoaded());
    QVERIFY(form.footerFormat().isLoaded());
    QVERIFY(!form.headerFormat().dialog().isVisible());
    QVERIFY(form.isVisible());
    // Each format dialog asks for the font list once as it loads, so the two dialogs the run
    // loaded make two calls.
    const auto fontLists = std::count(fixture.fakeWord.log.begin(), fixture.fakeWord.log.end(),
                                      std::string("Application.FontNames"));
    QCOMPARE(fontLists, 2);
    const auto saves = std::count_if(
            fixture.fakeWord.log.begin(), fixture.fakeWord.log.end(),
            [](const std::string &call) { return call == "ActiveDocument.SaveAs(/out/two.docx)"; });
    QCOMPARE(saves, 2); // header step, then footer step
}

void TestForm1::startWhileRunningIsIgnored()
{
    Form1Fixture fixture;
    scriptThreeDocuments(fixture);
    auto &form = fixture.show<RecordingForm1>();
    listThreeDocuments(form);
    int presses = 0;
    form.duringRun = [&] {
        // Only the first yield injects the presses. Later yields return at once.
        if (presses++ > 0)
            return;
        // A second press and a clear while the first run works change nothing.
        QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);
        QTest::mouseClick(fixture.child<QPushButton>("PushButton7"), Qt::LeftButton);
        form.documentList().setCurrentItem(form.documentList().topLevelItem(0));
        QTest::keyClick(&form.documentList(), Qt::Key_Delete);
    };

    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);

    QCOMPARE(fixture.dialogs.texts(), QStringList());
    QCOMPARE(fixture.form->findChildren<RunSummaryDialog *>().size(), 1);
    QCOMPARE(form.documentList().count(), 3);
    // Four progress texts, one per document plus the reset, show that the run went through the
    // whole list unchanged.
    QCOMPARE(form.shown.size(), 4);
}

void TestForm1::optionsEditedDuringARunWaitForTheNextRun()
{
    Form1Fixture fixture;
    scriptThreeDocuments(fixture);
    auto &form = fixture.show<RecordingForm1>();
    listThreeDocuments(form);
    fixture.child<QPlainTextEdit>("Text1")->setPlainText("Head");
    fixture.child<QPlainTextEdit>("Text2")->setPlainText("Foot");
    bool edited = false;
    form.duringRun = [&] {
        // std::exchange returns the old flag, so the edits happen at the first yield only.
        if (std::exchange(edited, true))
            return;
        QTest::keyClicks(fixture.child<QPlainTextEdit>("Text1"), " later");
        QTest::keyClicks(fixture.child<QPlainTextEdit>("Text2"), " later");
        fixture.child<QCheckBox>("Check1")->setChecked(true);
        fixture.child<QLineEdit>("Text5")->setText("/elsewhere/");
        form.headerFormat().dialog().findChild<QComboBox *>("Combo2")->setCurrentText("30");
        form.footerFormat().dialog().findChild<QComboBox *>("Combo7")->setCurrentText("Bold");
        fixture.child<QRadioButton>("Option3")->click();
    };
    fixture.fakeWord.log.clear();

    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);

    QVERIFY(edited);
    QStringList typed;
    QStringList formatting;
    QStringList saves;
    for (const std::string &call : fixture.fakeWord.log) {
        const QString entry = QString::fromStdString(call);
        if (entry.contains("TypeText(") || entry.contains("TypeBackspace"))
            typed << entry.section('.', -1);
        else if (entry.startsWith("Font.Size") || entry.startsWith("Font.Bold"))
            formatting << entry;
        else if (entry.contains("SaveAs("))
            saves << entry;
    }
    QCOMPARE(typed,
             QStringList({"TypeText(Head)", "TypeText(Foot)", "TypeText(Head)", "TypeText(Foot)",
                          "TypeText(Head)", "TypeText(Foot)"}));
    // Six Font.Size=12 settings, for header and footer of three documents, and no Font.Bold at
    // all: the run keeps the format it started with, not the 30 or Bold set during it.
    QCOMPARE(formatting, QStringList(6, "Font.Size=12"));
    QCOMPARE(saves.size(), 6);
    for (const QString &save : saves)
        QVERIFY2(save.contains("(/out/"), qPrintable(save));
    // The next run takes the options as they are now.
    QCOMPARE(fixture.child<QLineEdit>("Text5")->text(), QString("/elsewhere/"));
    QVERIFY(fixture.child<QRadioButton>("Option3")->isChecked());
}

void TestForm1::closingDuringARunAsksFirst_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("ended");
    // Yes stops after one.docx, whose header and footer saves make two, and ends the program
    // without a summary. No lets all six saves happen and shows the summary.
    QTest::newRow("Yes: stops after the current document and ends")
            << int(MessageAnswer::Yes) << 2 << 1;
    QTest::newRow("No: the run goes on") << int(MessageAnswer::No) << 6 << 0;
}

void TestForm1::closingDuringARunAsksFirst()
{
    QFETCH(int, answer);
    QFETCH(int, saves);
    QFETCH(int, ended);
    Form1Fixture fixture;
    scriptThreeDocuments(fixture);
    auto &form = fixture.show<RecordingForm1>();
    listThreeDocuments(form);
    fixture.dialogs.answers = {MessageAnswer(answer)};
    int events = 0;
    // Starts true, so the check fails if the close call never ran or was accepted.
    bool closed = true;
    form.duringRun = [&] {
        // Handled at the run's yield before two.docx: one.docx is written whole.
        if (events++ == 1)
            QTimer::singleShot(0, &form, [&] { closed = form.close(); });
    };
    fixture.fakeWord.log.clear();
    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);

    QVERIFY(!closed); // the window stays until the run has ended
    QCOMPARE(fixture.dialogs.texts(),
             QStringList{"A run is going on. Stop it after the current document and close "
                         "Folioquill?"});
    QCOMPARE(
            std::count_if(fixture.fakeWord.log.begin(), fixture.fakeWord.log.end(),
                          [](const std::string &call) { return call.find("SaveAs") != call.npos; }),
            saves);
    QCOMPARE(fixture.endProgramCalls, ended);
    // A summary is shown only when the program did not end.
    QCOMPARE(fixture.summary() != nullptr, ended == 0);
}

void TestForm1::stopEndsTheRunAfterTheCurrentDocument()
{
    Form1Fixture fixture;
    scriptThreeDocuments(fixture);
    auto &form = fixture.show<RecordingForm1>();
    listThreeDocuments(form);
    auto *stop = fixture.child<QPushButton>("StopButton");
    QVERIFY(!stop->isEnabled());
    int events = 0;
    bool startEnabledDuringRun = true;
    form.duringRun = [&] {
        // Keeps the value from the last yield, so the check covers the whole run.
        startEnabledDuringRun = fixture.child<QPushButton>("PushButton9")->isEnabled();
        // The user presses Stop while one.docx is being written; the window handles the
        // press at the run's next yield, before two.docx.
        if (events++ == 1) {
            QVERIFY(stop->isEnabled());
            QTimer::singleShot(0, stop, [stop] { QTest::mouseClick(stop, Qt::LeftButton); });
        }
    };
    fixture.fakeWord.log.clear();
    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);

    QVERIFY(!startEnabledDuringRun);
    const auto saves = std::count_if(fixture.fakeWord.log.begin(), fixture.fakeWord.log.end(),
                                     [](const std::string &call) {
                                         return call.find("SaveAs(/out/one.docx)") != call.npos;
                                     });
    // one.docx is saved twice, by the header step and the footer step, and no other document is
    // saved.
    QCOMPARE(saves, 2);
    QCOMPARE(
            std::count_if(fixture.fakeWord.log.begin(), fixture.fakeWord.log.end(),
                          [](const std::string &call) { return call.find("SaveAs") != call.npos; }),
            2);
    // The summary says Stopped and counts the two documents left after Stop apart from written,
    // skipped and failed.
    QCOMPARE(fixture.summaryText(),
             QString("Stopped.\n\nWritten: 1    Skipped: 0    Failed: 0\n"
                     "Not processed after Stop: 2"));
    // After the run, Stop is disabled again and Start enabled.
    QVERIFY(!stop->isEnabled());
    QVERIFY(fixture.child<QPushButton>("PushButton9")->isEnabled());
    QVERIFY(!form.isRunning());
}

void TestForm1::listShowsHowManyDocumentsItHolds()
{
    Form1Fixture fixture;
    Form1 &form = fixture.show();
    auto *count = fixture.child<QLabel>("ListCount");
    // The count label follows every change of the list and uses the singular for one document.
    QCOMPARE(count->text(), QString("0 documents"));
    listThreeDocuments(form);
    QCOMPARE(count->text(), QString("3 documents"));
    QTest::mouseClick(fixture.child<QPushButton>("PushButton7"), Qt::LeftButton);
    QCOMPARE(count->text(), QString("0 documents"));
    form.documentList().append("/d/a.docx");
    QCOMPARE(count->text(), QString("1 document"));
}

void TestForm1::newLineChoicesAreStoredAndRestored()
{
    Form1Fixture fixture;
    fixture.backend.values.insert("Check4", "True");
    fixture.show();
    // Check3 has no stored value and starts unchecked. Check4 was stored as True and starts
    // checked. Each click stores the new state as True or False.
    QVERIFY(!fixture.child<QCheckBox>("Check3")->isChecked());
    QVERIFY(fixture.child<QCheckBox>("Check4")->isChecked());
    QTest::mouseClick(fixture.child<QCheckBox>("Check3"), Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(fixture.stored("Check3"), QString("True"));
    QTest::mouseClick(fixture.child<QCheckBox>("Check4"), Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(fixture.stored("Check4"), QString("False"));
}

void TestForm1::scopeChoiceIsStoredRestoredAndTakenByTheRun()
{
    Form1Fixture fixture;
    scriptThreeDocuments(fixture);
    fixture.backend.values.insert("Option8", "True");
    auto &form = fixture.show<RecordingForm1>();
    QVERIFY(fixture.child<QRadioButton>("Option8")->isChecked());
    QVERIFY(!fixture.child<QRadioButton>("Option7")->isChecked());
    form.documentList().append("/d/one.docx");
    fixture.child<QPlainTextEdit>("Text1")->setPlainText("Head");
    const auto selections = [&] {
        return std::count_if(
                fixture.fakeWord.log.begin(), fixture.fakeWord.log.end(),
                [](const std::string &call) { return call.rfind("Range.Select(1,H1)", 0) == 0; });
    };
    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);
    // With Option8 restored, the single document's run makes that selection once.
    QCOMPARE(selections(), 1);

    QTest::mouseClick(fixture.child<QRadioButton>("Option7"), Qt::LeftButton, {}, QPoint(6, 6));
    QCOMPARE(fixture.stored("Option7"), QString("True"));
    QCOMPARE(fixture.stored("Option8"), QString("False"));
    fixture.fakeWord.log.clear();
    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);
    // After Option7 is chosen and stored, the run makes no such selection but still types the
    // header text.
    QCOMPARE(selections(), 0);
    QVERIFY(std::find(fixture.fakeWord.log.begin(), fixture.fakeWord.log.end(),
                      "Selection.TypeText(Head)")
            != fixture.fakeWord.log.end());
}

void TestForm1::missingOutputFolderIsCreatedWhenTheUserAgrees()
{
    Form1Fixture fixture;
    scriptThreeDocuments(fixture);
    fixture.environment.batch.isDirectory
            = [&](const QString &path) { return fixture.createdFolders.contains(path); };
    auto &form = fixture.show<RecordingForm1>();
    listThreeDocuments(form);
    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);
    QCOMPARE(fixture.dialogs.texts(),
             QStringList{"The output folder /out/ does not exist.\r\n\r\nCreate it and go on?"});
    // The folder is created once, before the run, and the run then writes all three documents.
    QCOMPARE(fixture.createdFolders, QStringList{"/out/"});
    QCOMPARE(fixture.summaryText(), QString("Done.\n\nWritten: 3    Skipped: 0    Failed: 0"));
}

void TestForm1::summaryReportCanBeCopiedAndSaved()
{
    Form1Fixture fixture;
    scriptThreeDocuments(fixture);
    // Removing two.docx from the script makes it fail to open, so the run counts it as Skipped and
    // gives the reason in the report.
    fixture.fakeWord.script.documents.erase("/d/two.docx");
    auto &form = fixture.show<RecordingForm1>();
    listThreeDocuments(form);
    QTest::mouseClick(fixture.child<QPushButton>("PushButton9"), Qt::LeftButton);
    RunSummaryDialog *summary = fixture.summary();
    QVERIFY(summary);
    QVERIFY(summary->isVisible());
    QCOMPARE(fixture.summaryText(), QString("Done.\n\nWritten: 2    Skipped: 1    Failed: 0"));
    const QString report = summary->reportText();
    QVERIFY2(report.contains("Skipped: /d/two.docx\n    two.docx is corrupted"),
             qPrintable(report));
    // The report box shows the same text that reportText returns, and Copy puts that text on the
    // clipboard.
    QCOMPARE(summary->findChild<QPlainTextEdit *>("Report")->toPlainText(), report);

    QTest::mouseClick(summary->findChild<QPushButton *>("CopyReport"), Qt::LeftButton);
    QCOMPARE(QGuiApplication::clipboard()->text(), report);

    QTemporaryDir folder;
    const QString saved = folder.filePath("report.txt");
    // The second answer points into a folder that does not exist, so the second save fails and
    // shows one more dialog.
    fixture.dialogs.saveAnswers = {saved, folder.filePath("missing/report.txt")};
    QTest::mouseClick(summary->findChild<QPushButton *>("SaveReport"), Qt::LeftButton);
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(QString::fromUtf8(file.readAll()), report);
    const int before = fixture.dialogs.shown.size();
    QTest::mouseClick(summary->findChild<QPushButton *>("SaveReport"), Qt::LeftButton);
    QCOMPARE(fixture.dialogs.shown.size(), before + 1);
    QVERIFY(fixture.dialogs.shown.last().text.startsWith("The report could not be saved as "));
}

// QTEST_MAIN supplies the application object that the windows, events and clipboard in these tests
// need.
QTEST_MAIN(TestForm1)
#include "tst_form1.moc"
