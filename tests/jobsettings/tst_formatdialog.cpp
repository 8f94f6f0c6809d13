/*
 * Drives a header or footer format dialog through its host and checks what the dialog shows, what
 * it stores and what it reports. It uses in-memory settings, fake message and colour dialogs and a
 * fake word processor. Each test builds a Fixture from one FormatDialogTwin, which names the form,
 * its boxes and its swatch, so the same checks run against both dialogs. The host loads the dialog
 * on demand: calling dialog() or reading a format value loads it hidden, open() shows it and hides
 * the main window, and closing it unloads it and shows the main window again. Settings reach the
 * dialog only through the backend's values map, whose written and read sets record the keys
 * touched.
 */
#include "commondialog.h"
#include "errorreport.h"
#include "fakedialogs.h"
#include "fakewordautomation.h"
#include "formatdialoghost.h"
#include "memorysettingsbackend.h"
#include "settingsstore.h"

#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// A format dialog twin with its main window, store, dialogs and word processor.
struct Fixture
{
    // The twin is held by reference, so the FormatDialogTwin passed in must outlive the fixture.
    explicit Fixture(const FormatDialogTwin &dialogTwin)
        : twin(dialogTwin)
    {
        // The host is made here, once settings, dialogs, word and common, which it is given by
        // reference, all exist; the main window is passed to it so that open() can hide it.
        host = std::make_unique<FormatDialogHost>(
                twin, FormatDialogServices{settings, dialogs, word, common, "/nowhere"},
                &mainWindow);
        // The main window starts visible, so a test can see open() hide it and closing show it
        // again.
        mainWindow.show();
    }

    // Finds a box by object name among the dialog's children and gives null for a name no box has;
    // going through host->dialog() loads the dialog if it is not loaded.
    QComboBox *box(const QString &name) const
    {
        return host->dialog().findChild<QComboBox *>(name);
    }
    // Reads the window-role colour of the frame the twin names as its swatch, which is the colour
    // the user sees, apart from the stored integer.
    QColor swatch() const
    {
        return host->dialog().findChild<QFrame *>(twin.swatch)->palette().color(QPalette::Window);
    }
    QPushButton *button(const QString &name) const
    {
        return host->dialog().findChild<QPushButton *>(name);
    }
    // Gives the raw stored text, or the marker <absent> for a key never set, so an empty value and
    // a missing one stay apart.
    QString stored(const QString &key) const { return backend.values.value(key, "<absent>"); }

    const FormatDialogTwin &twin;
    QWidget mainWindow;
    // Holds the settings as a plain map in values and records the keys touched in written and
    // read.
    MemorySettingsBackend backend;
    SettingsStore settings{backend};
    FakeDialogs dialogs;
    FakeWordAutomation word;
    // Its Flags field is checked in colourDialog to be left as it was found.
    CommonDialog common{dialogs};
    std::unique_ptr<FormatDialogHost> host;
};

// Collects a box's item texts in index order, duplicates included, so whole lists can be compared.
QStringList itemsOf(const QComboBox *box)
{
    QStringList items;
    for (int i = 0; i < box->count(); ++i)
        items.append(box->itemText(i));
    return items;
}

} // namespace

// Each slot with a _data partner runs once per row that the partner adds.
class TestFormatDialog : public QObject
{
    Q_OBJECT

private slots:
    void firstOpeningShowsTheDefaults_data();
    void firstOpeningShowsTheDefaults();
    void storedValuesComeBack();
    void eachChangeIsStoredAtOnce();
    void colourDialog_data();
    void colourDialog();
    void storedValuesTheBoxesCannotTakeAreReported_data();
    void storedValuesTheBoxesCannotTakeAreReported();
    void storedSizeNoWordProcessorTakesFallsBackToTheDefault_data();
    void storedSizeNoWordProcessorTakesFallsBackToTheDefault();
    void sizeBoxTakesOnlySizesAWordProcessorTakes_data();
    void sizeBoxTakesOnlySizesAWordProcessorTakes();
    void enterAndEscapeClose_data();
    void enterAndEscapeClose();
    void tabFollowsTheLayout();
    void withoutAWordProcessorTheFontListStillOpens();
    void footerDialogNeverTouchesHeaderKeys();
    void readingAFormatLoadsTheDialogHiddenOnce();
};

void TestFormatDialog::firstOpeningShowsTheDefaults_data()
{
    QTest::addColumn<bool>("header");
    QTest::newRow("Form2") << true;
    QTest::newRow("Form3") << false;
}

void TestFormatDialog::firstOpeningShowsTheDefaults()
{
    QFETCH(bool, header);
    // Each row is named for the form it expects: the header twin is Form2 and the footer twin
    // Form3, as the objectName check confirms.
    const FormatDialogTwin &twin = header ? FormatDialogTwin::header() : FormatDialogTwin::footer();
    Fixture fixture(twin);

    fixture.host->open();

    FormatDialog &dialog = fixture.host->dialog();
    QCOMPARE(dialog.objectName(), twin.formName);
    QCOMPARE(dialog.windowTitle(),
             header ? QString("Format Header Text") : QString("Format Footer Text"));
    QVERIFY(dialog.isVisible());
    QVERIFY(fixture.mainWindow.isHidden());
    QCOMPARE(dialog.fontName(), QString("Arial"));
    QCOMPARE(dialog.fontSize(), QString("12"));
    // A colour of 0 is shown as a black swatch.
    QCOMPARE(dialog.color(), 0);
    QCOMPARE(fixture.swatch(), QColor(Qt::black));
    QCOMPARE(dialog.style(), QString("Regular"));
    QCOMPARE(dialog.alignment(), QString("Left"));
    // The word processor's fonts in its order, then the two that are always offered.
    QCOMPARE(itemsOf(fixture.box(twin.fontNameBox)),
             (QStringList{"Arial", "DejaVu Sans", "Arial", "Times New Roman"}));
    // The size list is fixed and does not come from the word processor.
    QCOMPARE(itemsOf(fixture.box(twin.fontSizeBox)).join(' '),
             QString("8 9 10 11 12 14 16 18 20 22 24 28 36 48 72"));
    QCOMPARE(itemsOf(fixture.box(twin.styleBox)),
             (QStringList{"Regular", "Bold", "Italic", "Underline"}));
    QCOMPARE(itemsOf(fixture.box(twin.alignmentBox)),
             (QStringList{"Left", "Center", "Right", "Justify"}));
    // A clean first load shows no message and no error report.
    QVERIFY(fixture.dialogs.shown.isEmpty());
    // Opening stores nothing.
    QVERIFY(fixture.backend.written.isEmpty());

    // PushButton1 is Close. The unload may come after the click returns, so QTRY_VERIFY polls the
    // event loop until it has happened.
    QTest::mouseClick(fixture.button("PushButton1"), Qt::LeftButton);
    QVERIFY(fixture.mainWindow.isVisible());
    QTRY_VERIFY(!fixture.host->isLoaded());
}

void TestFormatDialog::storedValuesComeBack()
{
    Fixture fixture(FormatDialogTwin::header());
    // The values are set before the first dialog() call so that the load reads them. Style and
    // alignment are kept under the box names, while font, size and colour use descriptive keys.
    fixture.backend.values = {{"Header Font Style", "Times New Roman"},
                              {"Header Font Size", "15"},
                              {"Combo5", "Italic"},
                              {"Combo6", "Justify"},
                              {"Header Color", "255"}};
    FormatDialog &dialog = fixture.host->dialog();
    QCOMPARE(dialog.fontName(), QString("Times New Roman"));
    QCOMPARE(dialog.fontSize(), QString("15"));
    QCOMPARE(dialog.style(), QString("Italic"));
    QCOMPARE(dialog.alignment(), QString("Justify"));
    QCOMPARE(dialog.color(), 255);
    QCOMPARE(fixture.swatch(), QColor(255, 0, 0));
}

void TestFormatDialog::eachChangeIsStoredAtOnce()
{
    Fixture fixture(FormatDialogTwin::header());
    fixture.host->open();
    // Index 1 of the style list is Bold, and the change is stored at once, with no close needed.
    fixture.box("Combo5")->setCurrentIndex(1);
    QCOMPARE(fixture.stored("Combo5"), QString("Bold"));
    fixture.box("Combo6")->setCurrentText("Center");
    QCOMPARE(fixture.stored("Combo6"), QString("Center"));
    // Typing 0 after the default 12 makes 120, which is stored on that keystroke.
    QTest::keyClicks(fixture.box("Combo2")->lineEdit(), "0");
    QCOMPARE(fixture.stored("Header Font Size"), QString("120"));
    // Index 1 of the font list is the fake word processor's second font, DejaVu Sans.
    fixture.box("Combo1")->setCurrentIndex(1);
    QCOMPARE(fixture.stored("Header Font Style"), QString("DejaVu Sans"));

    // Closing stores nothing more.
    fixture.backend.written.clear();
    fixture.host->dialog().close();
    QVERIFY(fixture.backend.written.isEmpty());
}

void TestFormatDialog::colourDialog_data()
{
    QTest::addColumn<int>("before");
    // An empty answer stands for a cancelled colour dialog.
    QTest::addColumn<std::optional<std::int32_t>>("answer");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QColor>("swatch");

    // The stored integer keeps red in its lowest byte and blue in its third: 255 shows red, and
    // 16711680, which is 0xFF0000, shows blue.
    QTest::newRow("pure red") << 0 << std::optional<std::int32_t>(255) << "255"
                              << QColor(255, 0, 0);
    QTest::newRow("pure blue") << 0 << std::optional<std::int32_t>(16711680) << "16711680"
                               << QColor(0, 0, 255);
    // 65280 is 0x00FF00, green. Cancelling leaves both the stored text and the swatch at that
    // value.
    QTest::newRow("cancelled keeps the colour")
            << 65280 << std::optional<std::int32_t>() << "65280" << QColor(0, 255, 0);
}

void TestFormatDialog::colourDialog()
{
    QFETCH(int, before);
    QFETCH(std::optional<std::int32_t>, answer);
    QFETCH(QString, stored);
    QFETCH(QColor, swatch);

    Fixture fixture(FormatDialogTwin::header());
    fixture.backend.values.insert("Header Color", QString::number(before));
    // Flags is set to a known value before opening so the last check shows that the colour button
    // leaves CommonDialog's Flags as it found them.
    fixture.common.Flags = 0x280201; // left by a file dialog, and left alone
    fixture.host->open();
    // The fake answers the next colour request with this row's answer.
    fixture.dialogs.colorAnswers.append(answer);

    // PushButton4 is the header dialog's colour button.
    QTest::mouseClick(fixture.button("PushButton4"), Qt::LeftButton);

    // The colour dialog is asked once, and it starts from the colour stored before.
    QCOMPARE(fixture.dialogs.colorRequests, QList<std::int32_t>{before});
    QCOMPARE(fixture.stored("Header Color"), stored);
    QCOMPARE(fixture.swatch(), swatch);
    // The host reports the same colour that was stored, read back as an integer.
    QCOMPARE(fixture.host->color(), stored.toInt());
    QCOMPARE(fixture.common.Flags, 0x280201);
}

void TestFormatDialog::storedValuesTheBoxesCannotTakeAreReported_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // line is the position that the error report must name inside the form's load routine for that
    // key.
    QTest::addColumn<int>("line");

    QTest::newRow("colour not a number") << "Header Color"
                                         << "red" << 124;
    // The match is case sensitive, so bold is not the listed Bold.
    QTest::newRow("style not in the list") << "Combo5"
                                           << "bold" << 118;
    QTest::newRow("alignment not in the list") << "Combo6"
                                               << "Middle" << 122;
}

void TestFormatDialog::storedValuesTheBoxesCannotTakeAreReported()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(int, line);

    Fixture fixture(FormatDialogTwin::header());
    // A valid size is stored too, so the size check can show that the load went on past the bad
    // key.
    fixture.backend.values.insert("Header Font Size", "14");
    fixture.backend.values.insert(key, value);
    FormatDialog &dialog = fixture.host->dialog();

    // Each bad key gives exactly one error report, titled as one.
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QCOMPARE(fixture.dialogs.shown.first().title, QString(ErrorReportTitle));
    QVERIFY2(fixture.dialogs.shown.first().text.contains(
                     "in Pennoncel2021/08/31.Form2.Form_Load at line " + QString::number(line)),
             qPrintable(fixture.dialogs.shown.first().text));
    // The load went on: the other boxes hold their values.
    QCOMPARE(dialog.fontSize(), QString("14"));
    // A list box that cannot take the stored text keeps its first item.
    QCOMPARE(dialog.style(), QString("Regular"));
    QCOMPARE(dialog.alignment(), QString("Left"));
}

void TestFormatDialog::storedSizeNoWordProcessorTakesFallsBackToTheDefault_data()
{
    QTest::addColumn<bool>("header");
    QTest::addColumn<QString>("stored");

    // Each row holds a stored size that is not a plain number of whole or half points from 1 to
    // 1638. Surrounding blanks are not trimmed, and the footer row checks the footer key.
    QTest::newRow("letters") << true << "abc";
    QTest::newRow("empty") << true << "";
    QTest::newRow("zero") << true << "0";
    QTest::newRow("half a point") << true << "0.5";
    QTest::newRow("above 1638") << true << "1638.5";
    QTest::newRow("quarter point") << true << "10.25";
    QTest::newRow("negative") << true << "-12";
    QTest::newRow("blanks around") << true << " 12 ";
    QTest::newRow("footer, letters") << false << "big";
}

void TestFormatDialog::storedSizeNoWordProcessorTakesFallsBackToTheDefault()
{
    QFETCH(bool, header);
    QFETCH(QString, stored);

    const FormatDialogTwin &twin = header ? FormatDialogTwin::header() : FormatDialogTwin::footer();
    const QString key = header ? "Header Font Size" : "Footer Font Size";
    Fixture fixture(twin);
    fixture.backend.values.insert(key, stored);
    // A style is stored too, so the style check shows the load went on after the message.
    fixture.backend.values.insert(header ? "Combo5" : "Combo7", "Bold");

    FormatDialog &dialog = fixture.host->dialog();

    // One plain message, not an error report of the program; the rest of the load goes on.
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    const FakeDialogs::Shown &message = fixture.dialogs.shown.first();
    QVERIFY(message.title != QString(ErrorReportTitle));
    // The message quotes the bad text, names the key and says that 12 is used instead.
    QVERIFY2(message.text.contains('"' + stored + '"') && message.text.contains(key)
                     && message.text.contains("12 is used"),
             qPrintable(message.text));
    QCOMPARE(dialog.fontSize(), QString("12"));
    QCOMPARE(fixture.box(twin.fontSizeBox)->currentText(), QString("12"));
    // The fallback is written back, so the next load reads 12 and has nothing to report.
    QCOMPARE(fixture.stored(key), QString("12"));
    QCOMPARE(dialog.style(), QString("Bold"));

    // Loading again finds the repaired value and says nothing.
    dialog.close();
    QTRY_VERIFY(!fixture.host->isLoaded());
    // This dialog() call loads the dialog again; the count staying at one shows that no new
    // message came.
    fixture.host->dialog();
    QCOMPARE(fixture.dialogs.shown.size(), 1);
}

void TestFormatDialog::sizeBoxTakesOnlySizesAWordProcessorTakes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown"); // what the box shows after the keys
    QTest::addColumn<QString>("size");  // what the format reads and the store holds

    QTest::newRow("whole points") << "16"
                                  << "16"
                                  << "16";
    QTest::newRow("half point") << "10.5"
                                << "10.5"
                                << "10.5";
    QTest::newRow("half point, decimal comma") << "10,5"
                                               << "10,5"
                                               << "10,5";
    QTest::newRow("largest") << "1638"
                             << "1638"
                             << "1638";
    QTest::newRow("smallest") << "1"
                              << "1"
                              << "1";
    QTest::newRow("letters are refused") << "abc"
                                         << ""
                                         << "12";
    // Each keystroke is judged alone: x is refused while 1 and 4 stay.
    QTest::newRow("digits among letters") << "1x4"
                                          << "14"
                                          << "14";
    // 163 is accepted, but adding 9 would pass 1638, so that key is dropped.
    QTest::newRow("above 1638 the last digit is refused") << "1639"
                                                          << "163"
                                                          << "163";
    // The point is allowed as an unfinished half, 3 is not a half, and the size read stops at 10.
    QTest::newRow("only halves after the point") << "10.3"
                                                 << "10."
                                                 << "10";
    // 0 stays in the box as an unfinished entry, but the size used is the default 12 and nothing
    // is stored.
    QTest::newRow("zero is unfinished") << "0"
                                        << "0"
                                        << "12";
    QTest::newRow("no sign") << "-9"
                             << "9"
                             << "9";
}

void TestFormatDialog::sizeBoxTakesOnlySizesAWordProcessorTakes()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, size);

    Fixture fixture(FormatDialogTwin::header());
    fixture.host->open();
    QLineEdit *edit = fixture.box("Combo2")->lineEdit();
    edit->setFocus();
    // Select all and Backspace empty the box, so the typed keys stand alone.
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, typed);

    QCOMPARE(edit->text(), shown);
    QCOMPARE(fixture.host->fontSize(), size);
    // When the size used is the default 12, nothing is stored, as in the rows where no acceptable
    // size was typed.
    QCOMPARE(fixture.stored("Header Font Size"), size == "12" ? QString("<absent>") : size);

    // Enter leaves the box with the size that is used, and closes the dialog.
    QTest::keyClick(edit, Qt::Key_Return);
    // Return replaces the box text with the size used, so 10. becomes 10 and 0 becomes 12.
    QCOMPARE(edit->text(), size);
    QTRY_VERIFY(!fixture.host->isLoaded());
    QCOMPARE(fixture.host->fontSize(), size);
    QVERIFY(fixture.dialogs.shown.isEmpty());
}

void TestFormatDialog::enterAndEscapeClose_data()
{
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("closes");

    QTest::newRow("Escape in the font box") << "Combo1" << int(Qt::Key_Escape) << true;
    QTest::newRow("Return in the font box") << "Combo1" << int(Qt::Key_Return) << true;
    QTest::newRow("Return in the size box") << "Combo2" << int(Qt::Key_Return) << true;
    QTest::newRow("Enter in the style list") << "Combo5" << int(Qt::Key_Enter) << true;
    QTest::newRow("Escape in the alignment list") << "Combo6" << int(Qt::Key_Escape) << true;
    QTest::newRow("Return on Close") << "PushButton1" << int(Qt::Key_Return) << true;
    QTest::newRow("Return on the colour button opens the colours")
            << "PushButton4" << int(Qt::Key_Return) << false;
}

void TestFormatDialog::enterAndEscapeClose()
{
    QFETCH(QString, focused);
    QFETCH(int, key);
    QFETCH(bool, closes);

    Fixture fixture(FormatDialogTwin::header());
    fixture.host->open();
    QWidget *widget = fixture.host->dialog().findChild<QWidget *>(focused);
    widget->setFocus();
    // focusWidget is the widget that really holds focus, which for an editable box is its line
    // edit, so the key lands where a user's key would.
    QWidget *receiver = fixture.host->dialog().focusWidget();
    QVERIFY(receiver);
    QTest::keyClick(receiver, Qt::Key(key));

    if (closes) {
        QTRY_VERIFY(!fixture.host->isLoaded());
        QVERIFY(fixture.mainWindow.isVisible());
        QVERIFY(fixture.dialogs.colorRequests.isEmpty());
    } else {
        // Return on the colour button asks for a colour once and leaves the dialog open.
        QCOMPARE(fixture.dialogs.colorRequests.size(), 1);
        QVERIFY(fixture.host->dialog().isVisible());
    }
}

void TestFormatDialog::tabFollowsTheLayout()
{
    Fixture fixture(FormatDialogTwin::footer());
    fixture.host->open();
    FormatDialog &dialog = fixture.host->dialog();
    fixture.box("Combo3")->setFocus();

    // In the footer dialog, Tab goes font, size, colour button, style, alignment, then Close, and
    // wraps back to the first box.
    const QStringList expected{"Combo3", "Combo4",      "PushButton5", "Combo7",
                               "Combo8", "PushButton1", "Combo3"};
    QStringList visited;
    for (int i = 0; i < expected.size(); ++i) {
        QWidget *focused = dialog.focusWidget();
        // An editable box hands its focus to its line edit.
        while (focused && focused->objectName().isEmpty())
            focused = focused->parentWidget();
        visited.append(focused ? focused->objectName() : "<none>");
        // Tab is sent to the widget that holds focus, not to its box, so the editable boxes' line
        // edits handle it.
        QTest::keyClick(dialog.focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, expected);

    // Each label's underlined letter reaches its box.
    QTest::keyClick(&dialog, Qt::Key_Z, Qt::AltModifier);
    QCOMPARE(dialog.focusWidget(), fixture.box("Combo4"));
}

void TestFormatDialog::withoutAWordProcessorTheFontListStillOpens()
{
    Fixture fixture(FormatDialogTwin::footer());
    // The word processor cannot be created, so the list holds only the two fonts that are always
    // offered. Each failure is reported from the font-listing routine, and the dialog still opens.
    fixture.word.script.creationFails = true;
    fixture.host->open();
    QCOMPARE(itemsOf(fixture.box("Combo3")), (QStringList{"Arial", "Times New Roman"}));
    QVERIFY(fixture.dialogs.shown.size() >= 2);
    for (const FakeDialogs::Shown &report : fixture.dialogs.shown)
        QVERIFY(report.text.contains("in Pennoncel2021/08/31.Word1.GetFonts at line "));
    QVERIFY(fixture.host->dialog().isVisible());
}

void TestFormatDialog::footerDialogNeverTouchesHeaderKeys()
{
    Fixture fixture(FormatDialogTwin::footer());
    fixture.host->open();
    // Index 3 of the font list is Times New Roman; indexes 2 of the style and alignment lists are
    // Italic and Right.
    fixture.box("Combo3")->setCurrentIndex(3);
    fixture.box("Combo4")->setCurrentIndex(0);
    fixture.box("Combo7")->setCurrentIndex(2);
    fixture.box("Combo8")->setCurrentIndex(2);
    fixture.dialogs.colorAnswers.append(128);
    // The click handler is called directly, with no mouse event, and the fake answers 128.
    fixture.host->dialog().colorButton_Click();
    fixture.host->dialog().close();

    const QSet<QString> footerKeys{"Footer Font Style", "Footer Font Size", "Combo7", "Combo8",
                                   "Footer Color"};
    // Written and read both equal exactly the five footer keys, so no header key was touched, not
    // even while loading.
    QCOMPARE(fixture.backend.written, footerKeys);
    QCOMPARE(fixture.backend.read, footerKeys);
    QCOMPARE(fixture.stored("Combo7"), QString("Italic"));
    QCOMPARE(fixture.stored("Combo8"), QString("Right"));
    QCOMPARE(fixture.stored("Footer Color"), QString("128"));
}

void TestFormatDialog::readingAFormatLoadsTheDialogHiddenOnce()
{
    Fixture fixture(FormatDialogTwin::header());
    fixture.backend.values.insert("Combo5", "Underline");
    // Reading values through the TextFormatSource interface loads the dialog hidden and leaves the
    // main window visible.
    TextFormatSource &format = *fixture.host;
    QCOMPARE(format.style(), QString("Underline"));
    QCOMPARE(format.fontName(), QString("Arial"));
    QVERIFY(fixture.host->isLoaded());
    QVERIFY(!fixture.host->dialog().isVisible());
    QVERIFY(fixture.mainWindow.isVisible());
    // Counts the font-list calls in the fake's call log, one for each load.
    const auto instances = [&] {
        return std::count(fixture.word.log.begin(), fixture.word.log.end(),
                          std::string("Application.FontNames"));
    };
    QCOMPARE(instances(), 1);

    // Opening it later shows the same boxes without a second load.
    fixture.box("Combo6")->setCurrentText("Right");
    fixture.host->open();
    QCOMPARE(instances(), 1);
    QCOMPARE(fixture.host->dialog().alignment(), QString("Right"));
    QVERIFY(fixture.host->dialog().isVisible());
}

QTEST_MAIN(TestFormatDialog)
#include "tst_formatdialog.moc"
