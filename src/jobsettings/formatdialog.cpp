/*
 * A top-level, non-modal window that edits one set of text-format settings: font name, size,
 * colour, style and alignment, whose object names, store keys and report locations come from the
 * twin. Form_Load fills each box from the settings store in numbered reporting steps and only then
 * connects the change handlers, so from that point each choice is saved as soon as it changes. The
 * size box's validator holds the last whole size, and fontSize() reads that instead of the box
 * text. Every close passes through closeEvent, which shows the main window again.
 */
#include "formatdialog.h"

#include "classiccolor.h"
#include "commondialog.h"
#include "conversions.h"
#include "failure.h"
#include "filesystem.h"
#include "fontsize.h"
#include "fontsizevalidator.h"
#include "getfonts.h"
#include "messages.h"
#include "reportingprocedure.h"
#include "settingsstore.h"
#include "textformat.h"
#include "windowpointer.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include <iterator>

namespace {

// The sizes offered in the list; the validator also lets other sizes be typed.
const QStringList FontSizes{QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"),
                            QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"),
                            QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                            QStringLiteral("22"), QStringLiteral("24"), QStringLiteral("28"),
                            QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
const QStringList TypeStyles{QStringLiteral("Regular"), QStringLiteral("Bold"),
                             QStringLiteral("Italic"), QStringLiteral("Underline")};
const QStringList Alignments{QStringLiteral("Left"), QStringLiteral("Center"),
                             QStringLiteral("Right"), QStringLiteral("Justify")};

QComboBox *makeBox(const QString &name, bool editable, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(editable);
    // NoInsert keeps a typed text from being added to the list as a new item when Enter is
    // pressed.
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setMaxVisibleItems(20);
    return box;
}

} // namespace

// It has no parent but carries the Qt::Window flag, so the dialog is its own top-level window. The
// main window pointer is used only to show that window again on close.
FormatDialog::FormatDialog(const FormatDialogTwin &twin, FormatDialogServices services,
                           QWidget *mainWindow)
    : QWidget(nullptr, Qt::Window)
    , m_twin(twin)
    , m_services(services)
    , m_mainWindow(mainWindow)
{
    setObjectName(twin.formName);
    setWindowTitle(twin.caption);
    // With this attribute Qt deletes the dialog after it closes, so nothing may keep using the
    // object once it is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    m_pointer = new WindowPointer(*this);
    buildControls();
}

void FormatDialog::buildControls()
{
    m_fontName = makeBox(m_twin.fontNameBox, true, this);
    m_fontSize = makeBox(m_twin.fontSizeBox, true, this);
    m_style = makeBox(m_twin.styleBox, false, this);
    m_alignment = makeBox(m_twin.alignmentBox, false, this);
    m_fontName->setMinimumContentsLength(22);
    m_sizeValidator = new FontSizeValidator(this);
    // Primed with the default size, so fontSize() and fixup have a value before Form_Load restores
    // the stored one.
    m_sizeValidator->setLastAccepted(TextFormat().fontSize);
    m_fontSize->setValidator(m_sizeValidator);

    m_swatch = new QFrame(this);
    m_swatch->setObjectName(m_twin.swatch);
    m_swatch->setFrameShape(QFrame::Box);
    m_swatch->setAutoFillBackground(true);
    m_swatch->setMinimumSize(48, 22);
    // The swatch shows colour code 0 until Form_Load reads the stored colour.
    showColor(0);
    m_colorButton = new QPushButton(QStringLiteral("..."), this);
    m_colorButton->setObjectName(m_twin.colorButton);
    m_colorButton->setFixedWidth(36);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    // This name is fixed, unlike the other controls' names, which the twin supplies.
    m_close->setObjectName(QStringLiteral("PushButton1"));
    m_close->setMinimumHeight(30);
    // Enter presses the focused button; anywhere else it closes the dialog (keyPressEvent).
    m_colorButton->setAutoDefault(true);
    m_close->setAutoDefault(true);

    auto *colorRow = new QHBoxLayout;
    colorRow->addWidget(m_swatch, 1);
    colorRow->addWidget(m_colorButton);

    auto *grid = new QGridLayout(this);
    grid->setHorizontalSpacing(12);
    // Each label's underlined letter moves to its box.
    const auto addLabel = [&](int row, const QString &text, QWidget *buddy) {
        auto *label = new QLabel(text, this);
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0);
    };
    addLabel(0, QStringLiteral("Font &Style:"), m_fontName);
    grid->addWidget(m_fontName, 0, 1);
    addLabel(1, QStringLiteral("Font Si&ze:"), m_fontSize);
    grid->addWidget(m_fontSize, 1, 1);
    addLabel(2, QStringLiteral("Font Co&lor:"), m_colorButton);
    grid->addLayout(colorRow, 2, 1);
    addLabel(3, QStringLiteral("Font &Format:"), m_style);
    grid->addWidget(m_style, 3, 1);
    addLabel(4, QStringLiteral("&Alignment:"), m_alignment);
    grid->addWidget(m_alignment, 4, 1);
    grid->setRowMinimumHeight(5, 8);
    grid->addWidget(m_close, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    setMinimumWidth(380);
    // Tab follows the rows from top to bottom, whatever order the boxes were made in.
    QWidget *const order[] = {m_fontName, m_fontSize, m_colorButton, m_style, m_alignment, m_close};
    // Chains neighbours: with six widgets, five calls link font name to size, size to colour
    // button, and so on down to Close.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(m_close, &QPushButton::clicked, this, &FormatDialog::PushButton1_Click);
    connect(m_colorButton, &QPushButton::clicked, this, &FormatDialog::colorButton_Click);
    m_pointer->setOnHover(this, WindowPointer::Default);
    m_pointer->setOnHover(m_close, WindowPointer::Custom);
    m_pointer->setOnHover(m_colorButton, WindowPointer::Custom);
}

void FormatDialog::Form_Load()
{
    SettingsStore &store = m_services.settings;
    ReportingProcedure procedure(m_services.dialogs, m_twin.load);
    procedure.step(100, [&] {
        // The dialog keeps the platform's button-face colours; nothing to repaint.
    });
    procedure.step(102, [&] { setWindowIcon(QApplication::windowIcon()); });
    procedure.step(104, [&] {
        const QString hand = m_services.programFolder + QStringLiteral("/HAND-M.CUR");
        if (!FileExists(hand))
            return;
        if (const auto cursor = WindowPointer::loadCursor(hand, QPoint(6, 1)))
            m_pointer->setCustomCursor(*cursor);
    });
    procedure.step(106, [&] {
        GetFonts(m_services.automation, m_services.dialogs,
                 [this](const QString &name) { m_fontName->addItem(name); });
    });
    procedure.step(108, [&] {
        // Added after the listed fonts in a step of their own, so the box has these two names
        // whether or not step 106 added any.
        m_fontName->addItem(QStringLiteral("Arial"));
        m_fontName->addItem(QStringLiteral("Times New Roman"));
    });
    procedure.step(110, [&] { m_fontSize->addItems(FontSizes); });
    procedure.step(112, [&] {
        // The name box is editable, so setCurrentText puts any stored name in its edit field even
        // when the list lacks it.
        m_fontName->setCurrentText(store.value(m_twin.fontNameKey, QStringLiteral("Arial")));
    });
    procedure.step(114, [&] { restoreFontSize(); });
    procedure.step(116, [&] { m_style->addItems(TypeStyles); });
    procedure.step(118, [&] {
        // The style and alignment boxes are not editable, so setListText is used. It throws when
        // the stored text is not an item, where setCurrentText would leave the box unchanged
        // without a word.
        setListText(m_style, store.value(m_twin.styleKey, QStringLiteral("Regular")));
    });
    procedure.step(120, [&] { m_alignment->addItems(Alignments); });
    procedure.step(122, [&] {
        setListText(m_alignment, store.value(m_twin.alignmentKey, QStringLiteral("Left")));
    });
    // The colour is stored as decimal text (see colorButton_Click) and is converted back before
    // the swatch shows it.
    procedure.step(
            124, [&] { showColor(textToLong(store.value(m_twin.colorKey, QStringLiteral("0")))); });
    // Filling the lists must not overwrite what is stored, so the boxes store only from here.
    connectHandlers();
}

// A stored size that no word processor takes would fail every document of a run; the
// default replaces it, in the box and in the store, after one message.
void FormatDialog::restoreFontSize()
{
    const QString fallback = TextFormat().fontSize;
    // Example: a stored "abc" fails isFontSize, so the message names it, the default takes its
    // place and is written back, and the next load finds a valid size with no message.
    QString size = m_services.settings.value(m_twin.fontSizeKey, fallback);
    if (!isFontSize(size)) {
        ShowMessage(m_services.dialogs, storedFontSizeMessage(size, m_twin.fontSizeKey, fallback));
        size = fallback;
        storeText(m_twin.fontSizeKey, size);
    }
    m_fontSize->setCurrentText(size);
    // Matched to the box, so a later fixup falls back to the restored size rather than the
    // default.
    m_sizeValidator->setLastAccepted(size);
}

void FormatDialog::connectHandlers()
{
    // The key is captured by value because the lambda runs on later changes, long after this
    // parameter is gone.
    const auto storeOnChange = [this](QComboBox *box, const QString &key) {
        connect(box, &QComboBox::currentTextChanged, this,
                [this, key](const QString &text) { storeText(key, text); });
    };
    storeOnChange(m_fontName, m_twin.fontNameKey);
    storeOnChange(m_style, m_twin.styleKey);
    storeOnChange(m_alignment, m_twin.alignmentKey);
    // A size is stored once it is whole; "1" on the way to "16" is one already, "" is not.
    connect(m_fontSize, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        if (!isFontSize(text))
            return;
        // Only whole sizes move the fallback, so an unfinished edit left behind is replaced by the
        // last whole size.
        m_sizeValidator->setLastAccepted(text);
        storeText(m_twin.fontSizeKey, text);
    });
}

void FormatDialog::storeText(const QString &key, const QString &text)
{
    // The change handlers have no report of their own; a store that cannot be written
    // leaves the box as the user set it.
    try {
        m_services.settings.save(key, text);
    } catch (...) {
    }
}

void FormatDialog::setListText(QComboBox *box, const QString &text)
{
    // Matching is exact and case-sensitive: a stored "bold" does not select "Bold".
    const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // Throwing hands the mismatch to the calling step's report, and the box keeps its current
    // item.
    if (index < 0)
        throw RuntimeFailure(383, "'Text' property is read-only");
    box->setCurrentIndex(index);
}

void FormatDialog::showColor(std::int32_t color)
{
    // Kept so that the colour dialog opens on the colour shown.
    m_color = color;
    QPalette palette = m_swatch->palette();
    // The swatch fills its own background, so the Window role sets the colour that shows.
    palette.setColor(QPalette::Window, colorFromClassic(color));
    m_swatch->setPalette(palette);
}

QString FormatDialog::fontName() const
{
    return m_fontName->currentText();
}

QString FormatDialog::fontSize() const
{
    // While a size is being typed the box may hold an unfinished text such as "10.".
    return m_sizeValidator->lastAccepted();
}

QString FormatDialog::style() const
{
    return m_style->currentText();
}

QString FormatDialog::alignment() const
{
    return m_alignment->currentText();
}

void FormatDialog::colorButton_Click()
{
    CommonDialog &common = m_services.commonDialog;
    ReportingProcedure procedure(m_services.dialogs, m_twin.colorClick);
    procedure.step(100, [&] { common.Color = m_color; });
    procedure.step(102, [&] { common.ShowColor(); });
    // Saved as decimal text, the form Form_Load reads back at step 124.
    procedure.step(
            104, [&] { m_services.settings.save(m_twin.colorKey, QString::number(common.Color)); });
    procedure.step(106, [&] { showColor(common.Color); });
}

void FormatDialog::PushButton1_Click()
{
    ReportingProcedure procedure(m_services.dialogs, m_twin.closeClick);
    // close() raises closeEvent, so the main window is shown again, as with any other close.
    procedure.step(100, [&] { close(); });
}

void FormatDialog::keyPressEvent(QKeyEvent *event)
{
    // Buttons take Enter themselves; a box passes it on, and so does an open list, which
    // keeps it to pick an item.
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Escape, Return and Enter that reach the dialog all close it; the event is accepted so it
        // is not passed on.
        event->accept();
        close();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void FormatDialog::closeEvent(QCloseEvent *event)
{
    // Every close passes here, whether from the Close button, a key or the title bar. The event is
    // always accepted, so the window always closes.
    Form_QueryUnload();
    event->accept();
}

void FormatDialog::Form_QueryUnload()
{
    ReportingProcedure procedure(m_services.dialogs, m_twin.queryUnload);
    procedure.step(100, [&] {
        // A dialog made without a main window just closes.
        if (m_mainWindow)
            m_mainWindow->show();
    });
}
