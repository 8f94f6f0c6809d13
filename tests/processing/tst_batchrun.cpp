/*
 * Drives the batch run end to end on fakes, and Fixture wires them all into BatchRun's
 * Environment. Options answers the job questions per story, List gives the one-based document
 * list, and View records progress and summaries. Operations records each header and footer step as
 * a line of text and scripts its outcome by path. The environment also holds a memory clipboard,
 * scripted dialogs, a stepping clock and scripted file locks. Each test adjusts the fixture, calls
 * run(), and then compares the recorded calls, the dialog texts and the RunReport. Because the
 * clock advances on every reading, bounded waits end after a known number of steps without real
 * sleeping.
 */
#include "batchrun.h"
#include "clipboardformat.h"
#include "documentoperations.h"
#include "errorreport.h"
#include "fakedialogs.h"
#include "fakefilelocks.h"
#include "fakewordautomation.h"
#include "memoryclipboard.h"
#include "messages.h"
#include "runmessages.h"
#include "wait.h"

#include <QTest>

#include <functional>
#include <set>

namespace {

// The header's answers come from the fields below. The footer always gets text "Foot", no
// clearing, no new line and a default format. The two output modes come from the single
// overwriteMode flag.
struct Options : JobOptions
{
    StorySource source(Story story) override { return story == Story::Header ? header : footer; }
    QString text(Story story) override
    {
        return story == Story::Header ? QStringLiteral("Head") : QStringLiteral("Foot");
    }
    QString templatePath(Story story) override
    {
        return story == Story::Header ? headerTemplate : footerTemplate;
    }
    bool clearFirst(Story story) override { return story == Story::Header ? clearHeader : false; }
    bool startOnNewLine(Story story) override { return story == Story::Header && newLine; }
    TextFormat textFormat(Story story) override
    {
        // Counts how often the run reads the format, so a test can tell whether the job is read
        // once at Start or again per document.
        ++formatReads;
        return story == Story::Header ? headerFormat : TextFormat{};
    }
    // saveToFolder and overwrite are always opposite, so exactly one output mode is chosen.
    bool saveToFolder() override { return !overwriteMode; }
    bool overwrite() override { return overwriteMode; }
    QString outputFolder() override { return folder; }
    StoryScope scope() override { return storyScope; }

    StorySource header = StorySource::Text;
    StorySource footer = StorySource::Text;
    QString headerTemplate = "/tpl/h.docx";
    QString footerTemplate = "/tpl/f.docx";
    bool clearHeader = false;
    bool newLine = false;
    bool overwriteMode = false;
    QString folder = "/out/";
    TextFormat headerFormat;
    int formatReads = 0;
    StoryScope storyScope = StoryScope::FirstPage;
};

// Entries are indexed from one, so entry(1) is the first path.
struct List : DocumentListSource
{
    int count() override { return int(entries.size()); }
    QString entry(int index) override
    {
        // The index named by failingIndex throws as an automation call would. The default 0
        // matches no index the run asks for, so nothing throws then.
        if (failingIndex == index)
            throw AutomationError(9, "Subscript out of range");
        return entries.at(index - 1);
    }
    QStringList entries;
    int failingIndex = 0;
};

struct View : BatchView
{
    void setProgressValue(int percent) override { values << percent; }
    void setProgressText(const QString &text) override
    {
        // Throwing from the progress text fails one document's step outside the document
        // operations, which shows how the run handles an unexpected error.
        if (text == failingText)
            throw AutomationError(438, "Object doesn't support this property or method");
        texts << text;
    }
    void setBusyPointer(bool on) override { busy = on; }
    // The run calls this while it works. onEvents lets a test act at that moment, for example by
    // clicking Start again.
    void processEvents() override
    {
        ++events;
        if (onEvents)
            onEvents();
    }
    // Seen by the user in line with the messages: its first line ("Done." or "Stopped.").
    void showSummary(const RunReport &report) override
    {
        reports << report;
        // Only the summary's first line is recorded beside the messages, so dialog texts read
        // "Done." or "Stopped." whatever the counts.
        if (seen)
            seen->shown.append({report.summary().section('\n', 0, 0), MessageButtons::Ok,
                                MessageIcon::None, "summary"});
    }
    QList<int> values;
    QStringList texts;
    bool busy = false;
    int events = 0;
    std::function<void()> onEvents;
    QString failingText;
    QList<RunReport> reports;
    FakeDialogs *seen = nullptr;
};

// Records the operations the run calls; outcomes are scripted by path.
struct Operations : DocumentOperations
{
    // The clipboard is the fixture's own and is also given to BatchRun, so data placed here by a
    // copy is what the run then looks for.
    explicit Operations(Clipboard &sharedClipboard)
        : clipboard(sharedClipboard)
    {
    }

    EditOutcome addText(Story story, const StoryJob &job, const QString &pathToOpen,
                        const QString &outputPath) override
    {
        // Each call line names the opened path, the text and the output path. ClearAndAdd marks a
        // job whose clearFirst is set. For example: AddHeader(/d/a.docx,Head,/out/a.docx).
        calls << QStringLiteral("%1%2(%3,%4,%5)")
                         .arg(job.clearFirst ? "ClearAndAdd" : "Add", name(story), pathToOpen,
                              job.text, outputPath);
        // The font size each call received is kept, so a test can check that every document got
        // the format as it stood at Start.
        sizes << job.format.fontSize;
        if (onCall)
            onCall();
        return outcomeFor(pathToOpen);
    }
    bool copyToClipboard(Story story, const QString &templatePath) override
    {
        calls << QStringLiteral("Set%1ToClipboard(%2)").arg(name(story), templatePath);
        // copies false fails the copy outright.
        if (!copies)
            return false;
        // fillClipboard false reports success but leaves the clipboard untouched, so the run waits
        // for data that never comes.
        if (fillClipboard)
            clipboard.setData({{ClipboardMime::Story, templatePath.toStdString()}});
        return true;
    }
    EditOutcome pasteFromClipboard(Story story, const StoryJob &job, const QString &pathToOpen,
                                   const QString &outputPath) override
    {
        calls << QStringLiteral("ClearAndPaste%1ToFile(%2,%3,%4)")
                         .arg(name(story), pathToOpen, job.templatePath, outputPath);
        sizes << job.format.fontSize;
        return outcomeFor(pathToOpen);
    }

    static QString name(Story story) { return story == Story::Header ? "Header" : "Footer"; }
    // An unusable path is abandoned: it is neither opened nor saved, and it is reported through
    // messages when messages is set. A failing path is opened but not saved, and any other path is
    // opened and saved. For example, with failingPaths {"/d/bad.docx"} that path gives opened
    // true, saved false and abandoned false.
    EditOutcome outcomeFor(const QString &path) const
    {
        EditOutcome outcome;
        outcome.abandoned = unusablePaths.count(path) > 0;
        outcome.opened = !outcome.abandoned;
        outcome.saved = outcome.opened && !failingPaths.count(path);
        if (outcome.abandoned && messages)
            ShowMessage(*messages,
                        FileNameOf(path)
                                + " is corrupted or is not correct Word "
                                  "document. ");
        return outcome;
    }

    Clipboard &clipboard;
    QStringList calls;
    QStringList sizes; // the font size each editing call was given
    std::function<void()> onCall;
    std::set<QString> failingPaths;  // open, but the save fails
    std::set<QString> unusablePaths; // reported by the operation and abandoned unsaved
    Dialogs *messages = nullptr;     // where unusable documents are reported
    // Both default to true, so a template copy succeeds and fills the clipboard unless a test says
    // otherwise.
    bool copies = true;
    bool fillClipboard = true;
};

// Real paths of existing files and folders, by the spelling the run uses.
using RealPaths = QHash<QString, QString>;

// A clock that advances by a fixed step on every reading.
struct SteppingClock
{
    float now = 0.0f;
    float step = 0.01f;
    int readings = 0;
    // Returns the reading taken before advancing, so the first reading equals the start value and
    // every call moves the time on by one step.
    float operator()()
    {
        ++readings;
        const float reading = now;
        now += step;
        // Wraps like a seconds-since-midnight clock: started at 86399.95, the value passes 86400
        // within a few steps and starts again near zero.
        if (now >= 86400.0f)
            now -= 86400.0f;
        return reading;
    }
};

// askUser is false by default, which is the batch-command path with no questions. Only "/out/" is
// a folder and only the two templates exist. Identities and real paths stay empty unless a test
// fills them. Every lock attempt goes through the one FakeLockScript.
struct Fixture
{
    Fixture(PathStyle style = PathStyle::Posix, int limit = 4096)
        : messages(dialogs)
        , operations(clipboard)
    {
        view.seen = &dialogs;
        environment.askUser = false;
        // Every folder creation is recorded. An empty createProblem lets it succeed, and any other
        // text is the problem it reports.
        environment.createFolder = [this](const QString &path) {
            created << path;
            return createProblem;
        };
        environment.pathStyle = style;
        environment.pathLimit = limit;
        environment.fileExists = [this](const QString &path) { return existing.count(path) > 0; };
        environment.isDirectory = [this](const QString &path) { return folders.count(path) > 0; };
        environment.fileIdentity = [this](const QString &path) {
            const auto found = identities.find(path);
            return found == identities.end() ? QString() : found->second;
        };
        // std::ref makes the run read this very clock, so a test can inspect clock.now and
        // readings after the run.
        environment.timeOfDay = std::ref(clock);
        environment.realPath = [this](const QString &path) { return realPaths.value(path); };
        // Every lock object the run makes shares the one script, so tries, holds and the log are
        // counted across the whole run.
        environment.makeFileLocks = [this] { return std::make_unique<FakeFileLocks>(locks); };
        // Each pause between lock tries is only counted, so a held lock costs clock readings but
        // no real time.
        environment.pauseBeforeLockRetry = [this] { ++lockPauses; };
        folders = {"/out/"};
        existing = {"/tpl/h.docx", "/tpl/f.docx"};
    }

    BatchResult run()
    {
        // A new BatchRun is built per call. Everything a test inspects afterwards lives in the
        // fixture and outlasts it.
        BatchRun batch(word, operations, clipboard, messages, view, environment);
        return batch.PushButton9_Click(options, list);
    }

    FakeWordAutomation word;
    MemoryClipboard clipboard;
    FakeDialogs dialogs;
    // Declared after dialogs, because the constructor builds it from dialogs.
    RunMessages messages;
    View view;
    // Declared after clipboard, because the constructor hands it the clipboard.
    Operations operations;
    Options options;
    List list;
    SteppingClock clock;
    std::set<QString> folders;
    std::set<QString> existing;
    std::map<QString, QString> identities; // the files paths lead to; none by default
    QStringList created;
    QString createProblem;
    RealPaths realPaths; // of existing files and folders
    FakeLockScript locks;
    int lockPauses = 0;
    // The lambdas stored here capture this, so they work only while the fixture lives.
    BatchRun::Environment environment;
};

} // namespace

class TestBatchRun : public QObject
{
    Q_OBJECT

private slots:
    // Yes to the running-instance question goes on to the empty-list check, which then reports "No
    // files added."; No ends the run there.
    void wordRunningIsAskedAboutBeforeTheEmptyList_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("Yes: the empty list is reported next")
                << int(MessageAnswer::Yes) << QStringList{"question", "No files added."};
        QTest::newRow("No: nothing more") << int(MessageAnswer::No) << QStringList{"question"};
    }

    // The question's start is checked and its text is then replaced by "question", so only the
    // messages that follow are compared in full. With an empty list nothing starts in either case.
    void wordRunningIsAskedAboutBeforeTheEmptyList()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, messages);
        Fixture f;
        f.word.script.running = true;
        f.dialogs.answers << MessageAnswer(answer);
        const BatchResult result = f.run();
        QStringList shown = f.dialogs.texts();
        QVERIFY(shown.first().startsWith("Word may be open."));
        shown.first() = "question";
        QCOMPARE(shown, messages);
        QVERIFY(!result.started);
        QVERIFY(!result.everyDocumentWritten());
    }

    // An empty folder and a folder that is a file end the run with one message and no question. A
    // missing folder is asked about: Yes creates it, and the run finishes with "Done." unless
    // creation reports a problem.
    void missingOutputFolder_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QList<MessageAnswer>>("answers");
        QTest::addColumn<QString>("createProblem");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("started");
        const QString question = "The output folder /new/out/ does not exist.\r\n\r\n"
                                 "Create it and go on?";
        QTest::newRow("empty") << "" << QList<MessageAnswer>() << ""
                               << QStringList{"Choose the folder the results go to, or save "
                                              "them over the original files."}
                               << false;
        QTest::newRow("a file") << "/tpl/h.docx" << QList<MessageAnswer>() << ""
                                << QStringList{"The output folder /tpl/h.docx is a file, not a "
                                               "folder."}
                                << false;
        QTest::newRow("not created") << "/new/out/" << QList<MessageAnswer>{MessageAnswer::No} << ""
                                     << QStringList{question} << false;
        QTest::newRow("created") << "/new/out/" << QList<MessageAnswer>{MessageAnswer::Yes} << ""
                                 << QStringList{question, "Done."} << true;
        QTest::newRow("creation fails")
                << "/new/out/" << QList<MessageAnswer>{MessageAnswer::Yes} << "Permission denied"
                << QStringList{question,
                               "The output folder /new/out/ could not be created: "
                               "Permission denied."}
                << false;
    }

    void missingOutputFolder()
    {
        QFETCH(QString, folder);
        QFETCH(QList<MessageAnswer>, answers);
        QFETCH(QString, createProblem);
        QFETCH(QStringList, messages);
        QFETCH(bool, started);
        Fixture f;
        f.environment.askUser = true;
        f.list.entries = {"/d/a.docx"};
        f.options.folder = folder;
        f.dialogs.answers = answers;
        f.createProblem = createProblem;
        const BatchResult result = f.run();
        QCOMPARE(f.dialogs.texts(), messages);
        QCOMPARE(result.started, started);
        // A creation is attempted after a Yes only, whatever it then reports.
        QCOMPARE(f.created.size(), answers.value(0) == MessageAnswer::Yes ? 1 : 0);
        // No document operation runs unless the run started.
        QCOMPARE(f.operations.calls.isEmpty(), !started);
    }

    // With askUser false, a missing output folder is neither created nor asked about, and nothing
    // is shown; the run just does not start.
    void batchCommandStopsAtAMissingFolderWithoutAsking()
    {
        Fixture f;
        f.list.entries = {"/d/a.docx"};
        f.options.folder = "/nowhere/";
        QVERIFY(!f.run().started);
        QCOMPARE(f.dialogs.shown.size(), 0);
        QVERIFY(f.created.isEmpty());
    }

    void overwritingAsksOnceNamingTheCount_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("calls");
        // Yes runs two steps for each of the three listed entries, 6 calls; No runs none.
        QTest::newRow("Yes") << int(MessageAnswer::Yes) << 6;
        QTest::newRow("No") << int(MessageAnswer::No) << 0;
    }

    void overwritingAsksOnceNamingTheCount()
    {
        QFETCH(int, answer);
        QFETCH(int, calls);
        Fixture f;
        f.environment.askUser = true;
        f.options.overwriteMode = true;
        f.options.folder = "/nowhere/"; // not needed over the originals
        f.list.entries = {"/d/a.docx", "/d/b.docx", "/d/a.docx"};
        f.dialogs.answers = {MessageAnswer(answer)};
        f.run();
        // The count is 2 because /d/a.docx, listed twice, is counted once.
        QCOMPARE(f.dialogs.shown.first().text,
                 QString("The results will replace the original files: 2 documents will be "
                         "changed in place and cannot be restored by Folioquill.\r\n\r\n"
                         "Go on?"));
        QCOMPARE(f.dialogs.shown.first().buttons, MessageButtons::YesNo);
        QCOMPARE(f.operations.calls.size(), calls);
        // Asked only once: the question's text occurs a single time among every dialog shown.
        QCOMPARE(f.dialogs.texts().count(f.dialogs.shown.first().text), 1);
    }

    void missingTemplatesAreReportedFooterFirst()
    {
        Fixture f;
        f.list.entries = {"/d/a.docx"};
        f.options.header = f.options.footer = StorySource::Template;
        // With no template on disk, both are reported, the footer's first, and no document is
        // touched.
        f.existing.clear();
        QVERIFY(!f.run().started);
        QCOMPARE(f.dialogs.texts(),
                 QStringList({"File with footer does not exist. Please select another file.",
                              "File with header does not exist. Please select another file."}));
        QCOMPARE(f.operations.calls.size(), 0);
    }

    void progressRunsThroughTheListThenResets()
    {
        Fixture f;
        f.list.entries = {"/d/a.docx", "/d/b.docx", "/d/c.docx"};
        const BatchResult result = f.run();
        // With three documents the bar reads 33, 66 and 100 (the whole percent of 1, 2 and 3 of
        // 3), then resets to 0 with the text "Progress Bar".
        QCOMPARE(f.view.values, QList<int>({33, 66, 100, 0}));
        QCOMPARE(f.view.texts,
                 QStringList({"Processing: a.docx (1 of 3)", "Processing: b.docx (2 of 3)",
                              "Processing: c.docx (3 of 3)", "Progress Bar"}));
        QCOMPARE(f.dialogs.texts(), QStringList{"Done."});
        QCOMPARE(f.view.reports.size(), 1);
        QVERIFY(!f.view.busy);
        QCOMPARE(result.documents, 3);
        QCOMPARE(result.written, 3);
        QVERIFY(result.everyDocumentWritten());
        // The header step reads the source and writes the output.
        QCOMPARE(f.operations.calls.first(), QString("AddHeader(/d/a.docx,Head,/out/a.docx)"));
        // The footer step then opens that output and saves it in place.
        QCOMPARE(f.operations.calls.at(1), QString("AddFooter(/out/a.docx,Foot,/out/a.docx)"));
        // The run leaves the list itself unchanged.
        QCOMPARE(f.list.entries.size(), 3);
    }

    void outputPath_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("output");
        const int W = int(PathStyle::Windows);
        const int P = int(PathStyle::Posix);
        // A Windows-style folder gets a backslash added only when it lacks one; an overwrite run
        // keeps the source path and ignores the folder.
        QTest::newRow("folder ending in a backslash")
                << W << R"(C:\Out\)" << false << R"(D:\a\x.doc)"
                << R"(C:\Out\x.doc)";
        QTest::newRow("folder without one") << W << R"(C:\Out)" << false << R"(D:\a\x.doc)"
                                            << R"(C:\Out\x.doc)";
        QTest::newRow("posix folder") << P << "/home/u/out/" << false << "/d/x.docx"
                                      << "/home/u/out/x.docx";
        QTest::newRow("overwrite keeps the source") << P << "/ignored/" << true << "/d/x.docx"
                                                    << "/d/x.docx";
    }

    void outputPath()
    {
        QFETCH(int, style);
        QFETCH(QString, folder);
        QFETCH(bool, overwrite);
        QFETCH(QString, source);
        QFETCH(QString, output);
        Fixture f(PathStyle(style), 260);
        f.folders = {folder};
        f.options.folder = folder;
        f.options.overwriteMode = overwrite;
        // clearHeader turns the header call into ClearAndAdd, which shows that the option reached
        // the operation.
        f.options.clearHeader = true;
        f.list.entries = {source};
        f.run();
        QCOMPARE(f.operations.calls,
                 QStringList({QString("ClearAndAddHeader(%1,Head,%2)").arg(source, output),
                              QString("AddFooter(%1,Foot,%1)").arg(output)}));
    }

    void longSourcePathsAreSkippedAndListedAfterDone_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("limit");
        // Each path style is checked against its own limit: 260 for Windows-style paths, and 4096
        // for POSIX here.
        QTest::newRow("Windows limit") << int(PathStyle::Windows) << 260;
        QTest::newRow("platform limit") << int(PathStyle::Posix) << 4096;
    }

    void longSourcePathsAreSkippedAndListedAfterDone()
    {
        QFETCH(int, style);
        QFETCH(int, limit);
        const QString separator = style == int(PathStyle::Windows) ? R"(\)" : "/";
        // Builds a path exactly length characters long. For limit 260 with "\", the prefix "\d\"
        // is 3 characters and ".docx" is 5, so 252 "n"s fill the rest.
        const auto pathOfLength = [&](int length) {
            const QString prefix = separator + "d" + separator;
            const QString name = ".docx";
            return prefix + QString(length - prefix.size() - name.size(), QChar('n')) + name;
        };
        // A path as long as the limit is processed; one character more is skipped.
        const QString fits = pathOfLength(limit);
        const QString tooLong = pathOfLength(limit + 1);
        QCOMPARE(tooLong.size(), limit + 1);

        Fixture f(PathStyle(style), limit);
        f.options.overwriteMode = true;
        f.list.entries = {fits, tooLong};
        const BatchResult result = f.run();
        QCOMPARE(f.operations.calls.size(), 2);
        QVERIFY(f.operations.calls.first().contains(fits));
        // The skipped path is not reported when it is met, but after "Done.", in one list that
        // names the limit.
        QCOMPARE(f.dialogs.texts(),
                 QStringList({"Done.",
                              "The length of following filenames:\r\n\r\n" + tooLong
                                      + "\r\n\r\nis too long . The maximum folder and file length "
                                        "is "
                                      + QString::number(limit)
                                      + " symbols. \r\nPlease rename files or move them to a "
                                        "small folder."}));
        QCOMPARE(result.written, 1);
        // A skipped document means not every document was written, although nothing failed.
        QVERIFY(!result.everyDocumentWritten());
    }

    // A header step that wrote nothing must not make the footer step open a stale output.
    void footerOpensTheOutputOnlyWhenTheHeaderWroteIt_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("footerCall");
        QTest::newRow("output folder: the source")
                << false << "AddFooter(/d/bad.docx,Foot,/out/bad.docx)";
        QTest::newRow("overwrite: the same document")
                << true << "AddFooter(/d/bad.docx,Foot,/d/bad.docx)";
    }

    void footerOpensTheOutputOnlyWhenTheHeaderWroteIt()
    {
        QFETCH(bool, overwrite);
        QFETCH(QString, footerCall);
        Fixture f;
        f.options.overwriteMode = overwrite;
        f.list.entries = {"/d/bad.docx"};
        // The header step opens /d/bad.docx but its save fails. The footer must then open the
        // source again, not an output the header never wrote.
        f.operations.failingPaths = {"/d/bad.docx"};
        const BatchResult result = f.run();
        QCOMPARE(f.operations.calls.at(1), footerCall);
        QCOMPARE(result.written, 0);
    }

    // The operation has reported the document; its other step would report it again.
    void abandonedHeaderStepSkipsTheFooterStep_data()
    {
        QTest::addColumn<int>("header");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QStringList>("calls");
        // Text header into the output folder: bad is abandoned after its header call and gets no
        // footer call, while ok gets both steps.
        QTest::newRow("typed text, output folder")
                << int(StorySource::Text) << false
                << QStringList({"AddHeader(/d/bad.docx,Head,/out/bad.docx)",
                                "AddHeader(/d/ok.docx,Head,/out/ok.docx)",
                                "AddFooter(/out/ok.docx,Foot,/out/ok.docx)"});
        // Template header over the originals: the copy is repeated for each document, and bad's
        // abandoned paste is again followed by no footer step.
        QTest::newRow("template, overwrite")
                << int(StorySource::Template) << true
                << QStringList({"SetHeaderToClipboard(/tpl/h.docx)",
                                "ClearAndPasteHeaderToFile(/d/bad.docx,/tpl/h.docx,/d/bad.docx)",
                                "SetHeaderToClipboard(/tpl/h.docx)",
                                "ClearAndPasteHeaderToFile(/d/ok.docx,/tpl/h.docx,/d/ok.docx)",
                                "AddFooter(/d/ok.docx,Foot,/d/ok.docx)"});
    }

    void abandonedHeaderStepSkipsTheFooterStep()
    {
        QFETCH(int, header);
        QFETCH(bool, overwrite);
        QFETCH(QStringList, calls);
        Fixture f;
        f.options.header = StorySource(header);
        f.options.overwriteMode = overwrite;
        f.list.entries = {"/d/bad.docx", "/d/ok.docx"};
        f.operations.unusablePaths = {"/d/bad.docx"};
        const BatchResult result = f.run();
        QCOMPARE(f.operations.calls, calls);
        QCOMPARE(result.written, 1);
        // messages is not set, so the fake reports nothing, and the run adds no message of its own
        // for the abandoned document.
        QCOMPARE(f.dialogs.texts(), QStringList{"Done."});
    }

    void templateIsCopiedAnewForEveryDocument()
    {
        Fixture f;
        f.options.header = StorySource::Template;
        f.list.entries = {"/d/a.docx", "/d/b.docx"};
        QVERIFY(f.run().everyDocumentWritten());
        // The template is copied again before every paste, not once for the whole run.
        QCOMPARE(f.operations.calls,
                 QStringList({"SetHeaderToClipboard(/tpl/h.docx)",
                              "ClearAndPasteHeaderToFile(/d/a.docx,/tpl/h.docx,/out/a.docx)",
                              "AddFooter(/out/a.docx,Foot,/out/a.docx)",
                              "SetHeaderToClipboard(/tpl/h.docx)",
                              "ClearAndPasteHeaderToFile(/d/b.docx,/tpl/h.docx,/out/b.docx)",
                              "AddFooter(/out/b.docx,Foot,/out/b.docx)"}));
    }

    void copyThatFailedIsNotFollowedByAPasteOfOlderData()
    {
        Fixture f;
        f.options.footer = StorySource::Template;
        // The clipboard already holds data from before the run; the failed copy must stop the
        // footer step instead of pasting that older data.
        f.clipboard.setData({{"text/plain", "something the user copied earlier"}});
        f.operations.copies = false;
        f.list.entries = {"/d/a.docx"};
        const BatchResult result = f.run();
        QCOMPARE(f.operations.calls,
                 QStringList({"AddHeader(/d/a.docx,Head,/out/a.docx)",
                              "SetFooterToClipboard(/tpl/f.docx)"}));
        // The footer copy failed, so the document does not count as written.
        QVERIFY(!result.everyDocumentWritten());
    }

    void clipboardWaitIsBoundedAndNamesTheTemplate()
    {
        Fixture f;
        f.options.footer = StorySource::Template;
        // The copy reports success but nothing arrives on the clipboard. The run waits its bounded
        // time, then names both the template and the document it left as it was.
        f.operations.fillClipboard = false;
        f.list.entries = {"/d/a.docx"};
        const BatchResult result = f.run();
        QCOMPARE(f.operations.calls,
                 QStringList({"AddHeader(/d/a.docx,Head,/out/a.docx)",
                              "SetFooterToClipboard(/tpl/f.docx)"}));
        QCOMPARE(f.dialogs.texts(),
                 QStringList({"The footer of /tpl/f.docx could not be copied: the clipboard "
                              "received nothing within 10 seconds.\r\n\r\n"
                              "The footer of a.docx was left as it was.",
                              "Done."}));
        // 100 waits of 0.1 s (each a little longer) on a clock that moves 0.01 s per reading.
        QVERIFY2(f.clock.now >= 10.0f && f.clock.now < 12.0f,
                 qPrintable(QString::number(f.clock.now)));
        QVERIFY(!result.everyDocumentWritten());
    }

    void secondStartDuringARunReturnsAtOnce()
    {
        Fixture f;
        f.list.entries = {"/d/a.docx", "/d/b.docx"};
        BatchRun batch(f.word, f.operations, f.clipboard, f.messages, f.view, f.environment);
        int reentries = 0;
        // Start clicked again while the run is busy must return at once without starting. Two
        // documents give 2 such re-entries here.
        f.view.onEvents = [&] {
            QVERIFY(batch.isRunning());
            const BatchResult inner = batch.PushButton9_Click(f.options, f.list);
            QVERIFY(!inner.started);
            ++reentries;
        };
        QVERIFY(batch.PushButton9_Click(f.options, f.list).everyDocumentWritten());
        QCOMPARE(reentries, 2);
        // The nested clicks added no calls: 4 is two steps each for the two documents of the outer
        // run.
        QCOMPARE(f.operations.calls.size(), 4);
        QCOMPARE(f.dialogs.texts(), QStringList{"Done."});
        QVERIFY(!batch.isRunning());
    }

    void failureInTheRunIsReportedAndTheRunGoesOn()
    {
        Fixture f;
        f.options.overwriteMode = true;
        f.list.entries = {"/d/a.docx", "/d/b.docx"};
        // The first document's progress text throws. The error is reported through
        // ErrorReportText, and the run goes on with the next document.
        f.view.failingText = "Processing: a.docx (1 of 2)";
        const BatchResult result = f.run();
        QCOMPARE(
                f.dialogs.texts(),
                QStringList({ErrorReportText("in Pennoncel2021/08/31.Form1.PushButton9_Click ", 124,
                                             "Object doesn't support this property or "
                                             "method"),
                             "Done."}));
        // Both documents are still edited, 4 calls in all, yet only b counts as written.
        QCOMPARE(f.operations.calls.size(), 4);
        QCOMPARE(f.operations.calls.last(), QString("AddFooter(/d/b.docx,Foot,/d/b.docx)"));
        QCOMPARE(result.written, 1);
    }

    void jobThatCannotBeReadDoesNotStart()
    {
        Fixture f;
        f.list.entries = {"/d/a.docx", "/d/b.docx"};
        // Reading the second entry throws before any document is touched, so the error is shown
        // and nothing starts.
        f.list.failingIndex = 2;
        const BatchResult result = f.run();
        QCOMPARE(f.dialogs.texts(),
                 QStringList{ErrorReportText("in Pennoncel2021/08/31.Form1.PushButton9_Click ", 100,
                                             "Subscript out of range")});
        QVERIFY(f.operations.calls.isEmpty());
        QVERIFY(!result.started);
    }

    // Options changed while the run works (the window stays responsive) wait for the next
    // run: every document gets the job as it stood at Start.
    void runUsesTheJobAsItStoodAtStart()
    {
        Fixture f;
        f.list.entries = {"/d/a.docx", "/d/b.docx", "/d/c.docx"};
        f.options.headerFormat.fontSize = "12";
        f.operations.onCall = [&] {
            f.options.headerFormat.fontSize = "30";
            f.options.clearHeader = true;
            f.options.folder = "/elsewhere/";
            f.options.header = StorySource::Template;
            f.list.entries = {"/d/z.docx"};
        };
        QVERIFY(f.run().everyDocumentWritten());
        // Two readings, one per story, for three documents: the job is read once at Start.
        QCOMPARE(f.options.formatReads, 2);
        QCOMPARE(f.operations.calls,
                 QStringList({"AddHeader(/d/a.docx,Head,/out/a.docx)",
                              "AddFooter(/out/a.docx,Foot,/out/a.docx)",
                              "AddHeader(/d/b.docx,Head,/out/b.docx)",
                              "AddFooter(/out/b.docx,Foot,/out/b.docx)",
                              "AddHeader(/d/c.docx,Head,/out/c.docx)",
                              "AddFooter(/out/c.docx,Foot,/out/c.docx)"}));
        // Every call got the size set before Start, although the first call changed it to "30".
        QCOMPARE(f.operations.sizes, QStringList({"12", "12", "12", "12", "12", "12"}));
    }

    void sameFileNameIntoOneFolderNeverReplacesAnEarlierResult_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("outputs");
        const int P = int(PathStyle::Posix);
        const int W = int(PathStyle::Windows);
        // A clash in one output folder gets " (2)", " (3)" before the extension. A listed name
        // that already carries a number keeps it, so the next clash goes to " (3)". POSIX compares
        // names with their case and Windows-style paths without it, and a name with no extension
        // gets the number at its end.
        QTest::newRow("two sub-folders")
                << P << QStringList{"/d/x/a.docx", "/d/y/a.docx", "/d/z/a.docx"}
                << QStringList{"/out/a.docx", "/out/a (2).docx", "/out/a (3).docx"};
        QTest::newRow("a listed name that is already numbered")
                << P << QStringList{"/d/a (2).docx", "/d/x/a.docx", "/d/y/a.docx"}
                << QStringList{"/out/a (2).docx", "/out/a.docx", "/out/a (3).docx"};
        QTest::newRow("case differs on POSIX") << P << QStringList{"/d/x/A.docx", "/d/y/a.docx"}
                                               << QStringList{"/out/A.docx", "/out/a.docx"};
        QTest::newRow("case differs on Windows")
                << W << QStringList{R"(D:\x\A.docx)", R"(D:\y\a.docx)"}
                << QStringList{R"(C:\out\A.docx)", R"(C:\out\a (2).docx)"};
        QTest::newRow("no extension") << P << QStringList{"/d/x/notes", "/d/y/notes"}
                                      << QStringList{"/out/notes", "/out/notes (2)"};
    }

    void sameFileNameIntoOneFolderNeverReplacesAnEarlierResult()
    {
        QFETCH(int, style);
        QFETCH(QStringList, sources);
        QFETCH(QStringList, outputs);
        Fixture f(PathStyle(style), 260);
        const QString folder = style == int(PathStyle::Windows) ? R"(C:\out\)" : "/out/";
        f.folders = {folder};
        f.options.folder = folder;
        f.list.entries = sources;
        const BatchResult result = f.run();
        QVERIFY(result.everyDocumentWritten());
        QStringList written;
        // Outputs are read from each header call's last argument, with the closing parenthesis
        // chopped.
        for (const QString &call : f.operations.calls) {
            if (call.startsWith("AddHeader"))
                written << call.section(',', -1).chopped(1);
        }
        QCOMPARE(written, outputs);
        const RunReport &report = f.view.reports.first();
        int renamed = 0;
        for (int i = 0; i < sources.size(); ++i) {
            QCOMPARE(report.documents[i].output, outputs[i]);
            if (!report.documents[i].renamed)
                continue;
            ++renamed;
            // A renamed document's first message says that an earlier document of this run already
            // wrote that name.
            QVERIFY2(report.documents[i].messages.value(0).contains("was already written by "
                                                                    "this run"),
                     qPrintable(report.documents[i].messages.join('|')));
        }
        // The report's renamed count and its summary line must match the renames seen per
        // document.
        QCOMPARE(report.renamedCount(), renamed);
        if (renamed > 0)
            QVERIFY(report.summary().contains(
                    QString("%1 written under a numbered name").arg(renamed)));
    }

    // A result never replaces a listed document that is not its own: an output folder that
    // holds listed documents gets the next free numbered name, and the report says why.
    void resultsNeverReplaceAnotherListedDocument_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QStringList>("files"); // path=identity of the files that exist
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QStringList>("why"); // per document: "", "listed" or "earlier"
        // A clash with a listed document renames the other result even when that listed document
        // comes later, so the listed one can keep its own name.
        QTest::newRow("listed document in the output folder comes later")
                << "/out/" << QStringList{"/d/a.docx", "/out/a.docx"}
                << QStringList{"/d/a.docx=1", "/out/a.docx=2"}
                << QStringList{"/out/a (2).docx", "/out/a.docx"} << QStringList{"listed", ""};
        QTest::newRow("listed document in the output folder comes first")
                << "/out/" << QStringList{"/out/a.docx", "/d/a.docx"}
                << QStringList{"/d/a.docx=1", "/out/a.docx=2"}
                << QStringList{"/out/a.docx", "/out/a (2).docx"} << QStringList{"", "earlier"};
        // The next free name also skips numbered names that are listed, so the result goes to "
        // (3)".
        QTest::newRow("the numbered name is listed too")
                << "/out/" << QStringList{"/d/a.docx", "/out/a.docx", "/out/a (2).docx"}
                << QStringList{"/out/a.docx=2", "/out/a (2).docx=3"}
                << QStringList{"/out/a (3).docx", "/out/a.docx", "/out/a (2).docx"}
                << QStringList{"listed", "", ""};
        // "/link/a.docx" shares an identity with the listed "/d/a.docx", so the output folder
        // holds a listed document under another name.
        QTest::newRow("output folder is a link to a listed document's folder")
                << "/link/" << QStringList{"/d/x/a.docx", "/d/a.docx"}
                << QStringList{"/d/a.docx=2", "/link/a.docx=2"}
                << QStringList{"/link/a (2).docx", "/link/a.docx"} << QStringList{"listed", ""};
        // A file that exists but is not listed is replaced as before.
        QTest::newRow("an unlisted file of that name is replaced as before")
                << "/out/" << QStringList{"/d/a.docx"} << QStringList{"/out/a.docx=9"}
                << QStringList{"/out/a.docx"} << QStringList{""};
    }

    void resultsNeverReplaceAnotherListedDocument()
    {
        QFETCH(QString, folder);
        QFETCH(QStringList, sources);
        QFETCH(QStringList, files);
        QFETCH(QStringList, outputs);
        QFETCH(QStringList, why);
        Fixture f;
        f.folders = {folder};
        f.options.folder = folder;
        f.list.entries = sources;
        for (const QString &file : files)
            f.identities[file.section('=', 0, 0)] = file.section('=', 1);
        QVERIFY(f.run().everyDocumentWritten());
        const RunReport &report = f.view.reports.first();
        int listed = 0;
        for (int i = 0; i < sources.size(); ++i) {
            const DocumentReport &document = report.documents[i];
            QCOMPARE(document.output, outputs[i]);
            QCOMPARE(document.renamed, !why[i].isEmpty());
            QCOMPARE(document.besideListedDocument, why[i] == "listed");
            // Only a rename caused by a listed document gets this message, naming the numbered
            // result.
            if (why[i] == "listed") {
                ++listed;
                QCOMPARE(document.messages.value(0),
                         QString("a.docx in the output folder is a listed document, which is not "
                                 "replaced, so this result is %1.")
                                 .arg(FileNameOf(outputs[i])));
            }
        }
        // Two calls per document, and each header call ends with the output the report gives.
        QCOMPARE(f.operations.calls.count(), 2 * sources.size());
        for (int i = 0; i < sources.size(); ++i)
            QVERIFY(f.operations.calls.at(2 * i).endsWith("," + outputs[i] + ")"));
        const QString summary = report.summary();
        QCOMPARE(
                summary.contains(QString("%1 written under a numbered name such as \"a (2).docx\": "
                                         "the output folder holds a listed document")
                                         .arg(listed)),
                listed > 0);
        // The summary mentions earlier documents only when a rename was caused by one.
        QCOMPARE(summary.contains("earlier document of this run"), why.contains("earlier"));
    }

    void overwritingTwiceListedDocumentsKeepsTheirPaths()
    {
        Fixture f;
        f.options.overwriteMode = true;
        f.list.entries = {"/d/a.docx", "/d/a.docx"};
        f.run();
        // Over the originals, a document listed twice is edited twice in place and never renamed.
        QCOMPARE(f.operations.calls.at(2), QString("AddHeader(/d/a.docx,Head,/d/a.docx)"));
        QCOMPARE(f.view.reports.first().renamedCount(), 0);
    }

    // Stop ends the run once the document being processed is finished.
    void stopEndsTheRunAfterTheCurrentDocument()
    {
        Fixture f;
        f.list.entries = {"/d/a.docx", "/d/b.docx", "/d/c.docx"};
        BatchRun batch(f.word, f.operations, f.clipboard, f.messages, f.view, f.environment);
        f.operations.onCall = [&] {
            // Stop is pressed during the first call. a's footer step still runs, and b and c are
            // reported as not processed.
            if (f.operations.calls.size() == 1)
                batch.requestStop(); // pressed while a.docx's header is written
        };
        const BatchResult result = batch.PushButton9_Click(f.options, f.list);
        QCOMPARE(f.operations.calls,
                 QStringList({"AddHeader(/d/a.docx,Head,/out/a.docx)",
                              "AddFooter(/out/a.docx,Foot,/out/a.docx)"}));
        const RunReport &report = f.view.reports.first();
        QVERIFY(report.stopped);
        QCOMPARE(report.count(DocumentResult::Written), 1);
        QCOMPARE(report.count(DocumentResult::NotProcessed), 2);
        QCOMPARE(report.documents.at(2).source, QString("/d/c.docx"));
        QVERIFY(report.summary().startsWith("Stopped.\n\nWritten: 1    Skipped: 0    Failed: 0\n"
                                            "Not processed after Stop: 2\n"));
        // The summary's first line, "Stopped.", is what the user sees last.
        QCOMPARE(f.dialogs.texts().last(), QString("Stopped."));
        QCOMPARE(result.written, 1);
        QVERIFY(!result.everyDocumentWritten());
        QVERIFY(!batch.isRunning());

        // The next run starts afresh.
        f.operations.onCall = nullptr;
        f.operations.calls.clear();
        // The same BatchRun runs again with all three documents and makes 6 calls: the stop
        // request does not carry over.
        QVERIFY(batch.PushButton9_Click(f.options, f.list).everyDocumentWritten());
        QCOMPARE(f.operations.calls.size(), 6);
    }

    void summaryCountsWrittenSkippedAndFailedAndSaysWhy()
    {
        // The limit is 40, so tooLong is skipped. bad is unusable as source and as output, and
        // full opens but fails its save. That gives Written 1, Skipped 2 (bad and the long path)
        // and Failed 1.
        Fixture f(PathStyle::Posix, 40);
        const QString tooLong = "/d/" + QString(40, 'n') + ".docx";
        f.list.entries = {"/d/good.docx", "/d/bad.docx", tooLong, "/d/full.docx"};
        f.operations.unusablePaths = {"/d/bad.docx", "/out/bad.docx"};
        f.operations.failingPaths = {"/d/full.docx", "/out/full.docx"};
        // With messages set, the fake's report of bad reaches the run, which keeps it in the
        // document's report.
        f.operations.messages = &f.messages;
        const BatchResult result = f.run();
        const RunReport &report = f.view.reports.first();
        QCOMPARE(report.count(DocumentResult::Written), 1);
        QCOMPARE(report.count(DocumentResult::Skipped), 2);
        QCOMPARE(report.count(DocumentResult::Failed), 1);
        QCOMPARE(report.summary(), QString("Done.\n\nWritten: 1    Skipped: 2    Failed: 1\n"));
        QCOMPARE(report.documents.at(1).messages.first(),
                 QString("bad.docx is corrupted or is not correct Word document. "));
        const QString details = report.details();
        QVERIFY2(details.contains("Skipped: /d/bad.docx\n    bad.docx is corrupted"),
                 qPrintable(details));
        QVERIFY2(details.contains("Skipped: " + tooLong
                                  + "\n    The path is longer than the 40 characters"),
                 qPrintable(details));
        QVERIFY2(details.contains("Failed: /d/full.docx\n"), qPrintable(details));
        // Written documents come last in the details.
        QVERIFY2(details.endsWith("\nWritten: /d/good.docx\n"), qPrintable(details));
        // details(false) leaves them out.
        QVERIFY2(!report.details(false).contains("Written: /d/good.docx"), qPrintable(details));
        QCOMPARE(result.written, 1);
    }

    // The same message for many documents: the second offers to hide it for the rest of the
    // run; everything still goes into the report.
    void repeatedMessageCanBeHiddenForTheRestOfTheRun()
    {
        Fixture f;
        f.options.header = StorySource::None;
        f.list.entries = {"/d/a.docx", "/d/b.docx", "/d/c.docx", "/d/d.docx"};
        f.operations.unusablePaths = {"/d/a.docx", "/d/b.docx", "/d/c.docx", "/d/d.docx"};
        f.operations.messages = &f.messages;
        // The user ticks hide at the second showing, so c and d are not shown but are still
        // reported.
        f.dialogs.hideAnswers = {true};
        f.run();
        QCOMPARE(f.dialogs.texts(),
                 QStringList({"a.docx is corrupted or is not correct Word document. ",
                              "b.docx is corrupted or is not correct Word document. ", "Done."}));
        QVERIFY(!f.dialogs.shown.at(0).offeredToHide);
        QVERIFY(f.dialogs.shown.at(1).offeredToHide);
        const RunReport &report = f.view.reports.first();
        // No header is set, and every footer step is abandoned, so all four documents are skipped.
        QCOMPARE(report.count(DocumentResult::Skipped), 4);
        QCOMPARE(report.documents.at(3).messages,
                 QStringList{"d.docx is corrupted or is not correct Word document. "});

        // A new run shows it again.
        f.dialogs.shown.clear();
        f.list.entries = {"/d/a.docx"};
        f.run();
        // A new run shows the message again, followed by "Done.": 2 texts.
        QCOMPARE(f.dialogs.texts().size(), 2);
    }

    void storyLeftOutIsNotTouched()
    {
        Fixture f;
        f.options.header = StorySource::None;
        f.list.entries = {"/d/a.docx"};
        QVERIFY(f.run().everyDocumentWritten());
        // With no header story, only the footer step runs, straight from the source.
        QCOMPARE(f.operations.calls, QStringList{"AddFooter(/d/a.docx,Foot,/out/a.docx)"});
    }

    void documentIsLockedFromItsFirstOpenToItsLastSave_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QStringList>("log");
        // The footer's try comes after the header's save: that save put a new file under the
        // output's name, which is locked before the footer step reads it.
        QTest::newRow("over the original")
                << true
                << QStringList{"lock /d/a.docx", "lock /d/a.docx", "edit",   "lock /d/a.docx",
                               "lock /d/a.docx", "edit",           "release"};
        QTest::newRow("into the output folder")
                << false << QStringList{"lock /d/a.docx",   "lock /out/a.docx", "edit",
                                        "lock /out/a.docx", "lock /out/a.docx", "edit",
                                        "release"};
    }

    void documentIsLockedFromItsFirstOpenToItsLastSave()
    {
        QFETCH(bool, overwrite);
        QFETCH(QStringList, log);
        Fixture f;
        f.options.overwriteMode = overwrite;
        f.list.entries = {"/d/a.docx"};
        QStringList seen;
        f.locks.log = &seen;
        f.operations.onCall = [&] { seen << "edit"; };
        QVERIFY(f.run().everyDocumentWritten());
        QCOMPARE(seen, log);
    }

    void documentAnotherRunHoldsIsReportedOnceAndTheRunGoesOn_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("heldPath");
        QTest::addColumn<int>("heldFromCall"); // operations called before the hold shows
        QTest::addColumn<QStringList>("callsForA");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("result");

        // Every message ends alike; only what is held, and by whom, differs.
        const QString leftAsItIs = " was left as it is. Try again when that run has finished.";
        QTest::newRow("original, over the originals")
                << true << "/d/a.docx" << 0 << QStringList()
                << "/d/a.docx is being processed by another run, so it" + leftAsItIs
                << int(DocumentResult::Skipped);
        QTest::newRow("original, into the output folder")
                << false << "/d/a.docx" << 0 << QStringList()
                << "/d/a.docx is being processed by another run, so it" + leftAsItIs
                << int(DocumentResult::Skipped);
        // Only the existing result is held, so the source is never opened and the document is
        // skipped.
        QTest::newRow("existing result in the output folder")
                << false << "/out/a.docx" << 0 << QStringList()
                << "Its result /out/a.docx is being processed by another run, so /d/a.docx"
                        + leftAsItIs
                << int(DocumentResult::Skipped);
        // Taken by another run between the header's save and the footer step: the footer
        // is not added to what that run is changing.
        QTest::newRow("new file after the header's save")
                << true << "/d/a.docx" << 1 << QStringList{"AddHeader(/d/a.docx,Head,/d/a.docx)"}
                << "/d/a.docx is being processed by another run, so its footer was not changed."
                << int(DocumentResult::Failed);
    }

    void documentAnotherRunHoldsIsReportedOnceAndTheRunGoesOn()
    {
        QFETCH(bool, overwrite);
        QFETCH(QString, heldPath);
        QFETCH(int, heldFromCall);
        QFETCH(QStringList, callsForA);
        QFETCH(QString, message);
        QFETCH(int, result);
        Fixture f;
        f.options.overwriteMode = overwrite;
        f.list.entries = {"/d/a.docx", "/d/b.docx"};
        // The hold starts once heldFromCall operations have run. 0 means it is there from the
        // start, and 1 means right after the header step.
        f.locks.isHeld = [&](const QString &path) {
            return path == heldPath && f.operations.calls.size() >= heldFromCall;
        };
        const BatchResult run = f.run();

        // The hold is reported once, and b follows unhindered.
        QCOMPARE(f.dialogs.texts(), QStringList({message, "Done."}));
        const QString bOutput = overwrite ? "/d/b.docx" : "/out/b.docx";
        const QStringList callsForB{"AddHeader(/d/b.docx,Head," + bOutput + ")",
                                    "AddFooter(" + bOutput + ",Foot," + bOutput + ")"};
        QCOMPARE(f.operations.calls, callsForA + callsForB);
        QCOMPARE(run.written, 1);
        // A hold met before any edit skips the document, while a hold met after the header's save
        // counts it as failed.
        QCOMPARE(int(run.report.documents.at(0).result), result);
        QCOMPARE(run.report.documents.at(0).messages, QStringList{message});
        // Waited about the bounded time, pausing between tries, then gave up.
        QVERIFY2(f.clock.now >= 5.0f && f.clock.now < 6.0f,
                 qPrintable(QString::number(f.clock.now)));
        // More than 100 pauses show that the run kept retrying until its bound and did not give up
        // at the first held answer.
        QVERIFY(f.lockPauses > 100);
    }

    void documentReleasedDuringTheWaitIsProcessed()
    {
        Fixture f;
        f.options.overwriteMode = true;
        f.list.entries = {"/d/a.docx"};
        // Held for the first three tries: three pauses, then the lock is taken and both steps run
        // with no message.
        f.locks.isHeld = [&](const QString &) { return f.locks.tries <= 3; };
        QVERIFY(f.run().everyDocumentWritten());
        QCOMPARE(f.dialogs.texts(), QStringList{"Done."});
        QCOMPARE(f.lockPauses, 3);
        QCOMPARE(f.operations.calls.size(), 2);
    }

    void outputFolderHoldingListedDocumentsAsksBeforeOverwriting_data()
    {
        QTest::addColumn<RealPaths>("realPaths");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question"); // empty: none asked
        QTest::addColumn<int>("calls");

        // The question counts the listed documents whose results would land on themselves, each
        // document counted once.
        const QString both = "The output folder /out/ holds 2 of the listed documents (directly "
                             "or through a link): their results will replace the originals, "
                             "which cannot be restored by Folioquill.\r\n\r\nOverwrite the "
                             "originals?";
        // The same question with one document counted.
        const QString one = QString(both).replace("2 of", "1 of");
        // The output folder is the documents' folder under another name (a link).
        const RealPaths sameFolder{{"/out/", "/d"},
                                   {"/d/a.docx", "/d/a.docx"},
                                   {"/d/b.docx", "/d/b.docx"},
                                   {"/out/a.docx", "/d/a.docx"},
                                   {"/out/b.docx", "/d/b.docx"}};
        QTest::newRow("the documents' folder, Yes")
                << sameFolder << int(MessageAnswer::Yes) << both << 6;
        QTest::newRow("the documents' folder, No")
                << sameFolder << int(MessageAnswer::No) << both << 0;
        // b's result name in the output folder is a link to b itself.
        QTest::newRow("a link to one original") << RealPaths{{"/out/", "/out"},
                                                             {"/d/a.docx", "/d/a.docx"},
                                                             {"/d/b.docx", "/d/b.docx"},
                                                             {"/out/b.docx", "/d/b.docx"}}
                                                << int(MessageAnswer::Yes) << one << 6;
        // An unrelated folder holds no listed document, so nothing is asked and the run goes
        // straight to "Done.", whatever answer is queued.
        QTest::newRow("another folder") << RealPaths{{"/out/", "/out"},
                                                     {"/d/a.docx", "/d/a.docx"},
                                                     {"/d/b.docx", "/d/b.docx"}}
                                        << int(MessageAnswer::No) << QString() << 6;
    }

    void outputFolderHoldingListedDocumentsAsksBeforeOverwriting()
    {
        QFETCH(RealPaths, realPaths);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(int, calls);
        Fixture f;
        f.environment.askUser = true;
        f.realPaths = realPaths;
        // Listed twice, counted once.
        f.list.entries = {"/d/a.docx", "/d/b.docx", "/d/a.docx"};
        f.dialogs.answers = {MessageAnswer(answer)};
        const BatchResult result = f.run();
        // The first dialog is either the question or, when none is asked, the summary.
        QCOMPARE(f.dialogs.texts().value(0), question.isEmpty() ? QString("Done.") : question);
        if (!question.isEmpty())
            QCOMPARE(f.dialogs.shown.first().buttons, MessageButtons::YesNo);
        // No to the question means nothing starts.
        QCOMPARE(result.started, calls > 0);
        QCOMPARE(f.operations.calls.size(), calls);
    }

    void batchCommandAsksNothingAboutTheOutputFolder()
    {
        Fixture f;
        // With askUser false, the output folder is the documents' own folder and still no question
        // is asked.
        f.realPaths = {{"/out/", "/d"}, {"/d/a.docx", "/d/a.docx"}, {"/out/a.docx", "/d/a.docx"}};
        f.list.entries = {"/d/a.docx"};
        QVERIFY(f.run().everyDocumentWritten());
        QCOMPARE(f.dialogs.texts(), QStringList{"Done."});
    }

    void waitEndsAfterItsTimeAlsoAcrossMidnight_data()
    {
        QTest::addColumn<float>("start");
        // A 0.1 s wait must end both at noon and when the clock wraps at midnight.
        QTest::newRow("noon") << 43200.0f;
        QTest::newRow("just before midnight") << 86399.95f;
    }

    void waitEndsAfterItsTimeAlsoAcrossMidnight()
    {
        QFETCH(float, start);
        SteppingClock clock{start, 0.01f};
        int events = 0;
        Wait(
                0.1f, [&] { ++events; }, std::ref(clock));
        // Near midnight single-precision steps of 0.01 are coarse, so the number of event calls
        // may vary between 5 and 12.
        QVERIFY2(events >= 5 && events <= 12, qPrintable(QString::number(events)));
        // Seconds since midnight in single precision are coarse near the end of the day.
        QVERIFY(qAbs(ElapsedSince(86399.95f, 0.05f) - 0.1f) < 0.01f);
    }
};

QTEST_GUILESS_MAIN(TestBatchRun)
#include "tst_batchrun.moc"
