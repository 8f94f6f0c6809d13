// The main window's controls and their arrangement: the list on the left with the intake
// buttons and the save options below it, the header and footer frames on the right with the
// progress bar and Start below them.
#include "captionedprogressbar.h"
#include "documentlistview.h"
#include "form1.h"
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

template<typename Widget>
Widget *named(Widget *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPlainTextEdit *storyTextBox(const char *name, QWidget *parent)
{
    auto *box = named(new QPlainTextEdit(parent), name);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setTabChangesFocus(true);
    const int lineHeight = box->fontMetrics().lineSpacing();
    box->setMinimumHeight(lineHeight * 4 + 12);
    return box;
}

} // namespace

void Form1::buildControls()
{
    setObjectName(QStringLiteral("Form1"));
    const char *buttonNames[] = {nullptr,       "PushButton1", "PushButton2",  "PushButton3",
                                 "PushButton4", "PushButton5", "PushButton6",  "PushButton7",
                                 "PushButton8", "PushButton9", "PushButton10", "PushButton11"};
    const char *captions[] = {nullptr,
                              "...",
                              "...",
                              "Add Word File(s)",
                              "Format Font..",
                              "Format Font..",
                              "Add All Word File(s) In Folder",
                              "Clear List",
                              "Load Sample/Example Files",
                              "Start Adding / Changing",
                              "...",
                              "Help"};
    for (int i = 1; i <= 11; ++i)
        m_pushButtons[i]
                = named(new QPushButton(QString::fromLatin1(captions[i]), this), buttonNames[i]);

    auto *left = new QVBoxLayout;
    left->addWidget(buildListColumn(), 1);
    left->addWidget(buildSaveFrame());

    auto *right = new QVBoxLayout;
    m_frame1 = buildStoryFrame(Story::Header);
    m_frame2 = buildStoryFrame(Story::Footer);
    right->addWidget(m_frame1);
    right->addWidget(m_frame2);
    right->addStretch(1);
    right->addWidget(buildStartRow());

    auto *columns = new QHBoxLayout(this);
    columns->addLayout(left, 11);
    columns->addLayout(right, 9);
    resize(1040, 640);
}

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
    const bool isHeader = story == Story::Header;
    auto *frame = named(
            new QGroupBox(isHeader ? QStringLiteral("Header") : QStringLiteral("Footer"), this),
            isHeader ? "Frame1" : "Frame2");
    auto *typed = named(new QRadioButton(isHeader ? QStringLiteral("Put this text in the header:")
                                                  : QStringLiteral("Put this text in the footer:"),
                                         frame),
                        isHeader ? "Option1" : "Option4");
    auto *fromFile
            = named(new QRadioButton(isHeader ? QStringLiteral("Use header found in this file:")
                                              : QStringLiteral("Use footer found in this file:"),
                                     frame),
                    isHeader ? "Option5" : "Option6");
    auto *text = storyTextBox(isHeader ? "Text1" : "Text2", frame);
    auto *path = named(new QLineEdit(frame), isHeader ? "Text3" : "Text4");
    auto *clear = named(new QCheckBox(isHeader ? QStringLiteral("Clear existing header first")
                                               : QStringLiteral("Clear existing footer first"),
                                      frame),
                        isHeader ? "Check1" : "Check2");
    auto *newLine = named(new QCheckBox(QStringLiteral("Start on a new line"), frame),
                          isHeader ? "Check3" : "Check4");
    newLine->setToolTip(isHeader ? QStringLiteral("Put the typed text in a paragraph of its own "
                                                  "under the existing header")
                                 : QStringLiteral("Put the typed text in a paragraph of its own "
                                                  "under the existing footer"));
    QPushButton *browse = m_pushButtons[isHeader ? 1 : 2];
    QPushButton *format = m_pushButtons[isHeader ? 4 : 5];
    browse->setParent(frame);
    format->setParent(frame);
    browse->setFixedWidth(36);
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
            new QRadioButton(QStringLiteral("Save results in folder of original file (overwrite)"),
                             m_frame5),
            "Option3");
    m_option2 = named(new QRadioButton(QStringLiteral("Save results to this folder:"), m_frame5),
                      "Option2");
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

QWidget *Form1::buildStartRow()
{
    auto *row = new QWidget(this);
    auto *layout = new QGridLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    m_progressBar1 = named(new CaptionedProgressBar(row), "ProgressBar1");
    m_progressBar1->setRange(0, 100);
    m_progressBar1->setValue(0);
    m_progressBar1->setTextVisible(true);
    m_progressBar1->setAlignment(Qt::AlignCenter);
    m_progressBar1->setCaption(QStringLiteral("Progress Bar"));
    m_progressBar1->setMinimumHeight(26);
    QPushButton *start = m_pushButtons[9];
    QPushButton *help = m_pushButtons[11];
    m_stop = named(new QPushButton(QStringLiteral("Stop"), row), "StopButton");
    m_stop->setToolTip(QStringLiteral("End the run after the document being processed"));
    m_stop->setEnabled(false);
    m_stop->setMinimumHeight(40);
    start->setParent(row);
    help->setParent(row);
    start->setMinimumHeight(40);
    help->setMinimumHeight(40);
    QFont startFont = start->font();
    startFont.setBold(true);
    start->setFont(startFont);
    layout->addWidget(m_progressBar1, 0, 0, 1, 3);
    layout->addWidget(start, 1, 0);
    layout->addWidget(m_stop, 1, 1);
    layout->addWidget(help, 1, 2);
    layout->setColumnStretch(0, 4);
    layout->setColumnStretch(1, 1);
    layout->setColumnStretch(2, 1);
    return row;
}
