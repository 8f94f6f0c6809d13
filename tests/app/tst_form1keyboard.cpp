/*
 * Drives the main form from the keyboard alone and checks how its list column behaves as the
 * window is resized. Each test builds its own Form1Fixture: tests that need real focus, shortcuts
 * or layout call show(), and the caption test only calls make(). Focus is read back by object name
 * through focusName. Each key press goes to the widget that has focus at that moment, so a test
 * follows focus as it moves. Dialogs the form opens are collected in fixture.dialogs, which lets
 * the Enter test count them.
 */
#include "documentlistview.h"
#include "form1fixture.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeySequence>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace {

// The underlined letter of a caption, upper case; empty without one.
QString mnemonicOf(const QString &caption)
{
    return QKeySequence::mnemonic(caption).toString().remove(QStringLiteral("Alt+"));
}

QString focusName(const QWidget &window)
{
    const QWidget *focused = window.focusWidget();
    return focused ? focused->objectName() : QStringLiteral("<none>");
}

} // namespace

// The main window used from the keyboard, and its list as the window grows.
class TestForm1Keyboard : public QObject
{
    Q_OBJECT

private slots:
    void tabFollowsTheReadingOrder_data();
    void tabFollowsTheReadingOrder();
    void captionsKeepTheirTextAndGainOneUnderlinedLetter_data();
    void captionsKeepTheirTextAndGainOneUnderlinedLetter();
    void underlinedLettersAreUniqueAndReachTheirControl();
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void listColumnGrowsWithTheWindow();
};

void TestForm1Keyboard::tabFollowsTheReadingOrder_data()
{
    QTest::addColumn<bool>("saveToFolder");
    QTest::addColumn<QStringList>("expected");

    // Of a group of options only the selected one takes Tab; the arrow keys move within
    // the group. A disabled control is skipped.
    const QStringList list{"ListView1", "PushButton3", "PushButton6", "PushButton7", "PushButton8"};
    const QStringList header{"Option1", "Text1",  "Text3",      "PushButton1",
                             "Check1",  "Check3", "PushButton4"};
    const QStringList footer{"Option4", "Text2",  "Text4",      "PushButton2",
                             "Check2",  "Check4", "PushButton5"};
    // Of the two scope options, the selected one (the first page's by default).
    const QStringList scope{"Option7"};
    const QStringList toFolder{"Option2", "Text5", "PushButton10"};
    const QStringList start{"PushButton9", "PushButton11", "ListView1"};
    // The two rows differ only in the save destination. With the folder option selected, its text
    // box and button follow it in the chain. With overwrite selected, only Option3 stands there,
    // and Text5 and PushButton10 are absent. Both lists end on ListView1 again, which checks that
    // Tab wraps around to the first control.
    QTest::newRow("save to a folder") << true << list + header + footer + scope + toFolder + start;
    QTest::newRow("overwrite") << false
                               << list + header + footer + scope + QStringList{"Option3"} + start;
}

void TestForm1Keyboard::tabFollowsTheReadingOrder()
{
    QFETCH(bool, saveToFolder);
    QFETCH(QStringList, expected);

    Form1Fixture fixture;
    // The two destination options are stored as opposite "True"/"False" strings before show(), so
    // each row starts with just one of them selected.
    fixture.backend.values.insert("Option2", saveToFolder ? "True" : "False");
    fixture.backend.values.insert("Option3", saveToFolder ? "False" : "True");
    Form1 &form = fixture.show();

    // The first entry is the focus the form takes on its own, so expected must begin with that
    // control. The loop then presses Tab one time fewer than there are entries: 25 times for the
    // 26-entry folder row.
    QStringList visited{focusName(form)};
    for (int i = 1; i < expected.size(); ++i) {
        // Sent to the current focus widget rather than to the form, because Tab is handled by
        // whichever widget holds focus.
        QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
        visited.append(focusName(form));
    }
    QCOMPARE(visited, expected);

    // Shift+Tab walks the same way back.
    QTest::keyClick(form.focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // After the loop, focus is back on ListView1, the last entry, so one Shift+Tab must land on
    // the entry before it, PushButton11.
    QCOMPARE(focusName(form), expected.at(expected.size() - 2));
}

void TestForm1Keyboard::captionsKeepTheirTextAndGainOneUnderlinedLetter_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("caption");

    const char *captions[][2] = {
            {"PushButton3", "Add Word File(s)"},
            {"PushButton6", "Add All Word File(s) In Folder"},
            {"PushButton7", "Clear List"},
            {"PushButton8", "Load Sample/Example Files"},
            {"PushButton9", "Start Adding / Changing"},
            {"PushButton11", "Help"},
            {"PushButton4", "Format Font.."},
            {"PushButton5", "Format Font.."},
            {"Option1", "Put this text in the header:"},
            {"Option5", "Use header found in this file:"},
            {"Check1", "Clear existing header first"},
            {"Option4", "Put this text in the footer:"},
            {"Option6", "Use footer found in this file:"},
            {"Check2", "Clear existing footer first"},
            {"Option3", "Save results in folder of original file (overwrite)"},
            {"Option2", "Save results to this folder:"},
            {"Option7", "First page of the document"},
            {"Option8", "Every page"},
    };
    // Each row is tagged with its control's object name, so a failing row names the control.
    for (const auto &[control, caption] : captions)
        QTest::newRow(control) << control << caption;
}

void TestForm1Keyboard::captionsKeepTheirTextAndGainOneUnderlinedLetter()
{
    QFETCH(QString, control);
    QFETCH(QString, caption);

    Form1Fixture fixture;
    // Only make() is needed here, because the captions are read without showing or focusing the
    // window.
    fixture.make();
    const QString text = fixture.child<QAbstractButton>(qPrintable(control))->text();
    // Removing every '&' must give back the plain caption, and there must be exactly one '&'. The
    // marker therefore neither changes the words nor appears doubled, and the last check shows
    // that it really yields a letter.
    QCOMPARE(QString(text).remove(QLatin1Char('&')), caption);
    QCOMPARE(text.count(QLatin1Char('&')), 1);
    QVERIFY2(!mnemonicOf(text).isEmpty(), qPrintable(text));
}

void TestForm1Keyboard::underlinedLettersAreUniqueAndReachTheirControl()
{
    Form1Fixture fixture;
    Form1 &form = fixture.show();
    // Alt shortcuts reach the form only while its window is active, so the test waits for
    // activation before pressing any.
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));

    // Maps each underlined letter to the first button that used it, so a second claim on the same
    // letter fails with both object names in the message.
    QMap<QString, QString> owners;
    for (QAbstractButton *button : form.findChildren<QAbstractButton *>()) {
        // Buttons captioned "..." are left out and need no letter.
        if (button->text() == QLatin1String("..."))
            continue;
        const QString letter = mnemonicOf(button->text());
        QVERIFY2(!letter.isEmpty(), qPrintable(button->objectName()));
        QVERIFY2(!owners.contains(letter),
                 qPrintable(letter + " on " + owners.value(letter) + " and "
                            + button->objectName()));
        owners.insert(letter, button->objectName());
    }

    // Alt and the letter work the control: a button is pressed, an option is selected.
    // A button pressed by its letter shows the press briefly before it acts.
    form.documentList().append("/d/a.docx");
    QTest::keyClick(&form, Qt::Key_C, Qt::AltModifier);
    QTRY_COMPARE(form.documentList().count(), 0);
    // Alt+F must both check Option5 and give it focus; the option is selected, not merely focused.
    QTest::keyClick(&form, Qt::Key_F, Qt::AltModifier);
    QTRY_VERIFY(fixture.child<QAbstractButton>("Option5")->isChecked());
    QCOMPARE(focusName(form), QString("Option5"));
}

void TestForm1Keyboard::enterPressesTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    // Keys are carried as int because the data column holds a plain int; the test casts them back
    // to Qt::Key.
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter);
}

void TestForm1Keyboard::enterPressesTheFocusedButton()
{
    QFETCH(int, key);

    Form1Fixture fixture;
    fixture.show();
    auto *help = fixture.child<QPushButton>("PushButton11");
    // Focus is given with TabFocusReason, as if reached by Tab, and the key goes straight to the
    // button. Either key must lead to exactly one recorded dialog, whose text begins with
    // "Questions?".
    help->setFocus(Qt::TabFocusReason);
    QTest::keyClick(help, Qt::Key(key));
    QCOMPARE(fixture.dialogs.shown.size(), 1);
    QVERIFY(fixture.dialogs.shown.first().text.startsWith("Questions?"));
}

void TestForm1Keyboard::listColumnGrowsWithTheWindow()
{
    Form1Fixture fixture;
    Form1 &form = fixture.show();
    DocumentListView &list = form.documentList();
    const QString longPath = "/home/user/Documents/Contracts/2026/Suppliers/Northern region/"
                             "Framework agreement for office furniture, signed copy.docx";
    list.append(longPath);
    QApplication::processEvents();
    // The column width right after the append is the designed width, taken before any resize. The
    // long path must need more than that, or the growth checks below would prove nothing.
    const int designed = list.columnWidth(0);
    // The width the path needs, through the view's public face.
    const int needed = static_cast<const QAbstractItemView &>(list).sizeHintForColumn(0);
    QVERIFY(needed > designed);

    // Widened to 1900 pixels, the column must match the viewport exactly and be at least as wide
    // as the path needs.
    form.resize(1900, form.height());
    QApplication::processEvents();
    QCOMPARE(list.columnWidth(0), list.viewport()->width());
    QVERIFY2(list.columnWidth(0) >= needed,
             qPrintable(QString("%1 < %2").arg(list.columnWidth(0)).arg(needed)));

    // Back at its designed size the window shows the designed column again.
    form.resize(1040, form.height());
    QApplication::processEvents();
    // At 1040 pixels the column returns to whichever is wider, the designed width or the viewport,
    // so it is not narrower than the designed width.
    QCOMPARE(list.columnWidth(0), std::max(designed, list.viewport()->width()));

    // The divider still goes beyond the window's edge, with a scroll bar to reach the end.
    list.header()->resizeSection(0, 3000);
    QApplication::processEvents();
    QCOMPARE(list.columnWidth(0), 3000);
    QVERIFY(list.horizontalScrollBar()->maximum() > 0);
}

// QTEST_MAIN starts a full QApplication, which the widgets need.
QTEST_MAIN(TestForm1Keyboard)
#include "tst_form1keyboard.moc"
