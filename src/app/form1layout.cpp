// The main window's controls and their arrangement: the list on the left with the intake
// buttons, which headers change and the save options below it, the header and footer frames on the
// right with the progress bar and Start below them. The underlined letters of the captions are
// unique across the window; Tab goes list, its buttons, header, footer, save option, Start.
#include "captionedprogressbar.h"
#include "documentlistview.h"
#include "form1.h"
#include "placeholders.h"
#include "windowpointer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Sets the object name and returns the same pointer with its own type, so a control can be
// created, named and stored in one expression; the names follow the numbering of the fields and
// handlers, e.g. "Text1" for m_text1.
template<typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// Tab must move to the next control rather than type a tab character, because the window's tab
// order runs through this box. The minimum height is four lines plus 12 pixels: with a line
// spacing of 16 pixels that is 16 * 4 + 12 = 76 pixels.
QPlainTextEdit *storyTextBox(const char *name, QWidget *parent)
{
    auto *box = named(new QPlainTextEdit(parent), name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    const int lineHeight = box->fontMetrics().lineSpacing();
    box->setMinimumHeight(lineHeight * 4 + 12);
    return box;
}

// Tab moves through widgets in the given order; the first one follows the last.
void chainTabOrder(const QList<QWidget *> &widgets)
{
    // Links each neighbouring pair, so n widgets make n - 1 calls; a list of one widget or none
    // makes no call.
    QWidget *previous = nullptr;
    for (QWidget *widget : widgets) {
        if (previous)
            QWidget::setTabOrder(previous, widget);
        previous = widget;
    }
}

// Tab enters a group of options at the selected one (the arrow keys move within it). Qt
// only narrows Tab to one option once the group has had the focus, and to the one focused.
void tabToSelectedOption(const QList<QRadioButton *> &group)
{
    // For every option in the group, the checked one gains Tab focus and the others lose it; other
    // focus-policy bits such as click focus are kept. The lambda holds its own copy of the list,
    // so it stays valid after this function returns.
    const auto follow = [group] {
        for (QRadioButton *option : group) {
            const Qt::FocusPolicy policy = option->focusPolicy();
            option->setFocusPolicy(option->isChecked() ? Qt::FocusPolicy(policy | Qt::TabFocus)
                                                       : Qt::FocusPolicy(policy & ~Qt::TabFocus));
        }
    };
    // A toggle fires for both the option being unchecked and the one being checked, so follow runs
    // twice per change; it sets the same result each time. Each connection has its option as
    // context and ends with it.
    for (QRadioButton *option : group)
        QObject::connect(option, &QRadioButton::toggled, option, follow);
    // Needed once now: the default choices were set while the frames were built, before these
    // connections existed, so no toggle will come to set the first state.
    follow();
}

} // namespace

// The buttons must exist before the frame builders run, because those builders take buttons out of
// m_pushButtons, set their parent and lay them out. Slot 0 stays empty so that button N sits at
// index N, from 1 to 11.
void Form1::buildControls()
{
    setObjectName(QStringLiteral("Form1"));
    const char *buttonNames[] = {nullptr,       "PushButton1", "PushButton2",  "PushButton3",
                                 "PushButton4", "PushButton5", "PushButton6",  "PushButton7",
                                 "PushButton8", "PushButton9", "PushButton10", "PushButton11"};
    const char *captions[] = {nullptr,
                              "...",
                              "...",
                              "&Add Word File(s)",
                              "For&mat Font..",
                              "Format F&ont..",
                              "Add All Word File(s) &In Folder",
                              "&Clear List",
                              "&Load Sample/Example Files",
                              "&Start Adding / Changing",
                              "...",
                              "&Help"};
    for (int i = 1; i <= 11; ++i) {
        m_pushButtons[i]
                = named(new QPushButton(QString::fromLatin1(captions[i]), this), buttonNames[i]);
        // Outside a dialog a button takes Enter only when it is an auto-default one.
        m_pushButtons[i]->setAutoDefault(true);
    }

    // Only the list column gets a stretch factor, so extra height goes to the list while the scope
    // and save frames keep their size.
    auto *left = new QVBoxLayout;
    left->addWidget(buildListColumn(), 1);
    left->addWidget(buildScopeFrame());
    left->addWidget(buildSaveFrame());

    auto *right = new QVBoxLayout;
    // buildStoryFrame stores the frame's inner controls itself; only the frame pointer is kept
    // here.
    m_frame1 = buildStoryFrame(Story::Header);
    m_frame2 = buildStoryFrame(Story::Footer);
    right->addWidget(m_frame1);
    right->addWidget(m_frame2);
    // %1 becomes the placeholder names joined by single spaces: two names A and B give "Fields in
    // typed text: A B ({{ and }} for braces)".
    auto *fieldHint = named(new QLabel(QStringLiteral("Fields in typed text: %1 ({{ and }} for "
                                                      "braces)")
                                               .arg(placeholderNames().join(u' ')),
                                       this),
                            "LabelFields");
    fieldHint->setWordWrap(true);
    // Draws the hint in the palette's placeholder colour, set apart from the boxes the user types
    // in.
    fieldHint->setForegroundRole(QPalette::PlaceholderText);
    right->addWidget(fieldHint);
    // The stretch takes the spare height, pushing the progress bar and the Start row to the bottom
    // of the right column.
    right->addStretch(1);
    right->addWidget(buildStartRow());

    auto *columns = new QHBoxLayout(this);
    // Spare width is shared between the two columns in the ratio 11 to 9, as far as their size
    // hints allow.
    columns->addLayout(left, 11);
    columns->addLayout(right, 9);
    resize(1040, 640);

    QPushButton *const *buttons = m_pushButtons;
    // The order follows the screen: the list and its four buttons, then the header frame, the
    // footer frame, the scope options, the save options and the bottom row. Both options of each
    // pair are listed; tabToSelectedOption later takes Tab focus from the unchecked one, so Tab
    // stops once per pair.
    QList<QWidget *> tabOrder{m_list, buttons[3], buttons[6], buttons[7], buttons[8]};
    // Within the header frame: the typed-text option and its box, the file option, its path and
    // browse button, the two check boxes, then the format button; the footer line repeats this for
    // its own controls.
    tabOrder << m_option1 << m_text1 << m_option5 << m_text3 << buttons[1] << m_check1 << m_check3
             << buttons[4];
    tabOrder << m_option4 << m_text2 << m_option6 << m_text4 << buttons[2] << m_check2 << m_check4
             << buttons[5];
    tabOrder << m_option7 << m_option8;
    // Option3 comes before Option2 because buildSaveFrame places it above.
    tabOrder << m_option3 << m_option2 << m_text5 << buttons[10];
    tabOrder << buttons[9] << m_stop << buttons[11];
    chainTabOrder(tabOrder);
    // Each pair shares a parent widget (Frame1, Frame2, Frame6, Frame5), and Qt makes options with
    // the same parent exclusive, so each pair is one group.
    tabToSelectedOption({m_option1, m_option5});
    tabToSelectedOption({m_option4, m_option6});
    tabToSelectedOption({m_option7, m_option8});
    tabToSelectedOption({m_option3, m_option2});
    // The keyboard starts where reading starts.
    m_list->setFocus();
}

// Sets m_list, which buildControls later needs for the tab order and the starting focus. Zero
// margins keep the column flush with the frames under it. Buttons 3 and 6 form the top row of the
// 2 by 2 grid, 7 and 8 the bottom row.
QWidget *Form1::buildListColumn()
{
    auto *column = new QWidget(this);
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new DocumentListView(column);
    layout->addWidget(m_list, 1);
    m_listCount = named(new QLabel(column), "ListCount");
    layout->addWidget(m_listCount);

    auto *buttons = new QGridLayout;
    buttons->addWidget(m_pushButtons[3], 0, 0);
    buttons->addWidget(m_pushButtons[6], 0, 1);
    buttons->addWidget(m_pushButtons[7], 1, 0);
    buttons->addWidget(m_pushButtons[8], 1, 1);
    for (int i : {3, 6, 7, 8})
        m_pushButtons[i]->setMinimumHeight(30);
    layout->addLayout(buttons);
    return column;
}

QGroupBox *Form1::buildStoryFrame(Story story)
{
    // One builder serves both stories: the header gets Option1, Option5, Text1, Text3, Check1,
    // Check3 and buttons 1 and 4; the footer gets Option4, Option6, Text2, Text4, Check2, Check4
    // and buttons 2 and 5.
    const bool isHeader = story == Story::Header;
    auto *frame = named(
            new QGroupBox(isHeader ? QStringLiteral("Header") : QStringLiteral("Footer"), this),
            isHeader ? "Frame1" : "Frame2");
    auto *typed = named(new QRadioButton(isHeader ? QStringLiteral("Put this text in the h&eader:")
                                                  : QStringLiteral("Put this text in the foo&ter:"),
                                         frame),
                        isHeader ? "Option1" : "Option4");
    auto *fromFile
            = named(new QRadioButton(isHeader ? QStringLiteral("Use header found in this &file:")
                                              : QStringLiteral("&Use footer found in this file:"),
                                     frame),
                    isHeader ? "Option5" : "Option6");
    auto *text = storyTextBox(isHeader ? "Text1" : "Text2", frame);
    auto *path = named(new QLineEdit(frame), isHeader ? "Text3" : "Text4");
    auto *clear = named(new QCheckBox(isHeader ? QStringLiteral("Clear e&xisting header first")
                                               : QStringLiteral("Clear existin&g footer first"),
                                      frame),
                        isHeader ? "Check1" : "Check2");
    auto *newLine = named(new QCheckBox(isHeader ? QStringLiteral("Start on a &new line")
                                                 : QStringLiteral("Start on a ne&w line"),
                                        frame),
                          isHeader ? "Check3" : "Check4");
    newLine->setToolTip(isHeader ? QStringLiteral("Put the typed text in a paragraph of its own "
                                                  "under the existing header")
                                 : QStringLiteral("Put the typed text in a paragraph of its own "
                                                  "under the existing footer"));
    // These buttons were created in buildControls with the window as parent; here they move into
    // the frame they sit in.
    QPushButton *browse = m_pushButtons[isHeader ? 1 : 2];
    QPushButton *format = m_pushButtons[isHeader ? 4 : 5];
    browse->setParent(frame);
    format->setParent(frame);
    browse->setFixedWidth(36);
    // The typed-text option starts checked; both options share the frame as parent, so the file
    // option stays unchecked.
    typed->setChecked(true);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(path, 1);
    pathRow->addWidget(browse);
    auto *bottomRow = new QHBoxLayout;
    bottomRow->addWidget(clear);
    bottomRow->addWidget(newLine);
    bottomRow->addStretch(1);
    bottomRow->addWidget(format);

    auto *layout = new QVBoxLayout(frame);
    layout->addWidget(typed);
    layout->addWidget(text);
    layout->addWidget(fromFile);
    layout->addLayout(pathRow);
    layout->addLayout(bottomRow);

    (isHeader ? m_option1 : m_option4) = typed;
    (isHeader ? m_option5 : m_option6) = fromFile;
    (isHeader ? m_text1 : m_text2) = text;
    (isHeader ? m_text3 : m_text4) = path;
    (isHeader ? m_check1 : m_check2) = clear;
    (isHeader ? m_check3 : m_check4) = newLine;
    return frame;
}

QGroupBox *Form1::buildSaveFrame()
{
    m_frame5 = named(new QGroupBox(QStringLiteral("Save Option"), this), "Frame5");
    m_option3 = named(
            new QRadioButton(QStringLiteral("Save results in folder of original file (o&verwrite)"),
                             m_frame5),
            "Option3");
    m_option2 = named(new QRadioButton(QStringLiteral("Save results to this fol&der:"), m_frame5),
                      "Option2");
    // Frame3 holds the folder box and its browse button, indented 20 pixels on the left so they
    // sit under the caption of Option2.
    m_frame3 = named(new QWidget(m_frame5), "Frame3");
    m_text5 = named(new QLineEdit(m_frame3), "Text5");
    QPushButton *browse = m_pushButtons[10];
    browse->setParent(m_frame3);
    browse->setFixedWidth(36);

    auto *folderRow = new QHBoxLayout(m_frame3);
    folderRow->setContentsMargins(20, 0, 0, 0);
    folderRow->addWidget(m_text5, 1);
    folderRow->addWidget(browse);

    auto *layout = new QVBoxLayout(m_frame5);
    layout->addWidget(m_option3);
    layout->addWidget(m_option2);
    layout->addWidget(m_frame3);
    return m_frame5;
}

QGroupBox *Form1::buildScopeFrame()
{
    // Option7 starts checked; both options have m_frame6 as parent, so they exclude each other.
    m_frame6 = named(new QGroupBox(QStringLiteral("Which headers change"), this), "Frame6");
    m_option7 = named(new QRadioButton(QStringLiteral("Fi&rst page of the document"), m_frame6),
                      "Option7");
    m_option7->setToolTip(QStringLiteral("The header and footer of the first page, and of later "
                                         "sections that share them"));
    m_option8 = named(new QRadioButton(QStringLiteral("Ever&y page"), m_frame6), "Option8");
    m_option8->setToolTip(QStringLiteral("Every header and footer a page shows: of each "
                                         "section, its first page and its even pages"));
    m_option7->setChecked(true);
    auto *layout = new QHBoxLayout(m_frame6);
    layout->addWidget(m_option7);
    layout->addWidget(m_option8);
    layout->addStretch(1);
    return m_frame6;
}

QWidget *Form1::buildStartRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The range 0 to 100 matches the percent values that setProgressValue receives.
    m_progressBar1 = named(new CaptionedProgressBar(row), "ProgressBar1");
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);
    m_progressBar1->setTextVisible(true);
    m_progressBar1->setAlignment(Qt::AlignCenter);
    m_progressBar1->setCaption(QStringLiteral("Progress Bar"));
    m_progressBar1->setMinimumHeight(26);
    QPushButton *start = m_pushButtons[9];
    QPushButton *help = m_pushButtons[11];
    m_stop = named(new QPushButton(QStringLiteral("Sto&p"), row), "StopButton");
    m_stop->setAutoDefault(true);
    m_stop->setToolTip(QStringLiteral("End the run after the document being processed"));
    // Stop starts disabled, since no run is going on when the window is built.
    m_stop->setEnabled(false);
    m_stop->setMinimumHeight(40);
    start->setParent(row);
    help->setParent(row);
    start->setMinimumHeight(40);
    help->setMinimumHeight(40);
    // font() gives a copy, so the bold copy must be set back on the button.
    QFont startFont = start->font();
    startFont.setBold(true);
    start->setFont(startFont);
    // The progress bar spans all three columns of the first row; Start, Stop and Help share the
    // second row with stretch 4, 1 and 1, so Start gets most of the width.
    layout->addWidget(m_progressBar1, 0, 0, 1, 3);
    layout->addWidget(start, 1, 0);
    layout->addWidget(m_stop, 1, 1);
    layout->addWidget(help, 1, 2);
    layout->setColumnStretch(0, 4);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);
    return row;
}
