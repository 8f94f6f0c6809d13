/*
 * Builds and drives the main window: it creates the controls, the two format dialog hosts, the run
 * messages, a Word1 and the BatchRun, then wires every button, option and box to a handler.
 * Form_Load must run after construction to restore the stored choices, and each choice the user
 * changes later is written back to the settings store straight away. During a run the batch reads
 * the window's choices and list through the accessors near the end and reports back through the
 * progress and pointer methods. Closing while a run goes on only requests a stop; the run's click
 * handler ends the program once the run returns.
 */
#include "form1.h"

#include "captionedprogressbar.h"
#include "conversions.h"
#include "documentlistview.h"
#include "failure.h"
#include "filesystem.h"
#include "form1intakes.h"
#include "formatdialoghost.h"
#include "maker.h"
#include "messages.h"
#include "reportingprocedure.h"
#include "runmessages.h"
#include "runsummarydialog.h"
#include "settingsstore.h"
#include "windowpointer.h"
#include "wordconnection.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

namespace {

// The classic dialog flags: read-only box shown and ticked, Explorer style, long names;
// the document intake adds multi-selection.
constexpr int TemplateFlags
        = CommonDialog::ReadOnly | CommonDialog::Explorer | CommonDialog::LongNames; // &H280001
// Multi-selection lets FileName come back as a folder followed by NUL-separated names, which
// PushButton3_Click splits apart.
constexpr int AddFilesFlags = TemplateFlags | CommonDialog::AllowMultiSelect;        // &H280201
// Word packages and binary documents (*.do*), and the other formats LibreOffice edits.
const QString WordFilter = QStringLiteral("Word Documents (*.do*;*.rtf;*.odt;*.ott)|"
                                          "*.do*;*.rtf;*.odt;*.ott|All Files (*.*)|*.*");
// The list column width in twips, converted at 1440 twips per inch: at 96 dpi it gives 7000 * 96 /
// 1440 = 466 pixels, using integer division.
constexpr int ListColumnTwips = 7000;

// Keeps the scheme and host of the maker's web address and replaces its path with /contact/.
QString contactAddress()
{
    QUrl address(QString::fromLatin1(Maker::WebAddress));
    address.setPath(QStringLiteral("/contact/"));
    return address.toString();
}

} // namespace

// The order is needed: the controls exist before the hosts and the list hooks use them, m_word1
// needs both format hosts and the run messages, and m_batch needs m_word1.
Form1::Form1(Form1Services services, Form1Environment environment, QWidget *parent)
    : QWidget(parent)
    , m_services(services)
    , m_environment(std::move(environment))
    , m_commonDialog(services.dialogs, m_environment.pathStyle)
{
    m_commonDialog.MaxFileSize = 30000;
    m_pointer = new WindowPointer(*this);
    buildControls();

    const FormatDialogServices formatServices{services.settings, services.dialogs,
                                              services.automation, m_commonDialog,
                                              m_environment.programFolder};
    m_headerFormat
            = std::make_unique<FormatDialogHost>(FormatDialogTwin::header(), formatServices, this);
    m_footerFormat
            = std::make_unique<FormatDialogHost>(FormatDialogTwin::footer(), formatServices, this);
    m_runMessages = std::make_unique<RunMessages>(services.dialogs);
    m_word1 = std::make_unique<Word1>(services.automation, services.clipboard, *m_runMessages,
                                      *m_headerFormat, *m_footerFormat);
    m_batch = std::make_unique<BatchRun>(services.automation, *m_word1, services.clipboard,
                                         *m_runMessages, *this, m_environment.batch);

    // The list asks this before every removal, so Delete and double-click do nothing during a run.
    m_list->setBusyTest([this] { return isBusy(); });
    m_list->setHoverRule([this] { applyHoverRule(); });
    // Without the file the list keeps its pointer during a move. The hot spot is the centre.
    m_list->setDragCursor(WindowPointer::loadCursor(
            m_environment.programFolder + QStringLiteral("/drag.ico"), QPoint(-1, -1)));
    // Handlers are connected last, once every member they read exists.
    connectHandlers();
}

Form1::~Form1()
{
    // The list outlives this part of the window and empties itself on the way out.
    disconnect(m_list->model(), nullptr, this, nullptr);
}

void Form1::connectHandlers()
{
    using Handler = void (Form1::*)();
    // Slot 0 is empty so that clicks[i] lines up with m_pushButtons[i], which are numbered 1 to
    // 11.
    const Handler clicks[] = {nullptr,
                              &Form1::PushButton1_Click,
                              &Form1::PushButton2_Click,
                              &Form1::PushButton3_Click,
                              &Form1::PushButton4_Click,
                              &Form1::PushButton5_Click,
                              &Form1::PushButton6_Click,
                              &Form1::PushButton7_Click,
                              &Form1::PushButton8_Click,
                              &Form1::PushButton9_Click,
                              &Form1::PushButton10_Click,
                              &Form1::PushButton11_Click};
    for (int i = 1; i <= 11; ++i) {
        connect(m_pushButtons[i], &QPushButton::clicked, this, clicks[i]);
        // Every push button shows the custom pointer while hovered.
        m_pointer->setOnHover(m_pushButtons[i], WindowPointer::Custom);
    }
    connect(m_option2, &QRadioButton::clicked, this, &Form1::Option2_Click);
    connect(m_option3, &QRadioButton::clicked, this, &Form1::Option3_Click);
    connect(m_option7, &QRadioButton::clicked, this, &Form1::Option7_Click);
    connect(m_option8, &QRadioButton::clicked, this, &Form1::Option8_Click);
    connect(m_text5, &QLineEdit::textChanged, this, &Form1::Text5_Change);
    connect(m_stop, &QPushButton::clicked, this, &Form1::stopClicked);
    m_pointer->setOnHover(m_stop, WindowPointer::Custom);
    connect(m_check3, &QCheckBox::toggled, this,
            [this](bool on) { storeNewLineChoice(SettingsKeys::HeaderNewLine, on); });
    connect(m_check4, &QCheckBox::toggled, this,
            [this](bool on) { storeNewLineChoice(SettingsKeys::FooterNewLine, on); });
    QAbstractItemModel *entries = m_list->model();
    connect(entries, &QAbstractItemModel::rowsInserted, this, &Form1::showListCount);
    connect(entries, &QAbstractItemModel::rowsRemoved, this, &Form1::showListCount);
    connect(entries, &QAbstractItemModel::modelReset, this, &Form1::showListCount);
    // Sets the label once here, so it is right before any row changes.
    showListCount();

    // These show the plain pointer, so leaving a button restores it.
    for (QWidget *plain : std::initializer_list<QWidget *>{this, m_frame1, m_frame2, m_frame3,
                                                           m_frame5, m_frame6, m_option1, m_text5})
        m_pointer->setOnHover(plain, WindowPointer::Default);
}

// Runs the numbered start-up steps through a ReportingProcedure, which ties any failure to its
// step number in the report. It returns the result of the Word installation check.
bool Form1::Form_Load()
{
    SettingsStore &store = m_services.settings;
    ReportingProcedure procedure(m_services.dialogs, ReportLocations::Form1_Form_Load);
    procedure.step(100, [&] { loadSkin(); });
    procedure.step(102, [&] { loadHandCursor(); });
    // The sample list is recorded only while the stored snapshot text is empty.
    if (procedure.test(104, [&] { return store.value(SettingsKeys::Snapshot, {}).isEmpty(); }))
        procedure.step(106, [&] { m_services.intakes.RecordSampleList(); });
    procedure.step(108, [&] { setWindowTitle(QStringLiteral("Folioquill")); });
    procedure.step(110, [&] { setWindowIcon(QApplication::windowIcon()); });
    procedure.step(112, [&] { m_list->setHeaderLabels({QStringLiteral(" Word Files")}); });
    procedure.step(114, [&] {
        // The twips width scaled to this list's horizontal dpi.
        m_list->setColumnWidth(0, ListColumnTwips * m_list->logicalDpiX() / 1440);
    });
    procedure.step(116, [&] {
        // The two defaults differ ("1" and "0"), so a store that holds neither setting starts in
        // the folder mode.
        m_option2->setChecked(textToBool(store.value(SettingsKeys::Option2, QStringLiteral("1"))));
    });
    procedure.step(118, [&] {
        m_option3->setChecked(textToBool(store.value(SettingsKeys::Option3, QStringLiteral("0"))));
    });
    // Selecting an option by assignment counts as its click, which stores both. When the
    // store selected neither, the folder option is taken, so one save mode always holds.
    procedure.step(120, [&] {
        if (!m_option2->isChecked() && !m_option3->isChecked())
            m_option2->setChecked(true);
        saveOptionClicked();
    });
    // The options frame can be used only in the folder save mode.
    procedure.step(122, [&] { m_frame3->setEnabled(m_option2->isChecked()); });
    procedure.step(124, [&] {
        // When no output folder is stored, the desktop folder is used.
        m_text5->setText(store.value(SettingsKeys::OutputFolder, m_environment.desktopFolder));
    });
    // These run outside the procedure, so a failure in them neither reports nor ends the start-up.
    restoreNewLineChoices();
    restoreScopeChoice();
    // Drops are accepted only after the stored choices are back.
    m_services.intakes.acceptDrops(*m_list);
    return CheckWordInstalled(m_services.automation, m_services.dialogs);
}

void Form1::restoreNewLineChoices()
{
    // Each is independent of the classic start-up steps; a bad stored text reads as off.
    const auto stored = [this](const QString &key) {
        try {
            // A missing key reads as "False", so each new-line box starts unticked.
            return textToBool(m_services.settings.value(key, QStringLiteral("False")));
        } catch (...) {
            return false;
        }
    };
    m_check3->setChecked(stored(SettingsKeys::HeaderNewLine));
    m_check4->setChecked(stored(SettingsKeys::FooterNewLine));
}

void Form1::restoreScopeChoice()
{
    // Independent of the classic start-up steps; a bad stored text reads as the first page.
    try {
        // A missing key reads as "False", which selects the first-page option.
        const bool everyPage = textToBool(
                m_services.settings.value(SettingsKeys::Option8, QStringLiteral("False")));
        (everyPage ? m_option8 : m_option7)->setChecked(true);
    } catch (...) {
        m_option7->setChecked(true);
    }
}

// Stores both scope options as "True"/"False" texts; a failed write is ignored and the selection
// on screen stays.
void Form1::scopeOptionClicked()
{
    const auto truth
            = [](bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); };
    try {
        m_services.settings.save(SettingsKeys::Option7, truth(m_option7->isChecked()));
        m_services.settings.save(SettingsKeys::Option8, truth(m_option8->isChecked()));
    } catch (...) {
    }
}

void Form1::Option7_Click()
{
    scopeOptionClicked();
}

void Form1::Option8_Click()
{
    scopeOptionClicked();
}

void Form1::storeNewLineChoice(const QString &key, bool checked)
{
    try {
        // A failed write is ignored, so the tick stays as clicked.
        m_services.settings.save(key, checked ? QStringLiteral("True") : QStringLiteral("False"));
    } catch (...) {
    }
}

// Keeps the count label in step with the list: 1 gives "1 document", while 0 or 3 give "0
// documents" and "3 documents".
void Form1::showListCount()
{
    const int count = m_list->count();
    m_listCount->setText(count == 1 ? QStringLiteral("1 document")
                                    : QStringLiteral("%1 documents").arg(count));
}

// Applies the style sheet from x/o.cjs in the program folder. A missing, hidden or non-file path
// keeps the default look; a file that exists but cannot be opened throws failure 75, which the
// load step reports.
void Form1::loadSkin()
{
    const QFileInfo skin(m_environment.programFolder + QStringLiteral("/x/o.cjs"));
    // Only a plain file counts, as a directory look-up for normal files would find it.
    if (!skin.isFile() || skin.isHidden())
        return;
    QFile file(skin.filePath());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw RuntimeFailure(75, "Path/File access error");
    setStyleSheet(QString::fromUtf8(file.readAll()));
}

// Loads the custom hand pointer with its hot spot at (6, 1); when the file is missing the default
// stays, and when it cannot be read as a cursor, failure 481 is thrown.
void Form1::loadHandCursor()
{
    const QString hand = m_environment.programFolder + QStringLiteral("/HAND-M.CUR");
    if (!FileExists(hand))
        return;
    const auto cursor = WindowPointer::loadCursor(hand, QPoint(6, 1));
    if (!cursor)
        throw RuntimeFailure(481, "Invalid picture");
    m_pointer->setCustomCursor(*cursor);
}

int Form1::MousePointer() const
{
    return m_pointer->value();
}

void Form1::setMousePointer(int value)
{
    m_pointer->setValue(value);
}

bool Form1::isBusy() const
{
    // A run yields once before it shows the hourglass, so the pointer alone would let the
    // list be changed under a run that has already counted its entries.
    return m_pointer->isBusy() || (m_batch && m_batch->isRunning());
}

// Applied on every move over the list: it resets the pointer to the default unless the hourglass
// shows, so a run's hourglass is never replaced.
void Form1::applyHoverRule()
{
    if (!m_pointer->isBusy())
        setMousePointer(WindowPointer::Default);
}

// Shared by the header and footer template buttons. FileName is cleared first, so a cancelled
// dialog leaves it empty and the box keeps its text.
void Form1::browseForTemplate(const ReportLocation &location, QLineEdit *box)
{
    CommonDialog &dialog = m_commonDialog;
    ReportingProcedure procedure(m_services.dialogs, location);
    procedure.step(100, [&] { dialog.FileName.clear(); });
    procedure.step(102, [&] { dialog.Flags = TemplateFlags; });
    procedure.step(104, [&] { dialog.DialogTitle = QStringLiteral("Browse to Word File"); });
    procedure.step(106, [&] { dialog.Filter = WordFilter; });
    procedure.step(108, [&] { dialog.ShowOpen(); });
    if (procedure.test(110, [&] { return !dialog.FileName.isEmpty(); }))
        procedure.step(112, [&] { box->setText(dialog.FileName); });
}

void Form1::PushButton1_Click()
{
    browseForTemplate(ReportLocations::Form1_PushButton1_Click, m_text3);
}

void Form1::PushButton2_Click()
{
    browseForTemplate(ReportLocations::Form1_PushButton2_Click, m_text4);
}

void Form1::PushButton3_Click()
{
    CommonDialog &dialog = m_commonDialog;
    ReportingProcedure procedure(m_services.dialogs, ReportLocations::Form1_PushButton3_Click);
    // Too many selected names give only this message, and the failure counts as handled; any other
    // failure reaches the procedure's usual report.
    procedure.setFailureFilter([this](const Failure &failure) {
        if (failure.number != CommonDialog::BufferTooSmall)
            return false;
        ShowMessage(m_services.dialogs,
                    QStringLiteral("You've selected too many files to add.\r\rPlease try adding "
                                   "via the \"Add All\" button."));
        return true;
    });
    QStringList parts;
    procedure.step(100, [&] { dialog.FileName.clear(); });
    procedure.step(102, [&] { dialog.Flags = AddFilesFlags; });
    procedure.step(104, [&] {
        dialog.DialogTitle = QStringLiteral("Add File(s) - Hold Ctrl to select multiple files");
    });
    procedure.step(106, [&] { dialog.Filter = WordFilter; });
    procedure.step(108, [&] { dialog.ShowOpen(); });
    // A cancelled dialog, or a step that failed, adds nothing.
    if (procedure.hasEnded() || dialog.FileName.isEmpty())
        return;
    // A single pick is a full path; a multiple pick is the folder followed by names. For example,
    // "docs", "a.docx", "b.docx" appends docs/a.docx and docs/b.docx, using the window's path
    // style.
    procedure.step(110, [&] { parts = dialog.FileName.split(QChar(u'\0')); });
    if (parts.size() == 1) {
        procedure.step(112, [&] { m_list->append(parts.first()); });
        return;
    }
    for (qsizetype i = 1; i < parts.size(); ++i)
        procedure.step(114, [&] {
            m_list->append(JoinPath(parts.first(), parts.at(i), m_environment.pathStyle));
        });
}

void Form1::openFormat(const ReportLocation &location, FormatDialogHost &host)
{
    ReportingProcedure procedure(m_services.dialogs, location);
    procedure.step(100, [&] { host.open(); });
}

void Form1::PushButton4_Click()
{
    openFormat(ReportLocations::Form1_PushButton4_Click, *m_headerFormat);
}

void Form1::PushButton5_Click()
{
    openFormat(ReportLocations::Form1_PushButton5_Click, *m_footerFormat);
}

void Form1::PushButton6_Click()
{
    // The window itself is passed as the busy pointer, so the intake can show the hourglass while
    // it scans.
    m_services.intakes.addAllWordFilesInFolder(*m_list, *this);
}

void Form1::PushButton7_Click()
{
    ReportingProcedure procedure(m_services.dialogs, ReportLocations::Form1_PushButton7_Click);
    // Clearing is refused while busy, so a run never loses entries it has already counted.
    if (procedure.test(100, [&] { return isBusy(); }))
        return;
    procedure.step(102, [&] { m_list->clear(); });
}

void Form1::PushButton8_Click()
{
    m_services.intakes.loadSamples(*m_list);
}

void Form1::PushButton9_Click()
{
    // A run yields to the event loop, so a second click could otherwise start a nested run;
    // setRunning also disables this button during the run.
    if (m_batch->isRunning())
        return;
    setRunning(true);
    m_batch->PushButton9_Click(*this, *this);
    setRunning(false);
    // The window was closed during the run, which then stopped.
    if (m_closing && m_environment.endProgram)
        m_environment.endProgram();
}

void Form1::setRunning(bool running)
{
    m_stop->setEnabled(running);
    m_pushButtons[9]->setEnabled(!running);
}

void Form1::stopClicked()
{
    // The stop takes effect only between documents, so the caption announces the wait and the Stop
    // button is disabled so it cannot be pressed twice.
    m_batch->requestStop();
    m_stop->setEnabled(false);
    m_progressBar1->setCaption(QStringLiteral("Stopping after this document..."));
}

void Form1::PushButton10_Click()
{
    ReportingProcedure procedure(m_services.dialogs, ReportLocations::Form1_PushButton10_Click);
    QString lastFolder;
    QString folder;
    procedure.step(
            100, [&] { lastFolder = m_services.settings.value(SettingsKeys::LastFolderDot, {}); });
    procedure.step(102, [&] {
        folder = m_services.dialogs.browseForFolder(QStringLiteral("Please select folder:"),
                                                    lastFolder);
    });
    // A cancelled browse changes nothing, not even the stored folder.
    if (folder.isEmpty())
        return;
    procedure.step(104, [&] { m_services.settings.save(SettingsKeys::LastFolderDot, folder); });
    procedure.step(106, [&] {
        const QChar separator = pathSeparator(m_environment.pathStyle);
        // A trailing separator is added when one is missing: "out" becomes "out/" in the slash
        // style. The new text then fires Text5_Change, which stores it.
        m_text5->setText(folder.endsWith(separator) ? folder : folder + separator);
    });
}

void Form1::PushButton11_Click()
{
    ReportingProcedure procedure(m_services.dialogs, ReportLocations::Form1_PushButton11_Click);
    procedure.step(100, [&] {
        ShowMessage(m_services.dialogs,
                    QStringLiteral("Questions? Please contact Team Brindlecote at ")
                            + contactAddress());
    });
}

// Stores both save options and enables the frame to match. Unlike the other handlers it does not
// catch write failures, so inside Form_Load they reach that step's report.
void Form1::saveOptionClicked()
{
    SettingsStore &store = m_services.settings;
    const auto truth
            = [](bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); };
    store.save(SettingsKeys::Option2, truth(m_option2->isChecked()));
    store.save(SettingsKeys::Option3, truth(m_option3->isChecked()));
    m_frame3->setEnabled(m_option2->isChecked());
}

void Form1::Option2_Click()
{
    saveOptionClicked();
}

void Form1::Option3_Click()
{
    saveOptionClicked();
}

void Form1::Text5_Change()
{
    // No report of its own: a store that cannot be written leaves the box as typed.
    try {
        m_services.settings.save(SettingsKeys::OutputFolder, m_text5->text());
    } catch (...) {
    }
}

// For the header the batch reads option5, text1, text3, check1 and check3; for the footer it reads
// the matching second set.
StorySource Form1::source(Story story)
{
    const QRadioButton *fromFile = story == Story::Header ? m_option5 : m_option6;
    // Template when the from-file option is selected; otherwise the typed text.
    return fromFile->isChecked() ? StorySource::Template : StorySource::Text;
}

QString Form1::text(Story story)
{
    return (story == Story::Header ? m_text1 : m_text2)->toPlainText();
}

QString Form1::templatePath(Story story)
{
    return (story == Story::Header ? m_text3 : m_text4)->text();
}

bool Form1::clearFirst(Story story)
{
    return (story == Story::Header ? m_check1 : m_check2)->isChecked();
}

TextFormat Form1::textFormat(Story story)
{
    // The format comes from the matching format dialog host, not from controls on this window.
    return ReadTextFormat(story == Story::Header ? *m_headerFormat : *m_footerFormat);
}

bool Form1::startOnNewLine(Story story)
{
    return (story == Story::Header ? m_check3 : m_check4)->isChecked();
}

StoryScope Form1::scope()
{
    // Only the every-page option gives EveryPage; otherwise FirstPage.
    return m_option8->isChecked() ? StoryScope::EveryPage : StoryScope::FirstPage;
}

bool Form1::saveToFolder()
{
    return m_option2->isChecked();
}

bool Form1::overwrite()
{
    return m_option3->isChecked();
}

QString Form1::outputFolder()
{
    return m_text5->text();
}

int Form1::count()
{
    return m_list->count();
}

QString Form1::entry(int index)
{
    // The index is 1-based, as the list's is; an index out of range gives an empty text.
    return m_list->entryText(index);
}

void Form1::setProgressValue(int percent)
{
    m_progressBar1->setValue(percent);
}

void Form1::setProgressText(const QString &text)
{
    m_progressBar1->setCaption(text);
}

void Form1::setBusyPointer(bool busy)
{
    setMousePointer(busy ? WindowPointer::Hourglass : WindowPointer::Default);
}

void Form1::processEvents()
{
    // Lets clicks, including Stop and the window's close, through while a run works.
    QCoreApplication::processEvents();
}

void Form1::showSummary(const RunReport &report)
{
    // No summary is shown once the window is closing, because the program ends after the run.
    if (m_closing)
        return;
    // Window-modal and not waited for: the run ends while the user reads it.
    auto *summary = new RunSummaryDialog(report, m_services.dialogs, this);
    summary->setAttribute(Qt::WA_DeleteOnClose);
    summary->open();
}

void Form1::closeEvent(QCloseEvent *event)
{
    // With no run going on, the window closes and the application quits at once.
    if (!isRunning()) {
        event->accept();
        QCoreApplication::quit();
        return;
    }
    // A run yields only between whole documents; it stops after the current one and the
    // program ends then, so no document is left half written.
    event->ignore();
    // A second close while a stop is already pending, or a No answer, leaves the run going on and
    // the window open.
    if (m_closing
        || !AskYesNo(m_services.dialogs,
                     QStringLiteral("A run is going on. Stop it after the current document "
                                    "and close Folioquill?")))
        return;
    // Setting m_closing makes PushButton9_Click end the program after the run, and makes
    // showSummary skip the summary.
    m_closing = true;
    stopClicked();
}
