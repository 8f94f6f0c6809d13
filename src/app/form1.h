#pragma once

#include "batchinterfaces.h"
#include "batchrun.h"
#include "commondialog.h"
#include "intakeservices.h"
#include "paths.h"
#include "word1.h"

#include <QString>
#include <QWidget>

#include <QCoreApplication>

#include <functional>
#include <memory>

class CaptionedProgressBar;
class Clipboard;
class Dialogs;
class DocumentListView;
class FormatDialogHost;
class Form1Intakes;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class RunMessages;
class SettingsStore;
class WindowPointer;
class WordAutomation;

// What the main window uses from the rest of the program.
struct Form1Services
{
    SettingsStore &settings;
    Dialogs &dialogs;
    WordAutomation &automation;
    Clipboard &clipboard;
    Form1Intakes &intakes;
};

// Where the main window finds things on this machine; tests replace them.
struct Form1Environment
{
    // The folder of the executable, where the skin and the cursors lie.
    QString programFolder;
    // The user's Desktop folder with a trailing separator; the first Output folder.
    QString desktopFolder;
    PathStyle pathStyle = nativePathStyle();
    BatchEnvironment batch;
    // Ends the program when the window was closed during a batch run, once the run stopped.
    std::function<void()> endProgram = [] { QCoreApplication::quit(); };
};

// The main window: the document list, the header, footer and save options, and the
// buttons that add documents and start a batch run. Every handler is named after its
// control and event; the batch run reads the controls when it needs a value.
class Form1 : public QWidget,
              public JobOptions,
              public DocumentListSource,
              public BatchView,
              public BusyPointer
{
    Q_OBJECT
    // 0 default, 11 hourglass (busy), 99 the hand.
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)

public:
    Form1(Form1Services services, Form1Environment environment, QWidget *parent = nullptr);
    ~Form1() override;

    // Start-up, in order: skin, hand cursor, sample record, title and icon, list column,
    // save option, output frame, Output folder, word-processor check. False when no
    // word-processor instance can be had: the program must end without showing the window.
    [[nodiscard]] bool Form_Load();

    int MousePointer() const;
    void setMousePointer(int value);
    // The hourglass shows, or a batch run is going on: list entries may not be removed.
    bool isBusy() const;

    DocumentListView &documentList() { return *m_list; }
    FormatDialogHost &headerFormat() { return *m_headerFormat; }
    FormatDialogHost &footerFormat() { return *m_footerFormat; }
    CommonDialog &commonDialog() { return m_commonDialog; }
    bool isRunning() const { return m_batch->isRunning(); }

    // Handlers.
    void PushButton1_Click();
    void PushButton2_Click();
    void PushButton3_Click();
    void PushButton4_Click();
    void PushButton5_Click();
    void PushButton6_Click();
    void PushButton7_Click();
    void PushButton8_Click();
    void PushButton9_Click();
    void PushButton10_Click();
    void PushButton11_Click();
    void Option2_Click();
    void Option3_Click();
    void Option7_Click();
    void Option8_Click();
    void Text5_Change();
    // "Stop": ends the run after the current document.
    void stopClicked();

    // JobOptions
    StorySource source(Story story) override;
    QString text(Story story) override;
    QString templatePath(Story story) override;
    bool clearFirst(Story story) override;
    bool startOnNewLine(Story story) override;
    TextFormat textFormat(Story story) override;
    bool saveToFolder() override;
    bool overwrite() override;
    QString outputFolder() override;
    StoryScope scope() override;

    // DocumentListSource
    int count() override;
    QString entry(int index) override;

    // BatchView
    void setProgressValue(int percent) override;
    void setProgressText(const QString &text) override;
    void setBusyPointer(bool busy) override;
    void processEvents() override;
    void showSummary(const RunReport &report) override;

    // BusyPointer, for the folder intake
    void setBusy(bool busy) override { setBusyPointer(busy); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildControls();
    QGroupBox *buildStoryFrame(Story story);
    QGroupBox *buildSaveFrame();
    QGroupBox *buildScopeFrame();
    QWidget *buildListColumn();
    QWidget *buildStartRow();
    void connectHandlers();
    void applyHoverRule();

    void loadSkin();
    void loadHandCursor();
    void browseForTemplate(const ReportLocation &location, QLineEdit *box);
    void saveOptionClicked();
    void openFormat(const ReportLocation &location, FormatDialogHost &host);
    void restoreNewLineChoices();
    void restoreScopeChoice();
    void scopeOptionClicked();
    void storeNewLineChoice(const QString &key, bool checked);
    void showListCount();
    void setRunning(bool running);

    Form1Services m_services;
    Form1Environment m_environment;
    CommonDialog m_commonDialog;
    WindowPointer *m_pointer = nullptr;
    std::unique_ptr<FormatDialogHost> m_headerFormat;
    std::unique_ptr<FormatDialogHost> m_footerFormat;
    std::unique_ptr<RunMessages> m_runMessages;
    std::unique_ptr<Word1> m_word1;
    std::unique_ptr<BatchRun> m_batch;
    bool m_closing = false;

    DocumentListView *m_list = nullptr;
    QGroupBox *m_frame1 = nullptr;
    QGroupBox *m_frame2 = nullptr;
    QWidget *m_frame3 = nullptr;
    QGroupBox *m_frame5 = nullptr;
    QGroupBox *m_frame6 = nullptr; // which headers change
    QRadioButton *m_option1 = nullptr;
    QRadioButton *m_option2 = nullptr;
    QRadioButton *m_option3 = nullptr;
    QRadioButton *m_option4 = nullptr;
    QRadioButton *m_option5 = nullptr;
    QRadioButton *m_option6 = nullptr;
    QRadioButton *m_option7 = nullptr; // the first page's header and footer
    QRadioButton *m_option8 = nullptr; // every page's
    QPlainTextEdit *m_text1 = nullptr;
    QPlainTextEdit *m_text2 = nullptr;
    QLineEdit *m_text3 = nullptr;
    QLineEdit *m_text4 = nullptr;
    QLineEdit *m_text5 = nullptr;
    QCheckBox *m_check1 = nullptr;
    QCheckBox *m_check2 = nullptr;
    QCheckBox *m_check3 = nullptr; // start the header text on a new line
    QCheckBox *m_check4 = nullptr; // start the footer text on a new line
    QLabel *m_listCount = nullptr;
    QPushButton *m_stop = nullptr;
    CaptionedProgressBar *m_progressBar1 = nullptr;
    QPushButton *m_pushButtons[12] = {}; // 1 to 11
};
